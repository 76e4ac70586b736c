// The start of the program with a large collection: from creating the main window until it is
// on screen with the first text shown. The collection is many short texts, as a user gathers
// them over years (a title of one or two words, a text of a line or two).

#include "collection/collection_store.h"
#include "practice/mode.h"
#include "settings/settings.h"

#include <QApplication>

#include "bench_support.h"
#include "bench_window_start.h"
#include "collection_file.h"
#include "data_home.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A texts.dat of `count` short texts in a fresh data folder, which XDG_DATA_HOME then names.
std::unique_ptr<DataHome> collectionOf(qsizetype count)
{
    auto home = std::make_unique<DataHome>();
    const QString line = BenchSupport::generatedText(60);
    QList<std::pair<QString, QString>> entries;
    entries.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype from = i % 40;
        entries.append({u"Text "_s + QString::number(i), line.mid(from, 12 + i % 17)});
    }
    writeCollectionFile(home->texts(), entries);
    return home;
}

void BM_StartWithCollection(benchmark::State &state)
{
    const auto home = collectionOf(state.range(0));
    BenchSupport::timeWindowStarts(state);
    state.counters["texts"] = double(state.range(0));
}

// A collection of 20 MB whose current text is 2 MB: until the window is shown, and until its
// text is shown too.
void BM_StartWithLargeCollection(benchmark::State &state)
{
    DataHome home;
    writeCollectionFile(home.texts(), BenchSupport::largeCollection());
    BenchSupport::timeWindowStarts(state, {},
                                   state.range(0) ? BenchSupport::StartEnd::TextShown
                                                  : BenchSupport::StartEnd::Shown);
}

// The same collection with stored settings, Cover text at amount 5 on its 2 MB text: until
// the window is shown, and until that text is shown rendered whole in the restored mode.
void BM_StartWithLargeCollectionRestored(benchmark::State &state)
{
    DataHome home;
    writeCollectionFile(home.texts(), BenchSupport::largeCollection());
    Settings stored;
    stored.currentLabel = Modes::indexOf(Mode::CoverText);
    stored.trackPosition = 5;
    home.writeSettings(stored);
    BenchSupport::timeWindowStarts(state, {},
                                   state.range(0) ? BenchSupport::StartEnd::TextShown
                                                  : BenchSupport::StartEnd::Shown);
}

// The part of the start that reads texts.dat, for comparison with the whole start.
void BM_OpenCollection(benchmark::State &state)
{
    const auto home = collectionOf(state.range(0));
    const QString path = home->texts();
    for (auto _ : state) {
        CollectionStore store;
        benchmark::DoNotOptimize(store.open(path).ok());
    }
}

} // namespace

BENCHMARK(BM_OpenCollection)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartWithCollection)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StartWithLargeCollection)
    ->ArgName("untilText")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK(BM_StartWithLargeCollectionRestored)
    ->ArgName("untilText")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char **argv)
{
    return BenchSupport::run<QApplication>(argc, argv);
}
