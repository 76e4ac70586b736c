// A large clipboard text through the editor: pasting it into the text area (and showing it
// once), reading it back for Accept, and adding it to the collection with the save.

#include "collection/collection_store.h"
#include "collection/ui/text_editor.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "bench_support.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using BenchSupport::generatedText;
using BenchSupport::TextKind;

namespace {

void BM_PasteAndShow(benchmark::State &state)
{
    const QString text = generatedText(state.range(0), state.range(1) != 0, TextKind::Prose);
    TextEditor editor;
    editor.resize(706, 509);
    editor.show();
    for (auto _ : state) {
        editor.pasteOverAll(text);
        editor.textArea()->viewport()->repaint();
        QCoreApplication::processEvents();
        editor.setText(QString());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_ReadBack(benchmark::State &state)
{
    TextEditor editor;
    editor.setText(generatedText(state.range(0), false, TextKind::Prose));
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.text());
}

// Adding a text to a collection of the same 20 texts every time (restored while the clock is
// stopped), and the save that follows.
void BM_AddAndSave(benchmark::State &state)
{
    const QString text = generatedText(state.range(0), false, TextKind::Prose);
    QTemporaryDir dir;
    const QString seedPath = dir.filePath(u"seed.dat"_s);
    const QString path = dir.filePath(u"texts.dat"_s);
    {
        CollectionStore seed;
        seed.open(seedPath);
        for (int i = 0; i < 20; ++i)
            seed.add(u"Text "_s + QString::number(i),
                     generatedText(10'000, false, TextKind::Prose, i));
    }
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(seedPath, path);
        CollectionStore store;
        store.open(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.add(u"Untitled"_s, text).ok());
    }
}

} // namespace

BENCHMARK(BM_PasteAndShow)
    ->Args({3'000'000, 0})
    ->Args({3'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReadBack)->Arg(3'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAndSave)->Arg(3'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::run<QApplication>(argc, argv);
}
