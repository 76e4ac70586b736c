#pragma once

#include "recite/aloud_recitation.h"

#include <QStringList>

#include <optional>
#include <span>

// A recitation said aloud as it comes: the sound is fed in, and between feeds it tells the words
// heard so far, the line of the text the voice is at, and whether the recitation is over (the
// last line heard, then a few seconds of silence).
class AloudSession final
{
public:
    static constexpr double endSilenceSeconds = 3.0;

    // The part is the text's own lines from first to last, both included.
    AloudSession(const QString &text, int firstLine, int lastLine);

    // False with errorString() when recognition cannot start for this text.
    bool prepare(const QString &modelFolder);
    QString errorString() const { return m_recitation.errorString(); }

    void start();
    void feed(std::span<const qint16> samples);
    // Brings the words heard and the line up to date; a few times a second is enough.
    void update();

    QStringList heardWords() const { return m_heard; }
    // The text's own line the voice is at; -1 before the first word is heard.
    int currentLine() const { return m_currentLine; }
    bool isFinished() const;
    double seconds() const;

    // Ends the recitation. Empty with *error when no speech was heard at all.
    std::optional<RecitationResult> finish(QString *error);
    const TextWords &textWords() const { return m_recitation.textWords(); }

private:
    AloudRecitation m_recitation;
    int m_lastLine = 0;
    QStringList m_heard;
    int m_currentLine = -1;
};
