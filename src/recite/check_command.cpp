/*
 * Runs a check from the command line and prints its result as JSON. run() reads the text, then
 * takes the second file either as a recording, which goes through the speech recogniser, or as a
 * typed answer, which goes straight to the checker. Both ways give the same kind of result, so one
 * piece of code prints it. Helpers that fail report the reason themselves and return nothing, and
 * run() turns that into exit code 2.
 */
#include "recite/check_command.h"

#include "collection/data_folder.h"
#include "recite/aloud_recitation.h"
#include "recite/recitation_checker.h"
#include "recite/recitation_json.h"
#include "recite/text_words.h"
#include "settings/preferences.h"
#include "speech/recognition_model.h"
#include "speech/sound_file_reader.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace CheckCommand {

namespace {

// Far beyond any text learnt by heart; a larger file is refused rather than read whole.
constexpr qint64 maximumFileSize = 32 * 1024 * 1024;

// Messages go to stderr so that stdout carries nothing but the JSON.
void reportError(const QString &message)
{
    std::fprintf(stderr, "versalo --check: %s\n", message.toLocal8Bit().constData());
}

std::optional<QString> readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportError(u"cannot read %1: %2"_s.arg(path, file.errorString()));
        return std::nullopt;
    }
    // Refuses by the reported size before anything is read; the shift turns bytes into megabytes,
    // 33554432 >> 20 being 32.
    if (file.size() > maximumFileSize) {
        reportError(u"%1 is larger than %2 MB"_s.arg(path).arg(maximumFileSize >> 20));
        return std::nullopt;
    }
    // The reported size may be too low, as for a pipe or a file still growing, so the read itself
    // is bounded. Asking for one byte over the limit tells a file of exactly the limit, which
    // passes, from a longer one.
    const QByteArray bytes = file.read(maximumFileSize + 1);
    // No bytes without a read error is an empty file, which is accepted as empty text.
    if (bytes.size() > maximumFileSize || (bytes.isEmpty() && file.error() != QFile::NoError)) {
        reportError(u"cannot read %1: %2"_s.arg(path, file.errorString()));
        return std::nullopt;
    }
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

// The speech model: the option, else the program's setting, else the installed English one.
QString modelFolder(const QCommandLineParser &parser)
{
    if (parser.isSet(u"model"_s))
        return parser.value(u"model"_s);
    DataFolder data;
    // Without a usable data folder there are no preferences to read, so the default model folder
    // is used instead of failing.
    if (!data.prepare().ok())
        return RecognitionModel::defaultFolder();
    const Preferences preferences(data.preferencesPath());
    return RecognitionModel::configuredFolder(preferences);
}

// A recording as the answer: what was heard is the recitation.
std::optional<RecitationResult> checkRecording(const QCommandLineParser &parser,
                                               const QString &text, const QString &path)
{
    AloudRecitation recitation(text, 0, std::numeric_limits<int>::max());
    if (!recitation.prepare(modelFolder(parser))) {
        reportError(recitation.errorString());
        return std::nullopt;
    }
    QString error;
    std::optional<RecitationResult> result = recitation.checkRecording(path, &error);
    if (!result) {
        reportError(u"%1: %2"_s.arg(path, error));
        return std::nullopt;
    }
    // Speech that matches nothing is still a result: the message is printed, but the JSON follows
    // and the exit code can be 0.
    if (AloudRecitation::heardNoneOfTheText(*result))
        reportError(u"%1: %2"_s.arg(path, AloudRecitation::noneOfTheTextMessage()));
    return result;
}

} // namespace

QList<QCommandLineOption> options()
{
    return {
        QCommandLineOption(u"check"_s,
                           u"Check ANSWER_FILE against TEXT_FILE and print the result as JSON."_s),
        QCommandLineOption(u"exact"_s, u"With --check: case and punctuation count."_s),
        QCommandLineOption(u"model"_s,
                           u"With --check and a recording (WAV, FLAC, Ogg) as the answer: the "
                           "speech model folder."_s,
                           u"FOLDER"_s),
    };
}

bool isRequested(const QCommandLineParser &parser)
{
    return parser.isSet(u"check"_s);
}

int run(const QCommandLineParser &parser)
{
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) {
        reportError(u"expected TEXT_FILE and ANSWER_FILE"_s);
        return 2;
    }
    const std::optional<QString> text = readText(files.at(0));
    if (!text)
        return 2;
    // The result refers to the text's words by index, so the JSON must be made with the words of
    // this same text.
    const TextWords textWords = TextWords::fromText(*text);
    RecitationResult result;
    if (SoundFileReader::looksLikeSound(files.at(1))) {
        std::optional<RecitationResult> heard = checkRecording(parser, *text, files.at(1));
        if (!heard)
            return 2;
        result = *heard;
    } else {
        const std::optional<QString> answer = readText(files.at(1));
        if (!answer)
            return 2;
        CheckOptions options;
        options.strictness = parser.isSet(u"exact"_s) ? Strictness::Exact : Strictness::Gist;
        result = RecitationChecker::check(textWords, TextWords::fromText(*answer), options);
    }
    const QByteArray json =
        QJsonDocument(RecitationJson::toJson(result, textWords)).toJson(QJsonDocument::Indented);
    // Output is buffered, so a full disk may show only at the flush; 0 is returned only when every
    // byte was written and flushed. Mistakes in the recitation do not change the exit code.
    return std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout) ==
                       std::size_t(json.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 2;
}

} // namespace CheckCommand
