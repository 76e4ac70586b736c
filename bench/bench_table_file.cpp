// The collection file at its largest expected size, 1 000 texts of 20 MB in all: opening the
// store and saving it after a change, against reading and writing the same bytes as one plain
// file, which no format can beat.

#include "collection/collection_store.h"
#include "storage/data_file.h"
#include "storage/table_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int textCount = 1000;
constexpr qsizetype totalBytes = 20 * 1000 * 1000;

// The folder with a texts.dat of the full size, written once for the whole run.
struct Fixture
{
    QTemporaryDir dir;
    QString textsPath;
    QString plainPath;
    QByteArray fileBytes;

    Fixture()
    {
        textsPath = dir.filePath(u"texts.dat"_s);
        plainPath = dir.filePath(u"plain.bin"_s);
        CollectionStore store;
        store.open(QString()); // in memory while it is filled
        for (int i = 0; i < textCount; ++i)
            store.add(u"Text number "_s + QString::number(i),
                      BenchSupport::generatedText(totalBytes / textCount, false,
                                                  BenchSupport::TextKind::Prose, quint32(i)));
        fileBytes = TableFile::write(store.table());
        DataFile::save(textsPath, fileBytes);
        QFile plain(plainPath);
        plain.open(QIODevice::WriteOnly);
        plain.write(fileBytes);
    }

    static Fixture &instance()
    {
        static Fixture fixture;
        return fixture;
    }
};

void BM_CollectionOpen(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    for (auto _ : state) {
        CollectionStore store;
        store.open(f.textsPath);
        benchmark::DoNotOptimize(store.count());
    }
    state.SetBytesProcessed(state.iterations() * f.fileBytes.size());
}
BENCHMARK(BM_CollectionOpen)->Unit(benchmark::kMillisecond);

void BM_CollectionSaveAfterChange(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    CollectionStore store;
    store.open(f.textsPath);
    const QString title = store.title(500);
    const QString text = store.text(500);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.change(500, title, text).ok());
    state.SetBytesProcessed(state.iterations() * f.fileBytes.size());
}
BENCHMARK(BM_CollectionSaveAfterChange)->Unit(benchmark::kMillisecond);

void BM_PlainFileRead(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    for (auto _ : state) {
        QFile file(f.plainPath);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll().size());
    }
    state.SetBytesProcessed(state.iterations() * f.fileBytes.size());
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

void BM_PlainFileWrite(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    for (auto _ : state) {
        QFile file(f.plainPath);
        file.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(file.write(f.fileBytes));
    }
    state.SetBytesProcessed(state.iterations() * f.fileBytes.size());
}
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond);

// The same bytes through QSaveFile: what the safe save costs by itself (it syncs the file
// to disk before it replaces the old one).
void BM_PlainFileSafeWrite(benchmark::State &state)
{
    Fixture &f = Fixture::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(DataFile::save(f.plainPath, f.fileBytes).ok());
    state.SetBytesProcessed(state.iterations() * f.fileBytes.size());
}
BENCHMARK(BM_PlainFileSafeWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
