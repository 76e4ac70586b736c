#include "progress/progress_store.h"

#include "progress/progress_writer.h"
#include "progress/text_fingerprint.h"
#include "progress/word_mapping.h"
#include "progress/word_numbers.h"
#include "recite/text_words.h"

#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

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

} // namespace

ProgressStore::ProgressStore(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{}

ProgressStore::~ProgressStore() = default;

QString ProgressStore::open(const QString &path)
{
    m_writer.reset();
    m_progress.clear();
    m_path = path;
    m_status = Status::InMemory;
    if (path.isEmpty())
        return {};

    // Faults found by the writer later are told from the window's thread.
    QPointer<ProgressStore> self(this);
    m_writer = std::make_unique<ProgressWriter>([self](Fault fault) {
        QMetaObject::invokeMethod(
            self, [self, fault] { self->reportFault(int(fault), QString(), false); },
            Qt::QueuedConnection);
    });

    struct Opened
    {
        ProgressDatabase::OpenResult result;
        QHash<QByteArray, TextProgress> progress;
    };
    const std::optional<Opened> opened = m_writer->ask<Opened>(
        [path](ProgressDatabase &db) {
            Opened opened{db.open(path), {}};
            if (db.isOpen())
                opened.progress = db.loadProgress();
            return opened;
        },
        openTimeout);
    if (!opened) {
        m_status = Status::NotRecording;
        m_told = true;
        return faultMessage(int(Fault::Locked), QString(), false);
    }
    m_progress = opened->progress;
    const ProgressDatabase::OpenResult &result = opened->result;
    m_status = result.fault == Fault::None ? Status::Recording : Status::NotRecording;
    m_writer->setRecording(m_status == Status::Recording);
    if (m_status == Status::Recording) {
        // A full check reads every page: it waits until the start is over, so that the
        // questions of the first text are not queued behind it. A damaged file it finds is
        // handled like one found at the start.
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
    if (result.fault == Fault::None && result.damagedCopy.isEmpty())
        return {};
    m_told = true;
    return faultMessage(int(result.fault == Fault::None ? Fault::Damaged : result.fault),
                        result.damagedCopy, result.copyFailed);
}

QString ProgressStore::faultMessage(int fault, const QString &damagedCopy, bool copyFailed) const
{
    const QString file = QDir::toNativeSeparators(m_path);
    const QString goesOn = tr("Practice goes on, but this run records no progress.");
    switch (Fault(fault)) {
    case Fault::Damaged:
        if (copyFailed)
            return tr("The progress file %1 is damaged and could not be copied aside, so it is "
                      "left as it is.")
                       .arg(file) %
                   u' ' % goesOn;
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
    case Fault::None:
    case Fault::Failed:
        break;
    }
    return tr("The progress file %1 could not be written.").arg(file) % u' ' % goesOn;
}

void ProgressStore::reportFault(int fault, const QString &damagedCopy, bool copyFailed)
{
    if (fault != int(Fault::Damaged) || copyFailed || damagedCopy.isEmpty())
        m_status = Status::NotRecording;
    if (m_writer)
        m_writer->setRecording(m_status == Status::Recording);
    if (m_told)
        return;
    m_told = true;
    emit problem(faultMessage(fault, damagedCopy, copyFailed));
}

void ProgressStore::queue(std::function<bool(ProgressDatabase &)> write)
{
    if (m_writer)
        m_writer->write(std::move(write));
}

TextProgress &ProgressStore::entry(const QByteArray &fingerprint)
{
    return m_progress[fingerprint];
}

const TextProgress *ProgressStore::progressOf(const QByteArray &fingerprint) const
{
    const auto it = m_progress.constFind(fingerprint);
    return it == m_progress.constEnd() ? nullptr : &it.value();
}

void ProgressStore::noteText(const QString &title, const QString &text)
{
    const QByteArray fingerprint = TextFingerprint::of(text);
    entry(fingerprint).title = title;
    queue([fingerprint, title, text](ProgressDatabase &db) {
        return db.noteText(fingerprint, title, text);
    });
}

void ProgressStore::recordSession(const PracticeSessionRecord &record)
{
    TextProgress &text = entry(record.fingerprint);
    text.lastPractisedAt = std::max(text.lastPractisedAt, record.startedAt + record.durationMs);
    queue([record](ProgressDatabase &db) { return db.addSession(record); });
}

void ProgressStore::recordPeek(const PeekRecord &record)
{
    if (record.words.isEmpty())
        return;
    queue([record](ProgressDatabase &db) { return db.addPeek(record); });
}

void ProgressStore::recordRecitation(const RecitationRecord &record)
{
    const Grade grade = Grades::fromScore(record.score);
    TextProgress &text = entry(record.fingerprint);
    text.addScore(record.score);
    text.schedule.add({record.at, grade});
    text.lastPractisedAt = std::max(text.lastPractisedAt, record.at);
    queue([record, grade](ProgressDatabase &db) { return db.addRecitation(record, grade); });
}

void ProgressStore::recordSelfGrade(const QByteArray &fingerprint, Grade grade)
{
    const qint64 at = now();
    entry(fingerprint).schedule.add({at, grade});
    queue([fingerprint, at, grade](ProgressDatabase &db) {
        return db.addReview(fingerprint, at, grade, ReviewSource::SelfGrade);
    });
}

void ProgressStore::recordLineOutcome(const QString &text, int line, bool known)
{
    const QByteArray fingerprint = TextFingerprint::of(text);
    const qint64 at = now();
    TextProgress &progress = entry(fingerprint);
    progress.lastPractisedAt = std::max(progress.lastPractisedAt, at);
    const QList<int> words =
        known ? QList<int>() : WordNumbers::onLine(TextWords::fromText(text), line);
    queue([fingerprint, at, line, known, words](ProgressDatabase &db) {
        return db.addLineOutcome(fingerprint, at, line, known, words);
    });
}

void ProgressStore::setRaisedAmount(const QByteArray &fingerprint, int amount)
{
    entry(fingerprint).raisedAmount = amount;
    queue([fingerprint, amount](ProgressDatabase &db) {
        return db.setRaisedAmount(fingerprint, amount);
    });
}

void ProgressStore::moveHistory(const QString &oldText, const QString &newTitle,
                                const QString &newText)
{
    const QByteArray from = TextFingerprint::of(oldText);
    const QByteArray to = TextFingerprint::of(newText);
    if (from != to) {
        if (const auto it = m_progress.constFind(from); it != m_progress.constEnd()) {
            const TextProgress moved = it.value();
            m_progress.erase(it);
            TextProgress &target = entry(to);
            if (target.schedule.isNew() && target.recentScores.isEmpty())
                target = moved;
            else
                target.lastPractisedAt = std::max(target.lastPractisedAt, moved.lastPractisedAt);
        }
    }
    entry(to).title = newTitle;
    queue([from, to, oldText, newTitle, newText](ProgressDatabase &db) {
        return db.rekey(from, to, newTitle, newText, WordMapping::newIndexOfOld(oldText, newText));
    });
}

void ProgressStore::adoptChangedTexts(const QList<CollectionText> &texts)
{
    if (m_status != Status::Recording)
        return;
    QSet<QByteArray> present;
    QList<std::pair<QByteArray, const CollectionText *>> unknown;
    for (const CollectionText &text : texts) {
        const QByteArray fingerprint = TextFingerprint::of(text.text);
        present.insert(fingerprint);
        if (!m_progress.contains(fingerprint))
            unknown.append({fingerprint, &text});
    }
    if (unknown.isEmpty())
        return;
    const std::optional<QList<ProgressDatabase::StoredText>> stored =
        m_writer->ask<QList<ProgressDatabase::StoredText>>(
            [](ProgressDatabase &db) { return db.storedTexts(); }, answerTimeout);
    if (!stored)
        return;
    QList<ProgressDatabase::StoredText> orphans;
    for (const ProgressDatabase::StoredText &text : *stored) {
        if (!present.contains(text.fingerprint))
            orphans.append(text);
    }
    const bool compareAll = unknown.size() * orphans.size() <= maximumComparisons;
    for (const auto &[fingerprint, text] : std::as_const(unknown)) {
        qsizetype best = -1;
        double bestSimilarity = 0;
        for (qsizetype i = 0; i < orphans.size(); ++i) {
            const bool sameTitle = orphans.at(i).title == text->title;
            if (!sameTitle && !compareAll)
                continue;
            const QList<int> mapping = WordMapping::newIndexOfOld(orphans.at(i).body, text->text);
            const double similarity =
                WordMapping::similarity(mapping, TextWords::fromText(text->text).size());
            const double needed = sameTitle ? sameTitleSimilarity : otherTitleSimilarity;
            if (similarity >= needed && similarity > bestSimilarity) {
                best = i;
                bestSimilarity = similarity;
            }
        }
        if (best < 0)
            continue;
        const ProgressDatabase::StoredText orphan = orphans.takeAt(best);
        moveHistory(orphan.body, text->title, text->text);
    }
}

void ProgressStore::forget(const QByteArray &fingerprint)
{
    m_progress.remove(fingerprint);
    queue([fingerprint](ProgressDatabase &db) { return db.forget(fingerprint); });
}

TextHistory ProgressStore::history(const QByteArray &fingerprint)
{
    if (!m_writer || m_status != Status::Recording)
        return {};
    const qint64 at = now();
    return m_writer
        ->ask<TextHistory>(
            [fingerprint, at](ProgressDatabase &db) { return db.history(fingerprint, at); },
            answerTimeout)
        .value_or(TextHistory());
}

bool ProgressStore::flush(std::chrono::milliseconds timeout)
{
    if (!m_writer)
        return true;
    return m_writer->ask<bool>([](ProgressDatabase &) { return true; }, timeout).has_value();
}

void ProgressStore::limitFileSize(int pages)
{
    queue([pages](ProgressDatabase &db) { return db.setMaximumPageCount(pages); });
}
