// The practice history: what recording costs the window's thread against committing each
// record there, the start of the program with a history of 100 000 peeks and 5 000
// recitations against the same start without the file, the browser's state column for 1 000
// texts against their titles alone, scheduling 1 000 texts, and cutting 100 000 moments of a
// history into local days against one offset for the whole run and against asking the time
// zone for each (in Europe/Berlin, whose clocks change twice a year).

#include "progress/local_days.h"
#include "progress/progress_captions.h"
#include "progress/progress_database.h"
#include "progress/progress_store.h"
#include "progress/text_fingerprint.h"
#include "progress/text_schedule.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "bench_support.h"
#include "bench_window_start.h"
#include "collection_file.h"
#include "data_home.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 day = TextSchedule::msPerDay;

// Prose-like texts of a few lines, as poems and speeches are.
QStringList textsOf(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(
            BenchSupport::generatedText(400 + 7 * (i % 50), false, BenchSupport::TextKind::Prose) +
            QString::number(i));
    return texts;
}

// A data folder holding texts.dat with the texts; XDG_DATA_HOME names it.
std::unique_ptr<DataHome> dataFolderWith(const QStringList &texts)
{
    auto home = std::make_unique<DataHome>();
    QList<std::pair<QString, QString>> entries;
    for (qsizetype i = 0; i < texts.size(); ++i)
        entries.append({u"Text "_s + QString::number(i), texts.at(i)});
    writeCollectionFile(home->texts(), entries);
    return home;
}

