#pragma once

// What the benchmark programs share: the generated texts they measure and their entry point.

#include "practice/mode.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>

namespace BenchSupport {

// A text of about `bytes` characters in lines of 5 to 9 words with some punctuation, always the
// same for a size. With `oneLine` the lines are joined by blanks into one paragraph.
inline QString generatedText(qsizetype bytes, bool oneLine = false)
{
    using namespace Qt::StringLiterals;
    static const QStringList words{
        u"the"_s,    u"and"_s,       u"of"_s,      u"memory"_s,    u"river"_s,   u"light"_s,
        u"silent"_s, u"morning"_s,   u"don't"_s,   u"heart"_s,     u"over"_s,    u"wander"_s,
        u"stone"_s,  u"golden"_s,    u"a"_s,       u"to"_s,        u"whisper"_s, u"1990"_s,
        u"naïve"_s,  u"élan"_s,      u"through"_s, u"forgotten"_s, u"sea"_s,     u"in"_s,
        u"upon"_s,   u"well-known"_s};
    static const QStringList endings{u" "_s, u" "_s, u" "_s, u", "_s, u"; "_s, u" — "_s};
    QRandomGenerator random{quint32(bytes)};
    QString text;
    text.reserve(bytes + 100);
    while (text.size() < bytes) {
        const int count = 5 + random.bounded(5);
        for (int i = 0; i < count; ++i) {
            text += words.at(random.bounded(int(words.size())));
            text += i + 1 < count ? endings.at(random.bounded(int(endings.size()))) : u"."_s;
        }
        text += oneLine ? u" "_s : u"\r\n"_s;
    }
    return text;
}

// The text sizes measured, in kilobytes: a poem, a long text, a very long one.
inline void sizes(benchmark::internal::Benchmark *b)
{
    for (int kb : {2, 200, 2048})
        b->Arg(kb);
    b->Unit(benchmark::kMillisecond);
}

// Each size in the three modes whose renders differ most.
inline void sizesAndModes(benchmark::internal::Benchmark *b)
{
    for (int kb : {2, 200, 2048}) {
        for (int mode : {int(Mode::Blanks), int(Mode::CoverText), int(Mode::ScrambleWords)})
            b->Args({kb, mode});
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
