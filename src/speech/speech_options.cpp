/*
 * Carries the speech settings between three places: the stored preferences, the command line and
 * the name given to the synthesiser. Both ways in start from a default object and share the same
 * checks on names and rate, but treat a bad value differently. Loading drops it and keeps the
 * default for that one field, while the command line stops at the first bad option with a message.
 */
#include "speech/speech_options.h"

#include "settings/preferences.h"

#include <QCommandLineParser>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString languageKey = u"speech/language"_s;
const QString voiceKey = u"speech/voice"_s;
const QString rateKey = u"speech/rate"_s;

// Voice and language names are short words of letters, digits and dashes; anything else
// (a damaged file, a path) is not handed to the synthesiser.
bool isValidName(const QString &name)
{
    // One to 40 characters, so an empty name fails as well. The pattern is static and is built
    // only on the first call.
    static const QRegularExpression pattern(u"^[A-Za-z0-9_-]{1,40}$"_s);
    return pattern.match(name).hasMatch();
}

bool isValidRate(int rate)
{
    return rate >= SpeechOptions::minimumRate && rate <= SpeechOptions::maximumRate;
}

} // namespace

QString SpeechOptions::voiceName() const
{
    return voice.isEmpty() ? language : language + u'+' + voice;
}

SpeechOptions SpeechOptions::load(const Preferences &preferences)
{
    SpeechOptions options;
    const QString language = preferences.value(languageKey).toString();
    if (isValidName(language))
        options.language = language;
    // An empty stored voice fails the check, which leaves the default empty voice in place, so
    // "the language's own" survives a store and a load.
    const QString voice = preferences.value(voiceKey).toString();
    if (isValidName(voice))
        options.voice = voice;
    // Text that is no number turns into 0, and ok tells that apart from a real value.
    bool ok = false;
    const int rate = preferences.value(rateKey).toInt(&ok);
    if (ok && isValidRate(rate))
        options.rate = rate;
    return options;
}

void SpeechOptions::store(Preferences &preferences) const
{
    preferences.setValue(languageKey, language);
    preferences.setValue(voiceKey, voice);
    preferences.setValue(rateKey, rate);
}

QList<QCommandLineOption> SpeechOptions::commandLineOptions()
{
    return {
        QCommandLineOption(u"language"_s, u"The language to speak in (default en)."_s,
                           u"LANGUAGE"_s),
        QCommandLineOption(u"voice"_s, u"The voice of the language (default its own)."_s,
                           u"VOICE"_s),
        QCommandLineOption(u"rate"_s,
                           u"Words per minute, %1 to %2 (default %3)."_s.arg(minimumRate)
                               .arg(maximumRate)
                               .arg(normalRate),
                           u"RATE"_s),
    };
}

std::optional<SpeechOptions> SpeechOptions::fromCommandLine(const QCommandLineParser &parser,
                                                            QString *error)
{
    // Options not given keep the defaults (en, no voice, 175), not the stored preferences.
    SpeechOptions options;
    if (parser.isSet(u"language"_s)) {
        options.language = parser.value(u"language"_s);
        if (!isValidName(options.language)) {
            *error = u"--language: not a language name: %1"_s.arg(options.language);
            return std::nullopt;
        }
    }
    if (parser.isSet(u"voice"_s)) {
        options.voice = parser.value(u"voice"_s);
        // An empty --voice is refused here; leaving the option out selects the language's own
        // voice.
        if (!isValidName(options.voice)) {
            *error = u"--voice: not a voice name: %1"_s.arg(options.voice);
            return std::nullopt;
        }
    }
    if (parser.isSet(u"rate"_s)) {
        bool ok = false;
        options.rate = parser.value(u"rate"_s).toInt(&ok);
        // "fast" fails on ok, "79" on the range. In the message the typed text is filled in last,
        // so a "%1" inside it is not taken for a placeholder.
        if (!ok || !isValidRate(options.rate)) {
            *error = u"--rate: not a number from %1 to %2: %3"_s.arg(minimumRate)
                         .arg(maximumRate)
                         .arg(parser.value(u"rate"_s));
            return std::nullopt;
        }
    }
    return options;
}
