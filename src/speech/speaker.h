#pragma once

#include <QObject>
#include <QString>

// What the program speaks through: start speaking a text, stop, and which word of it is being
// spoken. The real voice and the scripted one of the tests both sit behind it, so that nothing
// that speaks needs a sound card to be tested.
class Speaker : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Speaker)

public:
    // A word of the text being spoken, as a range of its characters.
    struct Word
    {
        int position = -1;
        int length = 0;
        bool operator==(const Word &) const = default;
    };

    using QObject::QObject;

    // Empty when the speaker can speak; otherwise one line that says why not (no voice, no
    // audio output).
    virtual QString problem() const = 0;
    // Stops what is being said and starts on the text.
    virtual void speak(const QString &text) = 0;
    // Ends at once; neither finished() nor failed() follows.
    virtual void stop() = 0;
    virtual bool isSpeaking() const = 0;

    // The word being spoken now; none before the first word of a text.
    Word currentWord() const { return m_word; }

signals:
    void wordStarted(int position, int length);
    // The whole text has been heard.
    void finished();
    // Speaking broke off in the middle: nothing more of the text comes.
    void failed(const QString &message);

protected:
    void startText() { m_word = {}; }
    void reportWord(int position, int length)
    {
        m_word = {position, length};
        emit wordStarted(position, length);
    }

private:
    Word m_word;
};
