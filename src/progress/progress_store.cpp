/*
 * Keeps the practice progress of every text in memory and passes each change on to a writer that
 * owns the database on its own thread. A record is a pair, a change to memory and a database
 * write, and goes through record() and keep(). While a background open is unfinished the pairs are
 * held, and finishOpen() later plays them back in order. Methods that read progress first call
 * settleAll() or finishOpen(), so they may block until the open's deadline. Faults and results
 * found by the writer come back as queued calls.
 */
#include "progress/progress_store.h"

#include "progress/progress_writer.h"
#include "progress/text_fingerprint.h"
#include "progress/text_reading.h"
#include "progress/word_mapping.h"
#include "progress/word_numbers.h"
#include "recite/text_words.h"
#include "storage/utf8_codec.h"

#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <future>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A text changed elsewhere is taken for an orphaned history with the same title when at least
// this share of their words is common; without the same title the words alone must agree more.
constexpr double sameTitleSimilarity = 0.5;
constexpr double otherTitleSimilarity = 0.8;
// Comparing every unknown text with every orphan costs their product: past these counts only
// the titles are tried.
constexpr qsizetype maximumComparisons = 400;

// How long the start waits for the writer to open the file; a file on a stalled network drive
// must not keep the window from opening for longer.
constexpr std::chrono::seconds openTimeout{5};
// How long after the start the full check of the file begins.
constexpr std::chrono::milliseconds verifyDelay{1500};

using Fault = ProgressDatabase::Fault;

// When an open ends, up to maximumHeldRecords writes reach the writer in one burst; this keeps the
// burst to at most half of its capacity.
static_assert(2 * ProgressStore::maximumHeldRecords <= ProgressWriter::capacity);

} // namespace

// What the writer found when it opened the file in the background; the window's thread takes
// it over in finishOpen().
struct ProgressStore::Opened
{
    ProgressDatabase::OpenResult result;
    QHash<QByteArray, TextProgress> progress;
    // Filled only when the open gave no fault and texts were passed to compare with.
    QList<Move> moves;
};

// A history to move to a text that was changed elsewhere.
struct ProgressStore::Move
{
    QString oldText;
    QString title;
    QString text;
};

// Exists only while an open is unfinished: as long as m_opening is set, keep() holds records
// instead of applying them, and finishOpen() takes it away.
struct ProgressStore::Opening
{
    std::future<Opened> answer;
    std::chrono::steady_clock::time_point deadline;
    // The records made meanwhile, in order: each change to memory and its write.
    QList<std::pair<std::function<void()>, Write>> held;
};

ProgressStore::ProgressStore(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{}

ProgressStore::~ProgressStore()
{
    // The records held during a background open are written too.
    settleAll();
}

// The blocking form of the open. Without texts no history is moved, and takeOpenProblem() waits
// for the answer or the deadline.
QString ProgressStore::open(const QString &path)
{
    openInBackground(path, {});
    return takeOpenProblem();
}

void ProgressStore::openInBackground(const QString &path, const QList<EncodedText> &texts)
{
    // An earlier open is ended first, so that its held records go to the writer they were made for
    // before that writer is destroyed.
    settleAll();
    m_writer.reset();
    m_progress.clear();
    m_path = path;
    // With an empty path it stays so: there is no writer, and records change memory only.
    m_status = Status::InMemory;
    m_openProblem.clear();
    if (path.isEmpty())
        return;

    // Faults found by the writer later are told from the window's thread.
    QPointer<ProgressStore> self(this);
    m_writer = std::make_unique<ProgressWriter>([self](Fault fault) {
        QMetaObject::invokeMethod(
            self, [self, fault] { self->reportFault(int(fault), QString(), false); },
            Qt::QueuedConnection);
    });

    // A promise can only be moved, so the shared pointer is what lets the job capturing it be
    // copied. It also keeps the promise alive for a late set_value() after finishOpen() has given
    // up waiting.
    auto answer = std::make_shared<std::promise<Opened>>();
    m_opening = std::make_unique<Opening>();
    m_opening->answer = answer->get_future();
    // Counted from here and not from the first wait: a caller that needs the answer 3 s from now
    // waits at most 2 s more.
    m_opening->deadline = std::chrono::steady_clock::now() + openTimeout;
    m_writer->post([answer, path, texts, self](ProgressDatabase &db) {
        Opened opened{db.open(path), {}, {}};
        // Progress is loaded whenever the file could be opened, even with a fault; moves are
        // sought only without one, since they lead to writes.
        if (db.isOpen())
            opened.progress = db.loadProgress();
        if (opened.result.fault == Fault::None && !texts.isEmpty())
            opened.moves = findMoves(db, opened.progress, texts);
        // Set before the call below is queued, so that finishOpen() finds the answer ready when it
        // comes from the event loop. If another method has ended the open by then, that call does
        // nothing.
        answer->set_value(std::move(opened));
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->finishOpen();
            },
            Qt::QueuedConnection);
        return true;
    });
}

