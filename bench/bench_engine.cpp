// The practice engine on texts of three sizes and two kinds: the layout, the word list, the
// selection of hidden words and a whole render in every mode, against one plain QTextLayout
// pass over the whole text (the layout rules the quick layout must give back).

#include "fixed_pitch_measure.h"
#include "practice/display_layout.h"
#include "practice/font_text_measure.h"
#include "practice/parallel_layout.h"
#include "practice/practice_engine.h"
#include "practice/random_source.h"
#include "practice/word_list.h"
#include "practice/word_selection.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>

#include "bench_support.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using BenchSupport::TextKind;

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

const Sample &sample(benchmark::State &state)
{
    const int kilobytes = int(state.range(0));
    const auto kind = TextKind(state.range(1));
    static QHash<int, Sample> samples;
    const int key = kilobytes * 2 + int(kind);
    auto found = samples.find(key);
    if (found == samples.end()) {
        Sample s;
        s.text = BenchSupport::generatedText(qsizetype(kilobytes) * 1024, false, kind);
        s.lines = DisplayLayout::wrapDisplayLines(s.text, viewFont(), layoutWidth);
        found = samples.insert(key, s);
    }
    return found.value();
}

void setCounters(benchmark::State &state, const Sample &s)
{
    state.counters["lines"] = double(s.lines.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * s.text.size());
}

// One pass of QTextLayout over the whole text.
void BM_Layout(benchmark::State &state)
{
    const Sample &s = sample(state);
    const QFont font = viewFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(DisplayLayout::wrapDisplayLines(s.text, font, layoutWidth));
    setCounters(state, s);
}

// What the program itself runs: the same lines, from the quick layout.
void BM_QuickLayout(benchmark::State &state)
{
    const Sample &s = sample(state);
    const QFont font = viewFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParallelLayout::wrapDisplayLines(s.text, font, layoutWidth));
    setCounters(state, s);
}

void BM_WordList(benchmark::State &state)
{
    const Sample &s = sample(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(WordList::build(s.lines));
    const WordList words = WordList::build(s.lines);
    state.counters["entries"] = double(words.size());
    state.counters["distinct"] = double(words.distinctTokens().size());
    setCounters(state, s);
}

void BM_Selection(benchmark::State &state)
{
    const Sample &s = sample(state);
    const qsizetype count = WordList::build(s.lines).size();
    SeededRandomSource random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(WordSelection::selectHiddenWords(count, 5, false, false, random));
    setCounters(state, s);
}

// The lines a screen shows: the render makes them when they are painted.
void makeFirstScreen(const RenderResult &result)
{
    constexpr qsizetype screenLines = 50;
    for (qsizetype line = 0; line < std::min(screenLines, result.shownLines.size()); ++line)
        benchmark::DoNotOptimize(result.shownLines.at(line).width);
}

// A whole render with new hidden words and the first screen of its lines; range(2) is the
// mode index, range(3) the amount.
void renderBenchmark(benchmark::State &state, const TextMeasure &measure)
{
    const Sample &s = sample(state);
    PracticeEngine engine;
    engine.setDisplayLines(s.lines);
    engine.state().selectMode(Modes::fromIndex(int(state.range(2))));
    engine.state().setAmount(int(state.range(3)));
    SeededRandomSource random(1);
    for (auto _ : state) {
        engine.render(true, measure, random);
        makeFirstScreen(engine.result());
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

// The first render in a font, with no widths remembered yet.
void BM_RenderFontCold(benchmark::State &state)
{
    const Sample &s = sample(state);
    PracticeEngine engine;
    engine.setDisplayLines(s.lines);
    engine.state().selectMode(Mode::CoverText);
    engine.state().setAmount(5);
    SeededRandomSource random(1);
    for (auto _ : state) {
        const FontTextMeasure measure(viewFont());
        engine.render(true, measure, random);
        makeFirstScreen(engine.result());
    }
    setCounters(state, s);
}

// A paragraph of one unbreakable run of range(0) characters, against as many characters of
// the benchmark text in one paragraph (range(1) 1).
void BM_LongWord(benchmark::State &state)
{
    const qsizetype length = state.range(0);
    const QString text = state.range(1) != 0
                             ? BenchSupport::generatedText(length, true).left(length)
                             : QString(length, u'x');
    const QFont font = viewFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParallelLayout::wrapDisplayLines(text, font, layoutWidth));
    state.SetBytesProcessed(int64_t(state.iterations()) * length);
}

} // namespace

BENCHMARK(BM_Layout)->Apply(BenchSupport::sizes);
BENCHMARK(BM_QuickLayout)->Apply(BenchSupport::sizes);
BENCHMARK(BM_WordList)->Apply(BenchSupport::sizes);
BENCHMARK(BM_Selection)->Apply(BenchSupport::sizes);
BENCHMARK(BM_RenderFixedPitch)->Apply(BenchSupport::sizesModesAndAmounts);
BENCHMARK(BM_RenderFont)->Apply(BenchSupport::sizesModesAndAmounts);
BENCHMARK(BM_RenderFontCold)->Apply(BenchSupport::sizes);
BENCHMARK(BM_LongWord)
    ->ArgNames({"chars", "ordinary"})
    ->ArgsProduct({{100'000, 400'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::run<QGuiApplication>(argc, argv);
}
