#pragma once

#include "progress/review_grade.h"
#include "progress/text_schedule.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The plain values the practice history is written and read as. Times are milliseconds since
// the epoch; word numbers are indices among the words of the text as stored.

// What showed hidden words to the learner.
enum class PeekKind {
    Word = 1,      // resting the pointer on a word, or clicking it
    WholeLine = 2, // the reveal of a whole line
    QuickReveal = 3,
};

// Where a review grade came from.
enum class ReviewSource {
    Recitation = 1,
    SelfGrade = 2,
};

struct PracticeSessionRecord
{
    QByteArray fingerprint;
    qint64 startedAt = 0;
    qint64 durationMs = 0;
    // One bit per exercise mode used, bit n - 1 for mode index n.
    int modes = 0;
    int highestAmount = 0;
};

struct PeekRecord
{
    QByteArray fingerprint;
    qint64 at = 0;
    PeekKind kind = PeekKind::Word;
    QList<int> words;
};

struct RecitationRecord
{
    QByteArray fingerprint;
    qint64 at = 0;
    double score = 0;
    int amount = 0;
    // The words not recalled right.
    QList<int> missedWords;
    // The whole result, as the recite panel describes it.
    QByteArray resultJson;
};

// What the collection browser and the schedule need of one text, kept in memory for the run.
struct TextProgress
{
    QString title;
    qint64 lastPractisedAt = 0;
    // The scores of the last recitations, newest last.
    QList<double> recentScores;
    TextSchedule schedule;
    // The amount the next practice starts at after a recitation earned a raise; 0 for none.
    int raisedAmount = 0;

    static constexpr int recentScoreCount = 5;
    std::optional<double> bestRecentScore() const;
    void addScore(double score);
};

// One recitation as the progress panel charts it.
struct ScorePoint
{
    qint64 at = 0;
    double score = 0;
};

// What the progress panel shows of one text.
struct TextHistory
{
    QList<ScorePoint> scores;
    // Per stored word: how much it has been missed and peeked at lately (higher is weaker).
    QList<double> wordWeights;
    int sessionCount = 0;
    qint64 practisedMs = 0;
};
