#pragma once

#include "progress/progress_records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

// The practice history in progress.db, through Qt's SQLite driver: opening with its faults
// told apart, the schema and its migrations, and one method per record and question. It is
// used from one thread only (the progress store's writer); it never blocks anyone but that
// thread. Writes between begin() and commit() are one transaction.
class ProgressDatabase final
{
public:
    // Why the file cannot be used as it is. A damaged one has been copied aside and replaced
    // by a fresh file when damagedCopy is set.
    enum class Fault {
        None,
        Damaged,     // not an SQLite file, or one whose pages are broken
        NewerSchema, // written by a later version of the program; left alone
        Locked,      // another program holds it
        Unwritable,  // the folder or the file cannot be written
        DiskFull,
        Stalled, // the writer has not come back for so long that the records waiting are full
        Failed,  // anything else the driver reports
    };

    struct OpenResult
    {
        Fault fault = Fault::None;
        // Where a damaged file was copied before a fresh one took its place.
        QString damagedCopy;
        // Set when the damaged file could not be copied aside (it is then left alone).
        bool copyFailed = false;
    };

    static constexpr int schemaVersion = 1;
    // How long a write waits for another copy of the program to finish its own.
    static constexpr int busyTimeoutMs = 2000;
    // Within this a peek's or a miss's weight halves (hyperbolic decay, so that plain SQL
    // arithmetic can age it).
    static constexpr qint64 weightHalfLifeMs = 7 * TextSchedule::msPerDay;
    static constexpr double peekWeight = 1.0;
    static constexpr double missWeight = 2.0;

    explicit ProgressDatabase(const QString &connectionName);
    ~ProgressDatabase();
    Q_DISABLE_COPY_MOVE(ProgressDatabase)

    // Opens or creates the file, brings its schema up to date and checks that it can be
    // written. On a damaged file: copies it aside and starts a fresh one.
    OpenResult open(const QString &path);
    // Copies the open file aside and starts a fresh one in its place.
    OpenResult replaceDamaged();
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }
    void close();
    // A full check of every page; slow on a large file, so the store runs it once after the
    // start. Damaged is the only fault it gives.
    Fault verify();

    // The fault of the last failed statement.
    Fault lastFault() const { return m_lastFault; }

    bool begin();
    bool commit();
    void rollback();

    // Everything the run keeps in memory, by fingerprint.
    QHash<QByteArray, TextProgress> loadProgress();
    struct StoredText
    {
        QByteArray fingerprint;
        QString title;
        QString body;
    };
    // The stored texts whose fingerprints are not among `present`, in the table's order; the
    // bodies, which run to megabytes, are read for those alone.
    QList<StoredText> storedTextsExcept(const QSet<QByteArray> &present);

    // The row of the text, made when missing; the title and the body are refreshed.
    bool noteText(const QByteArray &fingerprint, const QString &title, const QString &body);
    bool addSession(const PracticeSessionRecord &record);
    bool addPeek(const PeekRecord &record);
    bool addRecitation(const RecitationRecord &record, Grade grade);
    bool addReview(const QByteArray &fingerprint, qint64 at, Grade grade, ReviewSource source);
    bool addLineOutcome(const QByteArray &fingerprint, qint64 at, int line, bool known,
                        const QList<int> &lineWords);
    bool setRaisedAmount(const QByteArray &fingerprint, int amount);
    // Moves the history of a text to its new fingerprint; newIndexOfOld gives each old word's
    // number in the new text (-1: the word is gone). Merges into a history the new
    // fingerprint already has.
    bool rekey(const QByteArray &oldFingerprint, const QByteArray &newFingerprint,
               const QString &title, const QString &body, const QList<int> &newIndexOfOld);
    bool forget(const QByteArray &fingerprint);

    TextHistory history(const QByteArray &fingerprint, qint64 now);

    // For tests and benchmarks: a cap on the file's size in pages (a full disk in miniature).
    bool setMaximumPageCount(int pages);

private:
    bool exec(const QString &sql);
    bool exec(QSqlQuery &query);
    bool fail(const QSqlQuery &query);
    bool failWith(int nativeCode);
    Fault probe();
    bool migrate(int fromVersion);
    // 0 when the text has no row (and make is false, or making it failed).
    qint64 textId(const QByteArray &fingerprint, bool make = true);
    bool addWordMarks(qint64 textId, const QList<int> &words, qint64 at, double weight,
                      bool isMiss);
    bool touchText(qint64 textId, qint64 at);

    QString m_connectionName;
    QString m_path;
    bool m_open = false;
    Fault m_lastFault = Fault::None;
    QHash<QByteArray, qint64> m_ids;
};
