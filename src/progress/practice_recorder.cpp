/*
 * Turns the signals of a practice session into records for the progress store and hands the engine
 * a weight for each word-list entry. Showing a text closes the session of the one before it and
 * resets what is kept per text; renders, peeks and recitations then gather in that state until the
 * session ends. Peeks and weights are kept per stored word, so entries of the display lines are
 * first translated through a cached mapping, which the thread pool prepares for long layouts.
 * m_reading must be set before fingerprint() or words() is used.
 */
#include "progress/practice_recorder.h"

#include "practice/practice_session.h"
#include "practice/released_lines.h"
#include "progress/progress_database.h"
#include "progress/progress_store.h"
#include "progress/text_reading.h"
#include "progress/word_numbers.h"
#include "recite/recitation_json.h"
#include "recite/recitation_result.h"

#include <QJsonDocument>
#include <QThreadPool>

#include <algorithm>
#include <numeric>
#include <utility>

PracticeRecorder::PracticeRecorder(PracticeSession *session, ProgressStore *store, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_store(store)
{
    connect(session, &PracticeSession::textShown, this, &PracticeRecorder::onTextShown);
    connect(session, &PracticeSession::rendered, this, &PracticeRecorder::noteUse);
    connect(session, &PracticeSession::wordsRevealed, this, &PracticeRecorder::onWordsRevealed);
    connect(session, &PracticeSession::quickRevealChanged, this, &PracticeRecorder::onQuickReveal);
    connect(session, &PracticeSession::displayLinesChanged, this, &PracticeRecorder::mapAhead);
    connect(session, &PracticeSession::layoutCompleted, this, &PracticeRecorder::mapAhead);
    session->engine().setEntryWeights(
        [this](const QStringList &displayLines) { return entryWeights(displayLines); });
    // A text put on screen before the recorder came is the first one it records.
    if (!session->currentText().isEmpty())
        onTextShown(session->currentTitle(), session->currentText());
}

PracticeRecorder::~PracticeRecorder()
{
    // The engine's weight function captures this recorder, so it is taken out while the session
    // still lives; the QPointer is null when the session went first.
    if (m_session)
        m_session->engine().setEntryWeights({});
}

PracticeRecorder::EndedSession PracticeRecorder::endSession()
{
    if (!m_reading)
        return {};
    EndedSession ended{fingerprint(), m_title, false};
    const qint64 now = m_store->now();
    // A clock set back during practice gives a duration of 0, not a negative one.
    const qint64 duration = std::max<qint64>(0, now - m_startedAt);
    // No mode bit means no render was noted since the last reset, so a second call in a row writes
    // no empty session.
    if (m_modes != 0)
        m_store->recordSession(
            {ended.fingerprint, m_startedAt, duration, m_modes, m_highestAmount});
    // Has to be worked out before the flags are reset below: 25,000 ms in a hiding mode without a
    // recitation gives true, 19,000 ms gives false.
    ended.offersSelfGrade = !m_recited && m_practisedHiding && duration >= selfGradeMinimumMs;
    m_startedAt = now;
    m_modes = 0;
    m_highestAmount = 0;
    m_recited = false;
    m_practisedHiding = false;
    m_lastPeek.clear();
    return ended;
}

void PracticeRecorder::onTextShown(const QString &title, const QString &text)
{
    // The same text (the same fingerprint) goes on with its session.
    if (m_reading && m_reading->text() == text) {
        m_title = title;
        return;
    }
    // Ends the old session while m_reading still names the old text; later, fingerprint() would
    // file it under the new one.
    const EndedSession ended = endSession();
    if (ended.offersSelfGrade)
        emit selfGradeOffered(ended.fingerprint, ended.title);

    m_title = title;
    m_reading = m_store->noteText(title, text);
    // entryWords() compares display lines, not texts, so a mapping made with the old text's words
    // has to go.
    releaseLines(std::exchange(m_mappedLines, {}));
    m_mappedWords.clear();
    releaseLines(std::exchange(m_aheadLines, {}));
    m_ahead = {};
    m_weights.clear();
    m_weightsLoaded = false;
    // Before the first text endSession() returns early and leaves the start at 0, so it is set
    // here as well.
    m_startedAt = m_store->now();
    // The first render starts at the raised amount: that waits for the reading.
    if (m_raiseAmount) {
        if (const TextProgress *progress = m_store->progressOf(fingerprint());
            progress && progress->raisedAmount > 0)
            m_session->engine().state().setAmount(progress->raisedAmount);
    }
}

const QByteArray &PracticeRecorder::fingerprint() const
{
    return m_reading->fingerprint();
}

const TextWords &PracticeRecorder::words() const
{
    return m_reading->words();
}

void PracticeRecorder::noteUse()
{
    if (!m_reading)
        return;
    const PracticeState &state = m_session->engine().state();
    const int index = Modes::indexOf(state.activeMode());
    // One bit per mode: index 3 sets 1 << 2 = 4.
    m_modes |= 1 << (index - 1);
    if (state.activeMode() != Mode::ShowAll) {
        m_practisedHiding = true;
        m_highestAmount = std::max(m_highestAmount, state.amount());
    }
    // After a render the same word looked at again counts as a new peek.
    m_lastPeek.clear();
}

const QList<int> &PracticeRecorder::entryWords(const QStringList &displayLines)
{
    // The display lines share their data while the layout stands, so this is cheap to compare.
    if (!(displayLines == m_mappedLines) || m_mappedWords.isEmpty()) {
        // Taken out whether or not it fits, so a mapping made ahead is used once at most.
        const std::shared_future<QList<int>> ahead = std::exchange(m_ahead, {});
        QStringList aheadLines = std::exchange(m_aheadLines, {});
        releaseLines(std::exchange(m_mappedLines, displayLines));
        // When the lines match, get() waits for the pool and rethrows what the job threw;
        // otherwise the mapping is computed here, on the calling thread.
        m_mappedWords = ahead.valid() && displayLines == aheadLines
                            ? ahead.get()
                            : WordNumbers::ofWordList(words(), displayLines);
        releaseLines(std::move(aheadLines));
    }
    return m_mappedWords;
}

void PracticeRecorder::mapAhead()
{
    if (!m_reading || !m_session || m_session->isLayingOut())
        return;
    const QStringList &lines = m_session->engine().displayLines();
    if (lines.size() < mappedAheadLines || lines == m_mappedLines ||
        (m_ahead.valid() && lines == m_aheadLines))
        return;
    // A future from a promise does not block when it is dropped, as one from std::async can, so an
    // outdated job simply runs out. The shared pointer keeps the lambda copyable although the
    // promise is not.
    auto mapped = std::make_shared<std::promise<QList<int>>>();
    // The lines mapped ahead before are most often the last layout's, and this their last
    // holder.
    releaseLines(std::exchange(m_aheadLines, lines));
    m_ahead = mapped->get_future().share();
    // The job holds its own reading and lines and does not touch the recorder, which may move on
    // to another text or be destroyed meanwhile.
    QThreadPool::globalInstance()->start([reading = m_reading, lines, mapped] {
        try {
            mapped->set_value(WordNumbers::ofWordList(reading->words(), lines));
        } catch (...) {
            mapped->set_exception(std::current_exception());
        }
    });
}

QList<double> &PracticeRecorder::weights()
{
    // Asked the first time they are needed: with Weak words first off the start does not wait
    // for the file.
    if (!m_weightsLoaded) {
        m_weightsLoaded = true;
        m_weights = m_store->history(fingerprint()).wordWeights;
        // Brings the list to one weight per word of the text; words beyond the end of the stored
        // list get 0.
        m_weights.resize(words().size(), 0.0);
    }
    return m_weights;
}

QList<double> PracticeRecorder::entryWeights(const QStringList &displayLines)
{
    const QList<double> &known = weights();
    const QList<int> &words = entryWords(displayLines);
    // Entries without a stored word, or with one beyond the known weights, stay at 0.
    QList<double> weights(words.size(), 0.0);
    for (qsizetype k = 0; k < words.size(); ++k) {
        const int word = words.at(k);
        if (word >= 0 && word < known.size())
            weights[k] = known.at(word);
    }
    return weights;
}

void PracticeRecorder::recordPeek(PeekKind kind, const QList<qsizetype> &entries)
{
    if (!m_reading || m_session->engine().state().activeMode() == Mode::ShowAll)
        return;
    const QList<bool> &mask = m_session->engine().mask();
    const QList<int> &words = entryWords(m_session->engine().displayLines());
    const bool beginnings = m_session->engine().state().beginningsFlag();
    QList<int> peeked;
    for (qsizetype k : entries) {
        // Beginnings hides by position in the line, not by the mask.
        const bool hidden = beginnings || (k < mask.size() && mask.at(k));
        if (hidden && k < words.size() && words.at(k) >= 0 && !peeked.contains(words.at(k)))
            peeked.append(words.at(k));
    }
    if (peeked.isEmpty() || peeked == m_lastPeek)
        return;
    m_lastPeek = peeked;
    // The weights have to be loaded before the peek is stored: a first load afterwards could
    // already contain it, and the loop would add it a second time.
    QList<double> &known = weights();
    for (int word : std::as_const(peeked)) {
        if (word < known.size())
            known[word] += ProgressDatabase::peekWeight;
    }
    m_store->recordPeek({fingerprint(), m_store->now(), kind, peeked});
}

void PracticeRecorder::onWordsRevealed(const QList<qsizetype> &entries, bool wholeLine)
{
    recordPeek(wholeLine ? PeekKind::WholeLine : PeekKind::Word, entries);
}

void PracticeRecorder::onQuickReveal(bool active)
{
    if (!active)
        return;
    // All entries are passed on; recordPeek() keeps those that were hidden.
    QList<qsizetype> all(m_session->engine().mask().size());
    std::iota(all.begin(), all.end(), qsizetype(0));
    recordPeek(PeekKind::QuickReveal, all);
    // Showing the whole text again later is another peek.
    m_lastPeek.clear();
}

void PracticeRecorder::recordRecitation(const RecitationResult &result)
{
    if (!m_reading)
        return;
    RecitationRecord record;
    record.fingerprint = fingerprint();
    record.at = m_store->now();
    record.score = result.score();
    record.amount = m_session->engine().state().amount();
    // Loaded before the recitation is stored, for the same reason as in recordPeek().
    QList<double> &known = weights();
    for (const RecitedWord &word : result.words) {
        if (word.outcome == WordOutcome::Wrong || word.outcome == WordOutcome::Missing) {
            record.missedWords.append(int(word.index));
            if (word.index < known.size())
                known[word.index] += ProgressDatabase::missWeight;
        }
    }
    record.resultJson =
        QJsonDocument(RecitationJson::toJson(result, words())).toJson(QJsonDocument::Compact);
    m_store->recordRecitation(record);
    m_recited = true;
    // Stored whatever setRaiseAmount() says, since that setting is looked at when a text is shown.
    // A score of 0.96 at amount 3 stores 4, and at the maximum the amount stays where it is.
    if (record.score >= raiseScore)
        m_store->setRaisedAmount(record.fingerprint,
                                 std::min(record.amount + 1, PracticeState::defaultAmountMaximum));
}