// Ends a background open: waits for the answer, takes over its progress and status, queues the
// moves, then plays back the held records and tells the listeners. Without an open under way it
// returns at once, so any method may call it first.
void ProgressStore::finishOpen()
{
    if (!m_opening)
        return;
    // Taken first: what follows records and reads as an open store does. A text still being
    // read comes after what the open brings and what was held.
    const std::unique_ptr<Opening> opening = std::move(m_opening);
    // moveHistory() goes through record(), which settles a pending reading first. With the reading
    // set aside it finds none, and the title stays untouched in m_noteTitle until the reading is
    // put back.
    std::shared_ptr<const TextReading> noteReading = std::exchange(m_noteReading, {});
    if (opening->answer.wait_until(opening->deadline) != std::future_status::ready) {
        // A passed deadline brings no fault from the writer, so the message for a locked file is
        // used. Memory stays empty, as openInBackground() left it, until the held records are
        // applied.
        m_status = Status::NotRecording;
        m_told = true;
        m_openProblem = faultMessage(int(Fault::Locked), QString(), false);
    } else {
        Opened opened = opening->answer.get();
        m_progress = std::move(opened.progress);
        const ProgressDatabase::OpenResult &result = opened.result;
        m_status = result.fault == Fault::None ? Status::Recording : Status::NotRecording;
        m_writer->setRecording(m_status == Status::Recording);
        if (m_status == Status::Recording) {
            // A full check reads every page: it waits until the start is over, so that the
            // questions of the first text are not queued behind it. A damaged file it finds is
            // handled like one found at the start.
            QPointer<ProgressStore> self(this);
            // The store as context drops the timer when the store is destroyed. The writer is
            // looked for again because another open, with an empty path, may have removed it
            // meanwhile.
            QTimer::singleShot(verifyDelay, this, [this, self] {
                if (!m_writer)
                    return;
                m_writer->post([self](ProgressDatabase &db) {
                    if (db.verify() != Fault::Damaged)
                        return true;
                    const ProgressDatabase::OpenResult reopened = db.replaceDamaged();
                    QMetaObject::invokeMethod(
                        self,
                        [self, reopened] {
                            self->reportFault(int(Fault::Damaged), reopened.damagedCopy,
                                              reopened.copyFailed);
                        },
                        Qt::QueuedConnection);
                    return reopened.fault == Fault::None;
                });
            });
        }
        // A damaged file that was replaced gives Fault::None together with the path of its copy:
        // recording goes on, yet the user is still told, with the message for Damaged.
        if (result.fault != Fault::None || !result.damagedCopy.isEmpty()) {
            m_told = true;
            m_openProblem =
                faultMessage(int(result.fault == Fault::None ? Fault::Damaged : result.fault),
                             result.damagedCopy, result.copyFailed);
        }
        // The moves come before the held records. A held recitation applied first would give the
        // new fingerprint a score, and moveHistory() would then no longer take over the old scores
        // and schedule.
        for (const Move &move : std::as_const(opened.moves))
            moveHistory(move.oldText, move.title, move.text);
    }
    // m_opening is empty by now, so keep() applies and queues each pair instead of holding it
    // again.
    for (const auto &[inMemory, write] : opening->held)
        keep(inMemory, write);
    m_noteReading = std::move(noteReading);
    // Comes last, so that listeners from whenOpen() find status, progress and held records in
    // place.
    emit opened();
}

