#pragma once

#include "speech/speech_options.h"

#include <QList>
#include <QString>

#include <functional>

// A word of spoken audio: the sample it starts at and its range in the text.
struct SpokenWord
{
    qint64 sample = 0;
    int position = 0;
    int length = 0;
    bool operator==(const SpokenWord &) const = default;
};

// One language or voice the synthesiser offers: its name for people and for the synthesiser.
struct VoiceEntry
{
    QString title;
    QString name;
};

// The espeak-ng library: text into 16-bit mono samples, with the position of each word. The
// library has one global state, so every use here is serialised by one lock; it is set up on
// first use.
namespace EspeakSynthesis {

// Receives each buffer as it is made, with the words that start in it; returning false stops
// the synthesis.
using BufferSink =
    std::function<bool(const qint16 *samples, int count, const QList<SpokenWord> &words)>;

// Empty when the library and its voice data are ready; otherwise why not.
QString problem();
// Samples per second; 0 when the library could not be set up.
int sampleRate();

// The languages ("en", "en-us", "de" ...) and the voices that can be given to each of them.
QList<VoiceEntry> languages();
QList<VoiceEntry> voices();

// Says the text into the sink. Empty when all of it was said or the sink stopped it; otherwise
// what went wrong.
QString synthesize(const QString &text, const SpeechOptions &options, const BufferSink &sink);

// The phonemes of a text in the synthesiser's own names (stress marks attached), one space
// between them; empty when the voice is not available.
QString phonemes(const QString &text, const QString &voiceName);

} // namespace EspeakSynthesis