// A history spread over the texts: `recitations` recitations and `peeks` peeks at eight words.
void writeHistory(const QString &path, const QStringList &texts, int recitations, int peeks)
{
    ProgressDatabase db(u"bench-writer"_s);
    db.open(path);
    db.begin();
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 200 * day;
    for (qsizetype t = 0; t < texts.size(); ++t)
        db.noteText(TextFingerprint::of(texts.at(t)), u"Text "_s + QString::number(t), texts.at(t));
    for (int i = 0; i < recitations; ++i) {
        const QString &text = texts.at(i % texts.size());
        RecitationRecord record{
            TextFingerprint::of(text), start + qint64(i) * day / 30, 0.5 + 0.5 * (i % 11) / 10.0, 5,
            {i % 40, i % 60},          R"({"score":0.9,"words":[]})"};
        db.addRecitation(record, Grades::fromScore(record.score));
    }
    for (int i = 0; i < peeks; ++i) {
        const QString &text = texts.at(i % texts.size());
        QList<int> words;
        for (int w = 0; w < 8; ++w)
            words.append((i * 7 + w * 13) % 80);
        db.addPeek({TextFingerprint::of(text), start + qint64(i) * 150'000, PeekKind::Word, words});
    }
    db.commit();
}

// The prepared history, made once: a copy goes into each start's data folder.
const QString &historyFile(const QStringList &texts)
{
    static QTemporaryDir dir;
    static const QString path = [&] {
        const QString file = dir.filePath(u"progress.db"_s);
        writeHistory(file, texts, 5'000, 100'000);
        return file;
    }();
    return path;
}

const QStringList &startTexts()
{
    static const QStringList texts = textsOf(200);
    return texts;
}

PeekRecord samplePeek(const QByteArray &fingerprint, int i)
{
    return {fingerprint, qint64(i), PeekKind::Word, {i % 50, (i + 1) % 50}};
}

// --- recording on the window's thread ------------------------------------------------------

void BM_RecordPeek_Queued(benchmark::State &state)
{
    QTemporaryDir dir;
    ProgressStore store;
    store.open(dir.filePath(u"progress.db"_s));
    const QByteArray fingerprint = TextFingerprint::of(startTexts().first());
    int i = 0;
    for (auto _ : state)
        store.recordPeek(samplePeek(fingerprint, i++));
    // Outside the timed loop: the writer catches up before the next benchmark.
    store.flush(std::chrono::minutes(1));
}
BENCHMARK(BM_RecordPeek_Queued)->Unit(benchmark::kMicrosecond);

// The same record committed on the calling thread, one transaction each: what recording would
// cost a frame without the writer.
void BM_RecordPeek_CommittedInPlace(benchmark::State &state)
{
    QTemporaryDir dir;
    ProgressDatabase db(u"bench-in-place"_s);
    db.open(dir.filePath(u"progress.db"_s));
    const QByteArray fingerprint = TextFingerprint::of(startTexts().first());
    int i = 0;
    for (auto _ : state) {
        db.begin();
        db.addPeek(samplePeek(fingerprint, i++));
        db.commit();
    }
}
BENCHMARK(BM_RecordPeek_CommittedInPlace)->Unit(benchmark::kMicrosecond);

// --- the start -------------------------------------------------------------------------------

void startWindow(benchmark::State &state, bool withHistory)
{
    const QStringList &texts = startTexts();
    const QString history = withHistory ? historyFile(texts) : QString();
    const auto home = dataFolderWith(texts);
    const QString target = home->folder() + u"/progress.db"_s;
    BenchSupport::timeWindowStarts(state, [&] {
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(target + suffix);
        if (withHistory)
            QFile::copy(history, target);
    });
}

void BM_Start_WithHistory(benchmark::State &state)
{
    startWindow(state, true);
}
BENCHMARK(BM_Start_WithHistory)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Start_WithoutHistoryFile(benchmark::State &state)
{
    startWindow(state, false);
}
BENCHMARK(BM_Start_WithoutHistoryFile)->Unit(benchmark::kMillisecond)->Iterations(20);

// --- the browser's states and the schedule -------------------------------------------------

struct Collection1000
{
    QStringList texts = textsOf(1'000);
    CollectionStore store;
    ProgressStore progress;
    QTemporaryDir dir;
    Collection1000()
    {
        for (qsizetype i = 0; i < texts.size(); ++i)
            store.add(u"Text "_s + QString::number(i), texts.at(i));
        progress.open(dir.filePath(u"progress.db"_s));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (int r = 0; r < 5; ++r)
                progress.recordRecitation({TextFingerprint::of(texts.at(i)),
                                           now - (40 - 7 * r) * day,
                                           0.6 + 0.08 * r,
                                           5,
                                           {},
                                           {}});
        }
        progress.flush(std::chrono::minutes(1));
    }
};

// Made at first use, dropped before the application object goes (its store owns a thread).
std::unique_ptr<Collection1000> &collection1000Slot()
{
    static std::unique_ptr<Collection1000> collection;
    return collection;
}

Collection1000 &collection1000()
{
    if (!collection1000Slot())
        collection1000Slot() = std::make_unique<Collection1000>();
    return *collection1000Slot();
}

void BM_BrowserStates_1000(benchmark::State &state)
{
    Collection1000 &c = collection1000();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (auto _ : state) {
        qsizetype length = 0;
        for (qsizetype i = 0; i < c.store.count(); ++i)
            length += ProgressCaptions::besideTitle(
                          c.progress.progressOf(TextFingerprint::of(c.store.text(i))), now)
                          .size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_BrowserStates_1000)->Unit(benchmark::kMillisecond);

// The titles alone, as the browser reads them without states.
void BM_BrowserTitles_1000(benchmark::State &state)
{
    Collection1000 &c = collection1000();
    for (auto _ : state) {
        qsizetype length = 0;
        for (qsizetype i = 0; i < c.store.count(); ++i)
            length += c.store.title(i).size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_BrowserTitles_1000)->Unit(benchmark::kMillisecond);

void BM_Schedule_1000(benchmark::State &state)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<QList<TextSchedule::Review>> histories;
    for (int t = 0; t < 1'000; ++t) {
        QList<TextSchedule::Review> reviews;
        for (int r = 0; r < 5; ++r)
            reviews.append({now - (60 - 11 * r - t % 5) * day, Grade(1 + (t + r) % 4)});
        histories.append(reviews);
    }
    for (auto _ : state) {
        qint64 due = 0;
        for (const auto &reviews : std::as_const(histories))
            due += TextSchedule::fromReviews(reviews).dueAt();
        benchmark::DoNotOptimize(due);
    }
}
BENCHMARK(BM_Schedule_1000)->Unit(benchmark::kMillisecond);

// --- local days ------------------------------------------------------------------------------

// The moments of a history of three years, a record every 17 minutes.
const QList<qint64> &historyMoments()
{
    static const QList<qint64> moments = [] {
        QList<qint64> list;
        const qint64 start = QDateTime::currentMSecsSinceEpoch() - 3 * 365 * day;
        for (int i = 0; i < 100'000; ++i)
            list.append(start + qint64(i) * 17 * 60'000 + i % 1000);
        return list;
    }();
    return moments;
}

// Each round with a new calendar, so that the zone's changes are fetched as at a start.
void BM_LocalDays_100000(benchmark::State &state)
{
    for (auto _ : state) {
        LocalDays days(QTimeZone::systemTimeZone());
        qint64 sum = 0;
        for (const qint64 at : historyMoments())
            sum += days.dayOf(at);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LocalDays_100000)->Unit(benchmark::kMillisecond);

// The comparison: one offset read at the start and used for every moment, which puts the
// moments of the other half of the year an hour off.
void BM_LocalDays_OneOffset_100000(benchmark::State &state)
{
    for (auto _ : state) {
        const qint64 offset = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
        qint64 sum = 0;
        for (const qint64 at : historyMoments())
            sum += (at + offset) / day;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LocalDays_OneOffset_100000)->Unit(benchmark::kMillisecond);

// The other comparison: the local date asked of the time zone for every moment.
void BM_LocalDays_AskTheZone_100000(benchmark::State &state)
{
    for (auto _ : state) {
        qint64 sum = 0;
        for (const qint64 at : historyMoments())
            sum += QDateTime::fromMSecsSinceEpoch(at).date().toJulianDay();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LocalDays_AskTheZone_100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Before anything asks for the time zone: one whose clocks change.
    qputenv("TZ", "Europe/Berlin");
    return BenchSupport::run<QApplication>(argc, argv, [] { collection1000Slot().reset(); });
}