// Gives the message once; a second call returns an empty string until another open has a problem.
QString ProgressStore::takeOpenProblem()
{
    finishOpen();
    return std::exchange(m_openProblem, {});
}

// In both branches the function runs later from the event loop, not within this call, and once per
// call. It is dropped if the context is destroyed before.
void ProgressStore::whenOpen(QObject *context, const std::function<void()> &then)
{
    if (m_opening)
        connect(this, &ProgressStore::opened, context, then,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        QTimer::singleShot(0, context, then);
}

ProgressStore::Status ProgressStore::status()
{
    finishOpen();
    return m_status;
}

QString ProgressStore::faultMessage(int fault, const QString &damagedCopy, bool copyFailed) const
{
    const QString file = QDir::toNativeSeparators(m_path);
    // Ends the messages after which nothing more is recorded; the stalled file has its own wording
    // for that.
    const QString goesOn = tr("Practice goes on, but this run records no progress.");
    switch (Fault(fault)) {
    case Fault::Damaged:
        if (copyFailed)
            return tr("The progress file %1 is damaged and could not be copied aside, so it is "
                      "left as it is.")
                       .arg(file) %
                   u' ' % goesOn;
        // The one case in which recording continues, now in the fresh file, so the ending is left
        // out. reportFault() draws the same line.
        if (!damagedCopy.isEmpty())
            return tr("The progress file %1 was damaged. It was copied to %2 and a new "
                      "progress file was started.")
                .arg(file, QDir::toNativeSeparators(damagedCopy));
        return tr("The progress file %1 is damaged.").arg(file) % u' ' % goesOn;
    case Fault::NewerSchema:
        return tr("The progress file %1 was written by a newer version of the program and is "
                  "left as it is.")
                   .arg(file) %
               u' ' % goesOn;
    case Fault::Locked:
        return tr("The progress file %1 is in use by another program.").arg(file) % u' ' % goesOn;
    case Fault::Unwritable:
        return tr("The progress file %1 cannot be written.").arg(file) % u' ' % goesOn;
    case Fault::DiskFull:
        return tr("The disk is full, so the progress file %1 cannot grow.").arg(file) % u' ' %
               goesOn;
    case Fault::Stalled:
        return tr("The progress file %1 has stopped answering. Practice goes on, but from now "
                  "on this run records no progress.")
            .arg(file);
    case Fault::None:
    case Fault::Failed:
        break;
    }
    return tr("The progress file %1 could not be written.").arg(file) % u' ' % goesOn;
}

// Runs on the window's thread for faults found after the open. The status follows every fault, but
// the user is told of the first alone.
void ProgressStore::reportFault(int fault, const QString &damagedCopy, bool copyFailed)
{
    // Only a damaged file that was copied and replaced leaves the status as it was. A full disk,
    // for example, or a copy that failed, ends the recording.
    if (fault != int(Fault::Damaged) || copyFailed || damagedCopy.isEmpty())
        m_status = Status::NotRecording;
    // A stalled writer refuses records by itself and still commits those it holds, should it
    // come back.
    if (m_writer && Fault(fault) != Fault::Stalled)
        m_writer->setRecording(m_status == Status::Recording);
    // finishOpen() sets this too, because its message goes out through takeOpenProblem() and a
    // later fault should not add a second one.
    if (m_told)
        return;
    m_told = true;
    emit problem(faultMessage(fault, damagedCopy, copyFailed));
}

// Settles the text being read first, so that the write of its row is queued ahead of the records
// made after it.
void ProgressStore::record(std::function<void()> inMemory, Write write)
{
    settleNote();
    keep(std::move(inMemory), std::move(write));
}

// The gate for every record: held during an open, otherwise applied to memory at once and queued
// for the file. Memory changes whatever becomes of the write, so the run's own figures go on
// without a usable file.
void ProgressStore::keep(std::function<void()> inMemory, Write write)
{
    // So many records while the file is still not open: the open is long past its deadline,
    // and ending it lets these go on without being held.
    if (m_opening && std::size_t(m_opening->held.size()) >= maximumHeldRecords)
        finishOpen();
    if (m_opening) {
        m_opening->held.append({std::move(inMemory), std::move(write)});
        return;
    }
    // Empty for records that show only in the database, such as peeks.
    if (inMemory)
        inMemory();
    queue(std::move(write));
}

void ProgressStore::queue(Write write)
{
    if (m_writer)
        m_writer->write(std::move(write));
}

// Makes a default entry for an unknown fingerprint. The reference points into m_progress and holds
// only until the next insertion or removal there.
TextProgress &ProgressStore::entry(const QByteArray &fingerprint)
{
    return m_progress[fingerprint];
}

// Returns null for an unknown text. The pointer leads into m_progress, so it must not be kept
// across a later record.
const TextProgress *ProgressStore::progressOf(const QByteArray &fingerprint)
{
    settleAll();
    const auto it = m_progress.constFind(fingerprint);
    return it == m_progress.constEnd() ? nullptr : &it.value();
}

const QHash<QByteArray, TextProgress> &ProgressStore::allProgress()
{
    settleAll();
    return m_progress;
}

// One reading is pending at a time: an earlier one is settled before it is replaced, or its title
// and row would be lost.
std::shared_ptr<const TextReading> ProgressStore::noteText(const QString &title,
                                                           const QString &text)
{
    settleNote();
    // Told from the pool's thread; the store is looked for on the window's.
    QPointer<ProgressStore> self(this);
    m_noteReading = std::make_shared<const TextReading>(text, [self] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->settleNote();
            },
            Qt::QueuedConnection);
    });
    // Set in time even if the reading ends at once, since the queued settleNote() cannot run
    // before this method has returned to the event loop.
    m_noteTitle = title;
    return m_noteReading;
}

