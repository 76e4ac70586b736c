/*
 * Speaks a text file into a WAV file from the command line. run() checks the options, reads and
 * splits the text, checks the voice, and sends each line's samples straight to the writer. Every
 * failure ends in failWith(), which prints one message and gives 2 as the result; 0 is returned
 * after the WAV file has been committed.
 */
#include "speech/speak_command.h"

#include "speech/espeak_synthesis.h"
#include "speech/speech_options.h"
#include "speech/wav_writer.h"

#include <QCommandLineParser>
#include <QFile>

using namespace Qt::StringLiterals;

namespace SpeakCommand {

namespace {

// About an hour of speech; a larger file is refused rather than read and said.
constexpr qint64 maximumTextBytes = 1 << 20;

int failWith(const QString &message)
{
    // The message goes in as an argument, so that a percent sign in a path is not taken for a
    // format.
    qCritical("%s", qPrintable(message));
    return 2;
}

} // namespace

QList<QCommandLineOption> options()
{
    return QList<QCommandLineOption>{
               QCommandLineOption(u"speak"_s, u"Speak TEXT_FILE into a WAV file."_s,
                                  u"TEXT_FILE"_s),
               QCommandLineOption(u"wav"_s, u"With --speak: the WAV file to write."_s,
                                  u"OUT.wav"_s),
           } +
           SpeechOptions::commandLineOptions();
}

bool isRequested(const QCommandLineParser &parser)
{
    return parser.isSet(u"speak"_s);
}

int run(const QCommandLineParser &parser)
{
    const QString textPath = parser.value(u"speak"_s);
    const QString wavPath = parser.value(u"wav"_s);
    if (wavPath.isEmpty())
        return failWith(u"--speak needs --wav OUT.wav"_s);
    QString error;
    const std::optional<SpeechOptions> speech = SpeechOptions::fromCommandLine(parser, &error);
    if (!speech)
        return failWith(error);

    QFile file(textPath);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(u"%1: %2"_s.arg(textPath, file.errorString()));
    if (file.size() > maximumTextBytes)
        return failWith(u"%1: larger than %2 bytes"_s.arg(textPath).arg(maximumTextBytes));
    // One byte more than the limit is asked for, so that a file that yields more than its reported
    // size is still noticed.
    const QByteArray bytes = file.read(maximumTextBytes + 1);
    if (bytes.size() > maximumTextBytes)
        return failWith(u"%1: larger than %2 bytes"_s.arg(textPath).arg(maximumTextBytes));
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // Trimming also takes the carriage return off lines that end in CR LF, and turns lines of
    // blanks into empty ones, which are then removed.
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    if (lines.isEmpty())
        return failWith(u"%1: nothing to speak"_s.arg(textPath));

    // Asked before the writer is opened, so that a missing voice ends the run without touching the
    // output path.
    if (const QString problem = EspeakSynthesis::problem(); !problem.isEmpty())
        return failWith(problem);
    WavWriter wav(wavPath, EspeakSynthesis::sampleRate());
    if (!wav.open())
        return failWith(u"%1: %2"_s.arg(wavPath, wav.errorString()));
    // Each line is said as one utterance, so that it ends with a pause as it does on screen.
    const auto toWav = [&wav](const qint16 *samples, int count, const QList<SpokenWord> &) {
        return wav.write(samples, count);
    };
    for (const QString &line : lines) {
        error = EspeakSynthesis::synthesize(line, *speech, toWav);
        if (!error.isEmpty())
            return failWith(error);
        // A failed write is looked for separately, since the synthesis error may be empty when it
        // was the writer that gave up.
        if (!wav.errorString().isEmpty())
            return failWith(u"%1: %2"_s.arg(wavPath, wav.errorString()));
    }
    if (!wav.commit())
        return failWith(u"%1: %2"_s.arg(wavPath, wav.errorString()));
    return 0;
}

} // namespace SpeakCommand
