// Role detection over a 50 000-line script, against its budget of 100 ms; and the time from
// "speak this line" to the first buffer of samples, against the 300 ms within
// which speaking must start: with the voice already chosen, and right after a change of voice
// (the first V after starting, or after the options changed), which loads the voice's data.

#include "bench_support.h"

#include "speech/espeak_synthesis.h"
#include "speech/script_text.h"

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

// A play of `lines` lines: speeches of one to six lines of verse under a name-colon line or a
// name alone, with a stage direction now and then.
QStringList generatedScript(int lines)
{
    static const QStringList roles{u"HAMLET"_s,   u"OPHELIA"_s,      u"LAERTES"_s,
                                   u"POLONIUS"_s, u"FIRST PLAYER"_s, u"GERTRUDE"_s};
    const QStringList verse = BenchSupport::generatedText(lines * 60).split(u"\r\n"_s);
    QRandomGenerator random(5);
    QStringList script;
    qsizetype next = 0;
    while (script.size() < lines) {
        const QString &role = roles.at(random.bounded(int(roles.size())));
        const bool nameAlone = random.bounded(4) == 0;
        if (nameAlone)
            script.append(role);
        const int speech = 1 + random.bounded(6);
        for (int i = 0; i < speech; ++i) {
            const QString &text = verse.at(next++ % verse.size());
            script.append(i == 0 && !nameAlone ? role + u": "_s + text : text);
        }
        if (random.bounded(8) == 0)
            script.append(u"[Exit %1]"_s.arg(role));
        script.append(QString());
    }
    script.resize(lines);
    return script;
}

void BM_RoleDetection(benchmark::State &state)
{
    const QStringList script = generatedScript(int(state.range(0)));
    for (auto _ : state) {
        const ScriptText text = ScriptText::analyse(script);
        if (!text.isScript())
            state.SkipWithError("not taken for a script");
        benchmark::DoNotOptimize(text.roles().size());
    }
}
BENCHMARK(BM_RoleDetection)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::run<QCoreApplication>(argc, argv);
}