// Brings memory up to date with everything recorded so far. During an open, the pending text joins
// the end of the held records, and finishOpen() then plays all of them back.
void ProgressStore::settleAll()
{
    settleNote();
    finishOpen();
}

void ProgressStore::settleNote()
{
    if (!m_noteReading)
        return;
    // Taken out before keep() is called: keep() may end the open, whose moves go through record()
    // and back into this method, and that inner call must find nothing to settle.
    const std::shared_ptr<const TextReading> reading = std::exchange(m_noteReading, {});
    const QString title = std::exchange(m_noteTitle, {});
    const QByteArray fingerprint = reading->fingerprint();
    keep([this, fingerprint, title] { entry(fingerprint).title = title; },
         [fingerprint, title, text = reading->text()](ProgressDatabase &db) {
             return db.noteText(fingerprint, title, text);
         });
}

void ProgressStore::recordSession(const PracticeSessionRecord &session)
{
    record(
        [this, session] {
            TextProgress &text = entry(session.fingerprint);
            // A session counts up to its end, and the time never moves back: a start of 1000 with
            // a duration of 500 gives 1500, but an entry already at 1800 stays there.
            text.lastPractisedAt =
                std::max(text.lastPractisedAt, session.startedAt + session.durationMs);
        },
        [session](ProgressDatabase &db) { return db.addSession(session); });
}

void ProgressStore::recordPeek(const PeekRecord &peek)
{
    if (peek.words.isEmpty())
        return;
    // Nothing changes in memory, because the weights of peeked words are read only through
    // history().
    record({}, [peek](ProgressDatabase &db) { return db.addPeek(peek); });
}

void ProgressStore::recordRecitation(const RecitationRecord &recitation)
{
    // Worked out once, so that the schedule in memory and the row in the file carry the same
    // grade.
    const Grade grade = Grades::fromScore(recitation.score);
    record(
        [this, recitation, grade] {
            TextProgress &text = entry(recitation.fingerprint);
            text.addScore(recitation.score);
            text.schedule.add({recitation.at, grade});
            text.lastPractisedAt = std::max(text.lastPractisedAt, recitation.at);
        },
        [recitation, grade](ProgressDatabase &db) { return db.addRecitation(recitation, grade); });
}

