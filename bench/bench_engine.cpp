// The practice engine on texts of three sizes: the word list, the selection of hidden words and
// a whole render, against the one layout of the text that any view has to pay for (the quick
// layout the program uses).

#include "practice/display_layout.h"
#include "practice/fixed_pitch_measure.h"
#include "practice/font_text_measure.h"
#include "practice/parallel_layout.h"
#include "practice/practice_engine.h"
#include "practice/random_source.h"
#include "practice/word_list.h"
#include "practice/word_selection.h"

#include <QFont>
#include <QGuiApplication>
#include <QRandomGenerator>

#include "bench_support.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal layoutWidth = 616;

QFont viewFont()
{
    QFont font(u"Courier New"_s);
    font.setPointSize(10);
    return font;
}

struct Sample
{
    QString text;
    QStringList lines;
};

const Sample &sample(int kilobytes)
{
    static QHash<int, Sample> samples;
    auto found = samples.find(kilobytes);
    if (found == samples.end()) {
        Sample s;
        s.text = BenchSupport::generatedText(qsizetype(kilobytes) * 1024);
        s.lines = ParallelLayout::wrapDisplayLines(s.text, viewFont(), layoutWidth);
        found = samples.insert(kilobytes, s);
    }
    return found.value();
}

void setCounters(benchmark::State &state, const Sample &s)
{
    state.counters["lines"] = double(s.lines.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * s.text.size());
}

// The cost any view pays: one pass of QTextLayout over the whole text.
void BM_Layout(benchmark::State &state)
{
    const Sample &s = sample(int(state.range(0)));
    const QFont font = viewFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(DisplayLayout::wrapDisplayLines(s.text, font, layoutWidth));
    setCounters(state, s);
}

// What the program itself runs: the same lines, from the quick layout.
void BM_QuickLayout(benchmark::State &state)
{
    const Sample &s = sample(int(state.range(0)));
    const QFont font = viewFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParallelLayout::wrapDisplayLines(s.text, font, layoutWidth));
    setCounters(state, s);
}

void BM_WordList(benchmark::State &state)
{
    const Sample &s = sample(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WordList::build(s.lines));
    state.counters["entries"] = double(WordList::build(s.lines).size());
    setCounters(state, s);
}

void BM_Selection(benchmark::State &state)
{
    const Sample &s = sample(int(state.range(0)));
    const qsizetype count = WordList::build(s.lines).size();
    SeededRandomSource random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(WordSelection::selectHiddenWords(count, 5, false, false, random));
    setCounters(state, s);
}

// A whole render with new hidden words; range(1) is the mode index.
void renderBenchmark(benchmark::State &state, const TextMeasure &measure)
{
    const Sample &s = sample(int(state.range(0)));
    PracticeEngine engine;
    engine.setDisplayLines(s.lines);
    engine.state().selectMode(Modes::fromIndex(int(state.range(1))));
    engine.state().setAmount(5);
    SeededRandomSource random(1);
    for (auto _ : state) {
        engine.render(true, measure, random);
        benchmark::DoNotOptimize(engine.result().shownLines.constData());
    }
    setCounters(state, s);
}

void BM_RenderFixedPitch(benchmark::State &state)
{
    renderBenchmark(state, FixedPitchMeasure(8));
}

void BM_RenderFont(benchmark::State &state)
{
    const FontTextMeasure measure(viewFont());
    renderBenchmark(state, measure);
}

// The first render after a font change, with no widths remembered yet.
void BM_RenderFontCold(benchmark::State &state)
{
    const Sample &s = sample(int(state.range(0)));
    PracticeEngine engine;
    engine.setDisplayLines(s.lines);
    engine.state().selectMode(Modes::fromIndex(int(state.range(1))));
    engine.state().setAmount(5);
    SeededRandomSource random(1);
    for (auto _ : state) {
        const FontTextMeasure measure(viewFont());
        engine.render(true, measure, random);
        benchmark::DoNotOptimize(engine.result().shownLines.constData());
    }
    setCounters(state, s);
}

} // namespace

BENCHMARK(BM_Layout)->Apply(BenchSupport::sizes);
BENCHMARK(BM_QuickLayout)->Apply(BenchSupport::sizes);
BENCHMARK(BM_WordList)->Apply(BenchSupport::sizes);
BENCHMARK(BM_Selection)->Apply(BenchSupport::sizes);
BENCHMARK(BM_RenderFixedPitch)->Apply(BenchSupport::sizesAndModes);
BENCHMARK(BM_RenderFont)->Apply(BenchSupport::sizesAndModes);
BENCHMARK(BM_RenderFontCold)->Apply(BenchSupport::sizesAndModes);

int main(int argc, char **argv)
{
    return BenchSupport::run<QGuiApplication>(argc, argv);
}
