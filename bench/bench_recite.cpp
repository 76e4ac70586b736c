// Checking a recitation: a typed recitation of a poem and of a long text, one key of the
// first-letter style, and a typed text of a megabyte, each against the time a user may wait
// (50 ms, 5 ms, 1 ms; a frame for what runs on the window's thread).

#include "collection/default_collection.h"
#include "practice/font_text_measure.h"
#include "recite/first_letter_recitation.h"
#include "recite/recitation_checker.h"
#include "recite/result_layout.h"
#include "recite/text_words.h"

#include <QFont>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "bench_support.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The words of the default texts, the common ones drawn more often, as in prose.
QStringList vocabulary()
{
    const QString all = QString::fromUtf8(DefaultCollection::welcomeText() + ' ' +
                                          DefaultCollection::practiceText());
    QStringList words = all.split(QRegularExpression(u"[^A-Za-z']+"_s), Qt::SkipEmptyParts);
    words.removeDuplicates();
    return words;
}

QString drawWord(const QStringList &words, QRandomGenerator &random)
{
    // Rank from a skewed draw: low ranks (the first words met) come up far more often.
    const double u = random.generateDouble();
    return words.at(qsizetype(u * u * u * double(words.size())));
}

// A text of `wordCount` words in lines of 6 to 10 with punctuation at line ends.
QString generatedText(qsizetype wordCount, quint32 seed)
{
    static const QStringList words = vocabulary();
    QRandomGenerator random(seed);
    QString text;
    qsizetype written = 0;
    while (written < wordCount) {
        const int count = 6 + random.bounded(5);
        for (int i = 0; i < count && written < wordCount; ++i, ++written) {
            if (i > 0)
                text += u' ';
            text += drawWord(words, random);
        }
        text += random.bounded(3) == 0 ? u";\r\n"_s : u",\r\n"_s;
    }
    return text;
}

// The text as a learner types it back: all on a few long lines, lower case, with about one
// word in twenty left out, one in forty misspelt or replaced, one in fifty added, and now and
// then a whole line skipped.
QString recitedFrom(const QString &text, quint32 seed)
{
    static const QStringList words = vocabulary();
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
                typed += drawWord(words, random) + u' ';
            else
                typed += word.toLower() + u' ';
            if (roll >= 196)
                typed += drawWord(words, random) + u' ';
        }
        if (random.bounded(8) == 0)
            typed += u'\n';
    }
    return typed;
}

void checkTyped(benchmark::State &state)
{
    const QString text = generatedText(state.range(0), 7);
    const QString typed = recitedFrom(text, 11);
    double score = 0;
    for (auto _ : state) {
        const RecitationResult result =
            RecitationChecker::check(TextWords::fromText(text), TextWords::fromText(typed));
        score = result.score();
        benchmark::DoNotOptimize(score);
    }
    state.counters["score"] = score;
}
BENCHMARK(checkTyped)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A megabyte typed: the text itself recited, and a megabyte of other words against a long text.
void checkMegabyte(benchmark::State &state)
{
    const bool unrelated = state.range(0) != 0;
    QString text = generatedText(unrelated ? 10000 : 190000, 7);
    QString typed = unrelated ? recitedFrom(generatedText(190000, 99), 11) : recitedFrom(text, 11);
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
    const QString text = generatedText(190000, 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextWords::fromText(text).size());
}
BENCHMARK(textWordsOfMegabyte)->Unit(benchmark::kMillisecond);

// The result view's rows of a megabyte text recited: laid out on the window's thread when the
// result is shown, against the frame it must fit in.
void resultRows(benchmark::State &state)
{
    const QString text = generatedText(state.range(0), 7);
    const TextWords words = TextWords::fromText(text);
    const RecitationResult result =
        RecitationChecker::check(words, TextWords::fromText(recitedFrom(text, 11)));
    const FontTextMeasure normal(QFont(u"Courier New"_s, 10));
    const FontTextMeasure small(QFont(u"Courier New"_s, 7));
    for (auto _ : state) {
        const QList<ResultRow> rows = ResultLayout::rows(text, words, result, normal, small, 596);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(resultRows)->Arg(1000)->Arg(10000)->Arg(190000)->Unit(benchmark::kMillisecond);

// One key of the first-letter style in a long text; a new recitation when all words are keyed.
void firstLetterKey(benchmark::State &state)
{
    const TextWords words = TextWords::fromText(generatedText(10000, 7));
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