void ProgressStore::recordSelfGrade(const QByteArray &fingerprint, Grade grade)
{
    // Read here and not inside the lambdas: a grade held during an open keeps the time it was
    // given, and memory and file agree on it.
    const qint64 at = now();
    record(
        [this, fingerprint, at, grade] {
            entry(fingerprint).schedule.add({at, grade});
        },
        [fingerprint, at, grade](ProgressDatabase &db) {
            return db.addReview(fingerprint, at, grade, ReviewSource::SelfGrade);
        });
}

void ProgressStore::recordLineOutcome(const QString &text, int line, bool known)
{
    const QByteArray fingerprint = TextFingerprint::of(text);
    const qint64 at = now();
    // Only a line that was not known marks its words; for a known one the list stays empty and the
    // text is not split into words.
    const QList<int> words =
        known ? QList<int>() : WordNumbers::onLine(TextWords::fromText(text), line);
    record(
        [this, fingerprint, at] {
            TextProgress &progress = entry(fingerprint);
            progress.lastPractisedAt = std::max(progress.lastPractisedAt, at);
        },
        [fingerprint, at, line, known, words](ProgressDatabase &db) {
            return db.addLineOutcome(fingerprint, at, line, known, words);
        });
}

void ProgressStore::setRaisedAmount(const QByteArray &fingerprint, int amount)
{
    record([this, fingerprint, amount] { entry(fingerprint).raisedAmount = amount; },
           [fingerprint, amount](ProgressDatabase &db) {
               return db.setRaisedAmount(fingerprint, amount);
           });
}

// Hands a text's progress to the fingerprint of its changed version, in memory here and in the
// file through rekey(). If both fingerprints are equal, memory only gets the new title.
void ProgressStore::moveHistory(const QString &oldText, const QString &newTitle,
                                const QString &newText)
{
    const QByteArray from = TextFingerprint::of(oldText);
    const QByteArray to = TextFingerprint::of(newText);
    record(
        [this, from, to, newTitle] {
            if (from != to) {
                if (const auto it = m_progress.constFind(from); it != m_progress.constEnd()) {
                    // A copy, because the entry is erased next and entry() may then insert and
                    // rearrange the table.
                    const TextProgress moved = it.value();
                    m_progress.erase(it);
                    TextProgress &target = entry(to);
                    // The old progress is taken whole only when the target has neither reviews nor
                    // scores. Otherwise the target keeps its own, and just the later practice time
                    // wins: 2000 against a moved 3000 becomes 3000.
                    if (target.schedule.isNew() && target.recentScores.isEmpty())
                        target = moved;
                    else
                        target.lastPractisedAt =
                            std::max(target.lastPractisedAt, moved.lastPractisedAt);
                }
            }
            // After the assignment above, which would bring the old title along.
            entry(to).title = newTitle;
        },
        [from, to, oldText, newTitle, newText](ProgressDatabase &db) {
            // The word mapping is worked out inside the write, on the writer's thread, so that
            // comparing two long texts does not hold up the window.
            return db.rekey(from, to, newTitle, newText,
                            WordMapping::newIndexOfOld(oldText, newText));
        });
}

void ProgressStore::adoptChangedTexts(const QList<CollectionText> &texts)
{
    settleNote();
    // Also ends an open under way. Recording is set only where a writer exists, so m_writer is
    // used below without a check.
    if (status() != Status::Recording)
        return;
    QList<EncodedText> encoded;
    encoded.reserve(texts.size());
    for (const CollectionText &text : texts)
        encoded.append({Utf8Codec::encode(text.title), Utf8Codec::encode(text.text)});
    // The writer gets a copy of the progress, since m_progress itself belongs to the window's
    // thread. This thread waits for the moves, up to answerTimeout.
    const std::optional<QList<Move>> moves = m_writer->ask<QList<Move>>(
        [progress = m_progress, encoded](ProgressDatabase &db) {
            return findMoves(db, progress, encoded);
        },
        answerTimeout);
    // No answer in time means no moves, and the histories stay under their old fingerprints.
    for (const Move &move : moves.value_or(QList<Move>()))
        moveHistory(move.oldText, move.title, move.text);
}

