#pragma once

// What the benchmark programs share: the generated texts they measure, the tables of sizes,
// kinds, modes and amounts, and their entry point.

#include "practice/mode.h"

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace BenchSupport {

// The benchmark text repeats a few dozen words, so that every width cache hits almost always;
// the prose text draws its words from a large vocabulary by Zipf's law, as real texts do.
enum class TextKind { Benchmark = 0, Prose = 1 };

inline const char *kindName(TextKind kind)
{
    return kind == TextKind::Prose ? "prose" : "bench";
}

namespace Detail {

using namespace Qt::StringLiterals;

// Words of one to four syllables, made from a fixed seed; shorter words take the front ranks,
// where Zipf's law puts the most frequent ones. All distinct.
inline const QStringList &vocabulary()
{
    static const QStringList words = [] {
        static const char *const onsets[] = {"",   "b",  "br", "c", "ch", "d",  "dr", "f",
                                             "fl", "g",  "gr", "h", "j",  "k",  "l",  "m",
                                             "n",  "p",  "pl", "r", "s",  "sh", "st", "t",
                                             "th", "tr", "v",  "w", "wh", "y",  "z",  "qu"};
        static const char *const nuclei[] = {"a",  "e",  "i",  "o",  "u", "ai", "ea",
                                             "ee", "ie", "oo", "ou", "y", "é",  "ï"};
        static const char *const codas[] = {"",  "",   "",   "n",  "r",  "s",   "t",
                                            "l", "nd", "st", "ng", "ck", "rth", "m"};
        constexpr int vocabularySize = 30000;
        QRandomGenerator random(20240601);
        QStringList list;
        QSet<QString> seen;
        list.reserve(vocabularySize);
        while (list.size() < vocabularySize) {
            // Longer words become likelier as the list grows.
            const int maxSyllables = 1 + int(3 * list.size() / vocabularySize) + 1;
            const int syllables = 1 + random.bounded(maxSyllables);
            QString word;
            for (int s = 0; s < syllables; ++s) {
                word += QString::fromUtf8(onsets[random.bounded(int(std::size(onsets)))]);
                word += QString::fromUtf8(nuclei[random.bounded(int(std::size(nuclei)))]);
                word += QString::fromUtf8(codas[random.bounded(int(std::size(codas)))]);
            }
            if (!seen.contains(word)) {
                seen.insert(word);
                list.append(word);
            }
        }
        return list;
    }();
    return words;
}

// The running sums of 1 / rank^1.05 over the vocabulary, for drawing a rank.
inline const std::vector<double> &zipfSums()
{
    static const std::vector<double> sums = [] {
        std::vector<double> s;
        double total = 0;
        for (qsizetype rank = 1; rank <= vocabulary().size(); ++rank) {
            total += 1.0 / std::pow(double(rank), 1.05);
            s.push_back(total);
        }
        return s;
    }();
    return sums;
}

inline const QString &benchmarkWord(QRandomGenerator &random)
{
    static const QStringList words{
        u"the"_s,    u"and"_s,       u"of"_s,      u"memory"_s,    u"river"_s,   u"light"_s,
        u"silent"_s, u"morning"_s,   u"don't"_s,   u"heart"_s,     u"over"_s,    u"wander"_s,
        u"stone"_s,  u"golden"_s,    u"a"_s,       u"to"_s,        u"whisper"_s, u"1990"_s,
        u"naïve"_s,  u"élan"_s,      u"through"_s, u"forgotten"_s, u"sea"_s,     u"in"_s,
        u"upon"_s,   u"well-known"_s};
    return words.at(random.bounded(int(words.size())));
}

} // namespace Detail

// A word of the prose text's vocabulary, drawn by its law.
inline const QString &proseWord(QRandomGenerator &random)
{
    const std::vector<double> &sums = Detail::zipfSums();
    const double draw = random.generateDouble() * sums.back();
    const auto at = std::lower_bound(sums.begin(), sums.end(), draw);
    const qsizetype rank = std::min<qsizetype>(at - sums.begin(), Detail::vocabulary().size() - 1);
    return Detail::vocabulary().at(rank);
}

// A text of about `bytes` characters in lines of 5 to 9 words with some punctuation, always the
// same for a size, kind and variant. With `oneLine` the lines are joined by blanks into one
// paragraph; another `variant` gives another text of the same size, for a collection of them.
inline QString generatedText(qsizetype bytes, bool oneLine = false,
                             TextKind kind = TextKind::Benchmark, quint32 variant = 0)
{
    using namespace Qt::StringLiterals;
    static const QStringList endings{u" "_s, u" "_s, u" "_s, u", "_s, u"; "_s, u" — "_s};
    QRandomGenerator random{quint32(bytes) + variant * 2654435761u};
    QString text;
    text.reserve(bytes + 100);
    while (text.size() < bytes) {
        const int count = 5 + random.bounded(5);
        for (int i = 0; i < count; ++i) {
            const QString &word =
                kind == TextKind::Prose ? proseWord(random) : Detail::benchmarkWord(random);
            // A sentence of prose starts with a capital.
            if (kind == TextKind::Prose && i == 0)
                text += word.left(1).toUpper() + word.mid(1);
            else
                text += word;
            text += i + 1 < count ? endings.at(random.bounded(int(endings.size()))) : u"."_s;
        }
        text += oneLine ? u" "_s : u"\r\n"_s;
    }
    return text;
}

// A collection of about 20 MB whose first text, the one a first start shows, is 2 MB of
// prose; the others are 180 long texts of 100 KB of prose each.
inline QList<std::pair<QString, QString>> largeCollection()
{
    using namespace Qt::StringLiterals;
    QList<std::pair<QString, QString>> entries{
        {u"Current"_s, generatedText(2048 * 1024, false, TextKind::Prose)}};
    for (quint32 i = 1; i <= 180; ++i)
        entries.append({u"Text "_s + QString::number(i),
                        generatedText(100 * 1024, false, TextKind::Prose, i)});
    return entries;
}

// The text sizes measured, in kilobytes: a poem, a long text, a very long one.
inline constexpr int sizesInKilobytes[] = {2, 200, 2048};
inline constexpr int amounts[] = {1, 5, 10};

// Each size of both kinds: Args({kilobytes, kind}).
inline void sizes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"kb", "prose"});
    for (int kind : {0, 1}) {
        for (int kb : sizesInKilobytes)
            b->Args({kb, kind});
    }
    b->Unit(benchmark::kMillisecond);
}

// Each size of both kinds in all eight modes at three amounts:
// Args({kilobytes, kind, mode, amount}).
inline void sizesModesAndAmounts(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"kb", "prose", "mode", "amount"});
    for (int kind : {0, 1}) {
        for (int kb : sizesInKilobytes) {
            for (int mode = 1; mode <= Modes::count; ++mode) {
                for (int amount : amounts)
                    b->Args({kb, kind, mode, amount});
            }
        }
    }
    b->Unit(benchmark::kMillisecond);
}

// Runs the registered benchmarks inside a Qt application object of the given kind, on the
// offscreen platform unless another one is asked for. `beforeExit` lets a program drop the
// widgets it kept before the application object goes.
template<class Application>
int run(int argc, char **argv, const std::function<void()> &beforeExit = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}

} // namespace BenchSupport
