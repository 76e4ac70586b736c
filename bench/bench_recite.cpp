// Checking a recitation: a typed recitation of a poem and of a long text, one key of the
// first-letter style, and a typed text of a megabyte, each against the time a user may wait
// (50 ms, 5 ms, 1 ms; a frame for what runs on the window's thread).

#include "practice/font_text_measure.h"
#include "practice/practice_font.h"
#include "recite/first_letter_recitation.h"
#include "recite/recitation_checker.h"
#include "recite/result_layout.h"
#include "recite/text_words.h"

#include <QFont>
#include <QGuiApplication>
#include <QRandomGenerator>

#include "bench_support.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The sizes recited, in characters of prose: a poem, a long text and a megabyte.
constexpr qsizetype poem = 8'000;
constexpr qsizetype longText = 80'000;
constexpr qsizetype megabyte = 1 << 20;

QString prose(qsizetype bytes, quint32 variant = 0)
{
    return BenchSupport::generatedText(bytes, false, BenchSupport::TextKind::Prose, variant);
}

// The text as a learner types it back: all on a few long lines, lower case, with about one
// word in twenty left out, one in forty misspelt or replaced, one in fifty added, and now and
// then a whole line skipped.
QString recitedFrom(const QString &text, quint32 seed)
{
    QRandomGenerator random(seed);
    QString typed;
    const QStringList lines = text.split(u"\r\n"_s);
    for (const QString &line : lines) {
        if (random.bounded(40) == 0)
            continue;
        for (const QString &word : line.split(u' ', Qt::SkipEmptyParts)) {
            const int roll = random.bounded(200);
            if (roll < 10)
                continue;
            if (roll < 13)
                typed += word.left(word.size() - 1) + u' ';
            else if (roll < 15)
                typed += BenchSupport::proseWord(random) + u' ';
            else
                typed += word.toLower() + u' ';
            if (roll >= 196)
                typed += BenchSupport::proseWord(random) + u' ';
        }
        if (random.bounded(8) == 0)
            typed += u'\n';
    }
    return typed;
}

void checkTyped(benchmark::State &state)
{
    const QString text = prose(state.range(0));
    const QString typed = recitedFrom(text, 11);
    double score = 0;
    for (auto _ : state) {
        const RecitationResult result =
            RecitationChecker::check(TextWords::fromText(text), TextWords::fromText(typed));
        score = result.score();
        benchmark::DoNotOptimize(score);
    }
    state.counters["score"] = score;
    state.counters["words"] = double(TextWords::fromText(text).size());
}
BENCHMARK(checkTyped)->Arg(poem)->Arg(longText)->Unit(benchmark::kMillisecond);

// A megabyte typed: the text itself recited, and a megabyte of other words against a long text.
void checkMegabyte(benchmark::State &state)
{
    const bool unrelated = state.range(0) != 0;
    const QString text = prose(unrelated ? longText : megabyte);
    QString typed = recitedFrom(unrelated ? prose(megabyte, 1) : text, 11);
    typed.truncate(1 << 20);
    state.counters["typedWords"] = double(TextWords::fromText(typed).size());
    for (auto _ : state) {
        const RecitationResult result =
            RecitationChecker::check(TextWords::fromText(text), TextWords::fromText(typed));
        benchmark::DoNotOptimize(result.words.size());
    }
}
BENCHMARK(checkMegabyte)->ArgName("unrelated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The words of a megabyte text, taken when the recite panel opens on it.
void textWordsOfMegabyte(benchmark::State &state)
{
    const QString text = prose(megabyte);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextWords::fromText(text).size());
}
BENCHMARK(textWordsOfMegabyte)->Unit(benchmark::kMillisecond);

// The result view's rows of a megabyte text recited: laid out on the window's thread when the
// result is shown, against the frame it must fit in.
void resultRows(benchmark::State &state)
{
    const QString text = prose(state.range(0));
    const TextWords words = TextWords::fromText(text);
    const RecitationResult result =
        RecitationChecker::check(words, TextWords::fromText(recitedFrom(text, 11)));
    const FontTextMeasure normal(QFont(PracticeFont::family, 10));
    const FontTextMeasure small(QFont(PracticeFont::family, 7));
    for (auto _ : state) {
        const QList<ResultRow> rows = ResultLayout::rows(text, words, result, normal, small, 596);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(resultRows)->Arg(poem)->Arg(longText)->Arg(megabyte)->Unit(benchmark::kMillisecond);

// One key of the first-letter style in a long text; a new recitation when all words are keyed.
void firstLetterKey(benchmark::State &state)
{
    const TextWords words = TextWords::fromText(prose(longText));
    FirstLetterRecitation recitation(words, Strictness::Gist, 0, words.lineCount(), false);
    const QStringList keys{u"t"_s, u"a"_s, u"s"_s, u"w"_s};
    qsizetype k = 0;
    for (auto _ : state) {
        if (recitation.isDone()) {
            state.PauseTiming();
            recitation =
                FirstLetterRecitation(words, Strictness::Gist, 0, words.lineCount(), false);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(recitation.press(keys.at(k++ % keys.size())));
    }
}
BENCHMARK(firstLetterKey)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::run<QGuiApplication>(argc, argv);
}
