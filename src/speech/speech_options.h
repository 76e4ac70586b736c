#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <optional>

class Preferences;
class QCommandLineParser;

// How the program speaks: the language (the voice's language, such as "en" or "de"), the voice
// (a variant of it; empty for the language's own) and the rate in words per minute. Kept in
// the program's own preferences and given on the command line.
struct SpeechOptions
{
    static constexpr int minimumRate = 80;
    static constexpr int maximumRate = 450;
    static constexpr int normalRate = 175;

    QString language = QStringLiteral("en");
    QString voice;
    int rate = normalRate;

    bool operator==(const SpeechOptions &) const = default;

    // The name the synthesiser knows the voice by: "en", "en+f3".
    QString voiceName() const;

    // Values out of range or missing fall back to the initial ones.
    static SpeechOptions load(const Preferences &preferences);
    void store(Preferences &preferences) const;

    // --language, --voice and --rate, for every tool run that speaks.
    static QList<QCommandLineOption> commandLineOptions();
    // Empty with the message set when a value is not valid.
    static std::optional<SpeechOptions> fromCommandLine(const QCommandLineParser &parser,
                                                        QString *error);
};
