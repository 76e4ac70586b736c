#pragma once

#include "recite/recitation_result.h"
#include "recite/text_words.h"
#include "speech/recognized_word.h"
#include "speech/text_recognizer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// A recitation said aloud: the recogniser prepared for the recited part of a text, and the words
// it heard checked against the text as a typed recitation is. Words the recogniser cannot
// pronounce are left out of the check rather than counted wrong.
class AloudRecitation final
{
public:
    // The part is the text's own lines from first to last, both included.
    AloudRecitation(const QString &text, int firstLine, int lastLine);

    // False with errorString() when the model or the text does not allow recognition.
    bool prepare(const QString &modelFolder);
    QString errorString() const { return m_recognizer.errorString(); }

    TextRecognizer &recognizer() { return m_recognizer; }
    const TextRecognizer &recognizer() const { return m_recognizer; }
    const TextWords &textWords() const { return m_text; }
    // Indices of the part's words that cannot be checked.
    QList<qsizetype> uncheckedWords() const;

    // The words heard as the recited answer: the same aligner and result as a typed one.
    RecitationResult check(const QList<RecognizedWord> &heard) const;

    // Recognises a whole recording and checks it. Empty with *error when the file is not a
    // readable recording or no speech was heard in it (silence); `progress` and `cancel` as for
    // TextRecognizer::recognizeFile (a cancelled check is empty with an empty *error).
    std::optional<RecitationResult> checkRecording(const QString &path, QString *error,
                                                   const std::function<void(double)> &progress = {},
                                                   const std::atomic_bool *cancel = nullptr);

    // Words were heard but none of the text's: noise, or another text.
    static bool heardNoneOfTheText(const RecitationResult &result);
    static QString noneOfTheTextMessage();
    static QString silenceMessage();

private:
    // The part's lines as the recogniser spells their words.
    QList<QStringList> spokenLines() const;

    TextWords m_text;
    TextPart m_part;
    TextRecognizer m_recognizer;
};