// On the writer's thread: the histories to move, for texts of the collection that the history
// does not know, to an orphaned history with the same title or enough of the same words.
QList<ProgressStore::Move> ProgressStore::findMoves(ProgressDatabase &db,
                                                    const QHash<QByteArray, TextProgress> &progress,
                                                    const QList<EncodedText> &texts)
{
    QSet<QByteArray> present;
    // The pointers lead into `texts`, which must stay unchanged until the loop below is done.
    QList<std::pair<QByteArray, const EncodedText *>> unknown;
    for (const EncodedText &text : texts) {
        // Most texts are known: their bytes are digested as they are, without decoding.
        const QByteArray fingerprint = TextFingerprint::ofEncoded(text.text);
        present.insert(fingerprint);
        if (!progress.contains(fingerprint))
            unknown.append({fingerprint, &text});
    }
    // Returns before the stored bodies are read, the costly part, when the history knows every
    // text.
    if (unknown.isEmpty())
        return {};
    QList<ProgressDatabase::StoredText> orphans = db.storedTextsExcept(present);
    // Without a history to move there is no text to decode.
    if (orphans.isEmpty())
        return {};
    QList<Move> moves;
    // 20 unknown texts against 20 orphans make 400 comparisons and are all tried; against 21 they
    // make 420, and only orphans with the same title are. Decided once, although the orphans
    // shrink in the loop.
    const bool compareAll = unknown.size() * orphans.size() <= maximumComparisons;
    for (const auto &[fingerprint, encoded] : std::as_const(unknown)) {
        const QString title = Utf8Codec::decode(encoded->title);
        const QString text = Utf8Codec::decode(encoded->text);
        qsizetype best = -1;
        double bestSimilarity = 0;
        for (qsizetype i = 0; i < orphans.size(); ++i) {
            const bool sameTitle = orphans.at(i).title == title;
            if (!sameTitle && !compareAll)
                continue;
            const QList<int> mapping = WordMapping::newIndexOfOld(orphans.at(i).body, text);
            const double similarity =
                WordMapping::similarity(mapping, TextWords::fromText(text).size());
            const double needed = sameTitle ? sameTitleSimilarity : otherTitleSimilarity;
            // Each orphan must pass its own threshold, then the highest similarity wins, whatever
            // the title: 0.85 under another title beats 0.55 under the same one. On a tie the
            // earlier orphan stays.
            if (similarity >= needed && similarity > bestSimilarity) {
                best = i;
                bestSimilarity = similarity;
            }
        }
        if (best < 0)
            continue;
        // Taking the orphan out of the list keeps one history from being moved to two texts; the
        // text that comes first in the collection has first choice.
        moves.append({orphans.takeAt(best).body, title, text});
    }
    return moves;
}

void ProgressStore::forget(const QByteArray &fingerprint)
{
    // As record() settles a pending reading first, the row that reading makes is queued before the
    // removal and not after it.
    record([this, fingerprint] { m_progress.remove(fingerprint); },
           [fingerprint](ProgressDatabase &db) { return db.forget(fingerprint); });
}

// Asks the writer and blocks for up to answerTimeout. The result is empty when nothing is being
// recorded or no answer comes in time.
TextHistory ProgressStore::history(const QByteArray &fingerprint)
{
    settleAll();
    if (!m_writer || m_status != Status::Recording)
        return {};
    const qint64 at = now();
    return m_writer
        ->ask<TextHistory>(
            [fingerprint, at](ProgressDatabase &db) { return db.history(fingerprint, at); },
            answerTimeout)
        .value_or(TextHistory());
}

// Asks a question that does no work: an answer shows that the writer has got as far as this in its
// queue. False means it did not within the timeout, which does not include the wait for an
// unfinished open. Without a writer there is nothing to wait for.
bool ProgressStore::flush(std::chrono::milliseconds timeout)
{
    settleAll();
    if (!m_writer)
        return true;
    return m_writer->ask<bool>([](ProgressDatabase &) { return true; }, timeout).has_value();
}

void ProgressStore::limitFileSize(int pages)
{
    // Sent as a record, so the cap takes its place in order among the writes, also when it is set
    // during an open.
    record({}, [pages](ProgressDatabase &db) { return db.setMaximumPageCount(pages); });
}
