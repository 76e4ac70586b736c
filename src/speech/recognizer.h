#pragma once

#include "speech/recognized_word.h"

#include <QList>
#include <QtGlobal>

#include <span>

// Speech to words, fed as it comes: 16 kHz mono 16-bit samples in, the words heard so far out.
// The microphone, a recording and the tests all drive the same implementation through it.
class Recognizer
{
public:
    static constexpr int sampleRate = 16000;

    virtual ~Recognizer() = default;

    // Starts a new recitation; forgets the words of the last.
    virtual void start() = 0;
    virtual void feed(std::span<const qint16> samples) = 0;
    // The words so far; the last of them may still change as more sound comes.
    virtual QList<RecognizedWord> partialWords() = 0;
    // Ends the recitation and returns its words.
    virtual QList<RecognizedWord> finish() = 0;
    // Seconds of sound fed since start().
    virtual double fedSeconds() const = 0;
    // Seconds of sound fed since the last word was heard (or since start()).
    virtual double silenceSeconds() const = 0;
};
