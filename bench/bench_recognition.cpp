// Speech recognition of a recitation: the start (acoustic model, dictionary subset, language
// model) and the decoding speed as a multiple of real time, on one core, with partial results
// asked for as often as the live view asks (every 100 ms of sound).

#include "bench_support.h"

#include "../tests/support/spoken_recitations.h"

#include "recite/aloud_recitation.h"
#include "speech/recognition_model.h"
#include "speech/recognizer.h"
#include "speech/sound_file_reader.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <vector>

namespace {

const QString &modelFolder()
{
    static const QString folder = RecognitionModel::defaultFolder();
    return folder;
}

// Arg 0: a poem; otherwise a generated text of that many kilobytes.
QString textFor(int kilobytes)
{
    return kilobytes == 0 ? SpokenRecitations::poems().front().text
                          : BenchSupport::generatedText(kilobytes * 1024);
}

void prepareRecognition(benchmark::State &state)
{
    const QString text = textFor(int(state.range(0)));
    for (auto _ : state) {
        AloudRecitation recitation(text, 0, 1 << 20);
        if (!recitation.prepare(modelFolder())) {
            state.SkipWithError(qPrintable(recitation.errorString()));
            return;
        }
        benchmark::DoNotOptimize(recitation.uncheckedWords());
    }
}
BENCHMARK(prepareRecognition)
    ->ArgName("kb")
    ->Arg(0)
    ->Arg(2)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

// The first poem spoken in each voice of the test set, read once into memory.
void recognise(benchmark::State &state)
{
    const SpokenRecitations::Poem &poem = SpokenRecitations::poems().front();
    const SpokenRecitations::Voice &voice = SpokenRecitations::voices().at(size_t(state.range(0)));
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("poem.wav"));
    SoundFileReader reader;
    if (!SpokenRecitations::speak(poem.text, voice, wav) || !reader.open(wav)) {
        state.SkipWithError("espeak-ng could not speak the poem");
        return;
    }
    std::vector<qint16> samples;
    while (reader.read(samples)) {
    }
    AloudRecitation recitation(poem.text, 0, 100);
    if (!recitation.prepare(modelFolder())) {
        state.SkipWithError(qPrintable(recitation.errorString()));
        return;
    }
    Recognizer &recognizer = *recitation.recognizer().recognizer();
    constexpr size_t chunk = Recognizer::sampleRate / 10;
    for (auto _ : state) {
        recognizer.start();
        for (size_t at = 0; at < samples.size(); at += chunk) {
            recognizer.feed(std::span(samples).subspan(at, std::min(chunk, samples.size() - at)));
            benchmark::DoNotOptimize(recognizer.partialWords());
        }
        benchmark::DoNotOptimize(recognizer.finish());
    }
    const double seconds = double(samples.size()) / Recognizer::sampleRate;
    state.SetLabel(qPrintable(SpokenRecitations::voiceLabel(voice)));
    state.counters["sound_s"] = seconds;
    // Seconds of sound decoded per second: the multiple of real time.
    state.counters["x_real_time"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(recognise)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::run<QCoreApplication>(argc, argv);
}
