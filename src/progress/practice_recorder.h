#pragma once

#include "progress/progress_records.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>

class PracticeSession;
class ProgressStore;
class TextReading;
class TextWords;
struct RecitationResult;

// Writes what happens in a practice session into the progress store: the session of each text
// (when it ends), every peek at hidden words, the recitations; and gives the engine the weights
// of the text's weak words for Weak words first. It listens to the session's signals only, so
// it works the same under any window. The text's fingerprint and words are read on the thread
// pool while the text is laid out; what needs them waits for them.
class PracticeRecorder final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticeRecorder)

public:
    // Free practice of at least this long, in a mode that hides something, earns the offer of
    // a self-grade when the learner leaves the text.
    static constexpr qint64 selfGradeMinimumMs = 20'000;
    // A recitation scoring this much raises the amount the next practice starts at.
    static constexpr double raiseScore = 0.95;
    // With this many display lines, the stored word of each entry takes milliseconds to find,
    // which the first peek would wait for: it is found ahead, on the thread pool.
    static constexpr qsizetype mappedAheadLines = 2048;

    PracticeRecorder(PracticeSession *session, ProgressStore *store, QObject *parent = nullptr);
    ~PracticeRecorder() override;

    // What a session that ended leaves for the window to ask about.
    struct EndedSession
    {
        QByteArray fingerprint;
        QString title;
        // Practised freely, long enough, without a recitation.
        bool offersSelfGrade = false;
    };
    // Records the session of the text on screen (also called when a new text comes and at
    // close); the next one starts now.
    EndedSession endSession();

    // The recitation of the text on screen, at the session's current amount.
    void recordRecitation(const RecitationResult &result);
    // Whether a recitation of 95 % raises the next practice's amount (off by default).
    void setRaiseAmount(bool on) { m_raiseAmount = on; }
    bool raisesAmount() const { return m_raiseAmount; }

signals:
    // A text was left after free practice; the window may offer the one-key self-grade.
    void selfGradeOffered(const QByteArray &fingerprint, const QString &title);

private:
    void onTextShown(const QString &title, const QString &text);
    void onWordsRevealed(const QList<qsizetype> &entries, bool wholeLine);
    void onQuickReveal(bool active);
    void recordPeek(PeekKind kind, const QList<qsizetype> &entries);
    void noteUse();
    const QByteArray &fingerprint() const;
    const TextWords &words() const;
    // The stored word of each word-list entry of the display lines, cached per layout.
    const QList<int> &entryWords(const QStringList &displayLines);
    // Starts working out entryWords() of a long text's whole layout on the thread pool.
    void mapAhead();
    QList<double> entryWeights(const QStringList &displayLines);
    QList<double> &weights();

    // The session may go first when the window takes its children down.
    QPointer<PracticeSession> m_session;
    ProgressStore *m_store = nullptr;
    bool m_raiseAmount = false;

    // Of the text on screen; none before the first.
    std::shared_ptr<const TextReading> m_reading;
    QString m_title;
    // Per stored word: how weak it is, from the file and this run's peeks; read through
    // weights().
    QList<double> m_weights;
    bool m_weightsLoaded = false;
    qint64 m_startedAt = 0;
    int m_modes = 0;
    int m_highestAmount = 0;
    bool m_recited = false;
    bool m_practisedHiding = false;
    // The last peek, so that a pointer resting on one word counts once.
    QList<int> m_lastPeek;

    QStringList m_mappedLines;
    QList<int> m_mappedWords;
    // The entries' words of these lines, being worked out on the thread pool.
    QStringList m_aheadLines;
    std::shared_future<QList<int>> m_ahead;
};
