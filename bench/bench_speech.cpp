// A step of a line run (reveal, mark, next cue: two pages built and wrapped as the view shows
// them) on a 10 000-line text, against the 16.7 ms of a frame at 60 Hz; role detection over a
// 50 000-line script, against its budget of 100 ms; and the time from
// "speak this line" to the first buffer of samples, against the 300 ms within
// which speaking must start: with the voice already chosen, and right after a change of voice
// (the first V after starting, or after the options changed), which loads the voice's data.

#include "bench_support.h"

#include "practice/parallel_layout.h"
#include "practice/practice_state.h"
#include "practice/random_source.h"
#include "speech/espeak_synthesis.h"
#include "speech/line_map.h"
#include "speech/rehearsal_page.h"
#include "speech/rehearsal_run.h"
#include "speech/script_text.h"

#include <QFont>
#include <QGuiApplication>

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

// What the view gets for one page: the page's lines wrapped at the view's width, and where
// the gap lies among them.
qsizetype showPage(const QStringList &lines, const ScriptText &script, const RehearsalRun &run,
                   const PracticeState &practice, const QFont &font)
{
    SeededRandomSource random(17);
    const RehearsalPage page = RehearsalPage::build(lines, script, run, practice, random);
    const QString text = page.lines.join(u'\n');
    const QStringList display = ParallelLayout::wrapDisplayLines(text, font, 620);
    const LineMap map(text, display);
    return display.size() + map.lineCount();
}

void BM_RehearsalStep(benchmark::State &state)
{
    const QStringList lines =
        BenchSupport::generatedText(10000 * 48).split(u"\r\n"_s).mid(0, 10000);
    auto script = std::make_shared<ScriptText>(ScriptText::analyse(lines));
    RehearsalOptions options;
    options.backwards = state.range(1) != 0;
    options.startLine = int(state.range(0));
    PracticeState practice;
    practice.setModeIndex(int(state.range(2)));
    QFont font(u"Courier New"_s);
    font.setPointSize(10);
    RehearsalRun run(script, options);
    for (auto _ : state) {
        if (run.phase() == RehearsalRun::Phase::Finished)
            run = RehearsalRun(script, options);
        run.press(RehearsalRun::Key::Reveal);
        benchmark::DoNotOptimize(showPage(lines, *script, run, practice, font));
        run.press(RehearsalRun::Key::Known);
        benchmark::DoNotOptimize(showPage(lines, *script, run, practice, font));
    }
    state.counters["lines"] = double(lines.size());
}
// From the top (the run goes deeper with each iteration), from line 9 000 backwards; in Cover
// text and in Scramble words, the dearest hidden form.
BENCHMARK(BM_RehearsalStep)
    ->Args({0, 0, int(Mode::CoverText)})
    ->Args({9000, 1, int(Mode::CoverText)})
    ->Args({0, 0, int(Mode::ScrambleWords)})
    ->Unit(benchmark::kMillisecond);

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
    return BenchSupport::run<QGuiApplication>(argc, argv);
}
