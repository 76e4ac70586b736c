// A large clipboard text through the editor: pasting it into the text area (and showing it
// once), reading it back for Accept, and adding it to the collection with the save.

#include "collection/collection_store.h"
#include "collection/ui/text_editor.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "bench_support.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// About `bytes` characters in lines of a few words; with `oneLine` a single paragraph.
QString generatedText(qsizetype bytes, bool oneLine)
{
    QString text;
    text.reserve(bytes + 64);
    for (int i = 0; text.size() < bytes; ++i)
        text += u"Line "_s % QString::number(i) % u" of a long text with a few words"_s %
                (oneLine ? u' ' : u'\n');
    return text;
}

void BM_PasteAndShow(benchmark::State &state)
{
    const QString text = generatedText(state.range(0), state.range(1) != 0);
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
    editor.setText(generatedText(state.range(0), false));
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.text());
}

void BM_AddAndSave(benchmark::State &state)
{
    const QString text = generatedText(state.range(0), false);
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        CollectionStore store;
        store.open(dir.filePath(u"texts.dat"_s));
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
