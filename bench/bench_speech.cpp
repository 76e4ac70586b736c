// The time from "speak this line" to the first buffer of samples, against the 300 ms within
// which speaking must start: with the voice already chosen, and right after a change of voice
// (the first V after starting, or after the options changed), which loads the voice's data.

#include "bench_support.h"

#include "speech/espeak_synthesis.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

const QString line = u"Whether 'tis nobler in the mind to suffer the slings and arrows"_s;

bool firstBuffer(const SpeechOptions &options)
{
    bool heard = false;
    EspeakSynthesis::synthesize(line, options, [&heard](const qint16 *, int count, const auto &) {
        heard = count > 0;
        return false;
    });
    return heard;
}

void BM_FirstAudioBuffer_SameVoice(benchmark::State &state)
{
    const SpeechOptions options;
    firstBuffer(options);
    for (auto _ : state)
        benchmark::DoNotOptimize(firstBuffer(options));
}
BENCHMARK(BM_FirstAudioBuffer_SameVoice)->Unit(benchmark::kMillisecond);

void BM_FirstAudioBuffer_AfterVoiceChange(benchmark::State &state)
{
    SpeechOptions english;
    SpeechOptions german;
    german.language = u"de"_s;
    german.voice = u"f3"_s;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(firstBuffer(flip ? english : german));
    }
}
BENCHMARK(BM_FirstAudioBuffer_AfterVoiceChange)->Unit(benchmark::kMillisecond);

// The whole line, for scale: what a synthesis without early buffers would make the user wait.
void BM_WholeLine(benchmark::State &state)
{
    const SpeechOptions options;
    for (auto _ : state)
        EspeakSynthesis::synthesize(line, options,
                                    [](const qint16 *, int, const auto &) { return true; });
}
BENCHMARK(BM_WholeLine)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::run<QCoreApplication>(argc, argv);
}
