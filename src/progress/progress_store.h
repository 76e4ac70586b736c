#pragma once

#include "progress/progress_records.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

class ProgressWriter;
class TextReading;

// The practice history of the run: what the browser and the schedule need of every text is
// kept in memory and changes at once; each record is also queued for a writer thread that
// commits it to progress.db in batches, so that recording never waits for the disk. Questions
// that need the file (the progress panel, the weights of weak words) are answered by the
// writer after everything queued before them.
//
// A file that cannot be used never stops practice: the user is told once (problem()), and the
// run goes on without recording, or with a fresh file after a damaged one was copied aside.
//
// The start opens the file in the background: records made before it is open are held and
// follow it in order, and whatever needs what the file holds waits for it.
class ProgressStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressStore)

public:
    enum class Status {
        InMemory,  // no file was named: the history lasts for the run only
        Recording, // records go to the file
        NotRecording,
    };

    // How long a question waits for the writer before it is answered with nothing; a file that
    // another program holds must not stall the window.
    static constexpr std::chrono::milliseconds answerTimeout{250};

    // The most records held while the file opens; then the open is waited for. Half the
    // writer's bound, as they all go into its queue at once when the file is open.
    static constexpr std::size_t maximumHeldRecords = 5'000;

    explicit ProgressStore(QObject *parent = nullptr);
    ~ProgressStore() override;

    // Opens or creates the file and reads what the run keeps in memory; an empty path keeps
    // the history in memory. Returns the message for the user, empty when all went well.
    QString open(const QString &path);
    Status status();
    QString path() const { return m_path; }

    // The texts of the collection, so that a history whose text was changed elsewhere finds
    // it again by its title and its words; what finds no text stays as it is.
    struct CollectionText
    {
        QString title;
        QString text;
    };
    void adoptChangedTexts(const QList<CollectionText> &texts);
    // A text as the collection's table holds it, in the collection file's UTF-8.
    struct EncodedText
    {
        QByteArray title;
        QByteArray text;
    };
    // open() and adoptChangedTexts() without waiting: the writer opens the file and looks for
    // the changed texts while the window starts. The open's message comes from
    // takeOpenProblem(); opened() says when it is over.
    void openInBackground(const QString &path, const QList<EncodedText> &texts);
    bool isOpening() const { return m_opening != nullptr; }
    // Waits for the open; its message for the user once, empty when all went well.
    QString takeOpenProblem();
    // Calls `then` from the event loop once the open is over (at once when it is).
    void whenOpen(QObject *context, const std::function<void()> &then);

    // What is known of a text; nullptr for one never practised.
    const TextProgress *progressOf(const QByteArray &fingerprint);
    const QHash<QByteArray, TextProgress> &allProgress();

    // The text is on screen: it gets a row (with its words, for finding it again). The text is
    // read on the thread pool meanwhile (TextReading, which is returned to share); its row
    // follows once it is read, and in any case before every later record and question.
    std::shared_ptr<const TextReading> noteText(const QString &title, const QString &text);
    void recordSession(const PracticeSessionRecord &session);
    void recordPeek(const PeekRecord &peek);
    // The grade comes from the score (Grades::fromScore).
    void recordRecitation(const RecitationRecord &recitation);
    void recordSelfGrade(const QByteArray &fingerprint, Grade grade);
    // A line of the text (counted as the text stores its lines) said right or missed while
    // rehearsing; a missed line makes its words weaker.
    void recordLineOutcome(const QString &text, int line, bool known);
    // 0 clears it.
    void setRaisedAmount(const QByteArray &fingerprint, int amount);
    // The text was edited: its history follows it, word by word where the words are kept.
    void moveHistory(const QString &oldText, const QString &newTitle, const QString &newText);
    // Removes everything recorded about the text.
    void forget(const QByteArray &fingerprint);

    // Read from the file after the records queued so far; empty on time-out or without a file.
    TextHistory history(const QByteArray &fingerprint);
    // Waits until the queued records are committed; false on time-out.
    bool flush(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // For tests: the clock records and schedules are made with.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    qint64 now() const { return m_clock(); }
    // For tests: caps the file at this many pages, like a disk that fills up.
    void limitFileSize(int pages);

signals:
    // Once a run at most, and only for a problem that came up after open().
    void problem(const QString &message);
    // The file opened in the background is open, or failed to open.
    void opened();

private:
    using Write = std::function<bool(class ProgressDatabase &)>;
    struct Opened;
    struct Opening;
    struct Move;
    static QList<Move> findMoves(ProgressDatabase &db,
                                 const QHash<QByteArray, TextProgress> &progress,
                                 const QList<EncodedText> &texts);

    // Takes the result of the background open and lets the held records follow it.
    void finishOpen();
    // Records the row of the text last noted, waiting for its reading if need be.
    void settleNote();
    // Both, for whatever reads the store or must see every record so far written.
    void settleAll();
    // A record, behind the noted text's row: its change to what is kept in memory and its
    // write.
    void record(std::function<void()> inMemory, Write write);
    // The same in the order it comes: held while opening.
    void keep(std::function<void()> inMemory, Write write);
    void queue(Write write);
    void reportFault(int fault, const QString &damagedCopy, bool copyFailed);
    QString faultMessage(int fault, const QString &damagedCopy, bool copyFailed) const;
    TextProgress &entry(const QByteArray &fingerprint);

    std::unique_ptr<ProgressWriter> m_writer;
    std::unique_ptr<Opening> m_opening;
    // The text noted last while it is being read, and its title.
    std::shared_ptr<const TextReading> m_noteReading;
    QString m_noteTitle;
    QString m_openProblem;
    QHash<QByteArray, TextProgress> m_progress;
    QString m_path;
    Status m_status = Status::InMemory;
    bool m_told = false;
    std::function<qint64()> m_clock;
};
