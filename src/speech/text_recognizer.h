#pragma once

#include "speech/pronunciation_dictionary.h"
#include "speech/recognized_word.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class Recognizer;
class SoundFileReader;

// Everything a recitation of one text needs to be heard: the text's words, their pronunciations
// taken from the model's dictionary, the language model of the text, and the decoder made from
// them. Prepared once when the recitation starts.
class TextRecognizer final
{
public:
    TextRecognizer();
    ~TextRecognizer();
    Q_DISABLE_COPY_MOVE(TextRecognizer)

    // lines: the text's lines, each as its words in spoken form (SpokenWords). False with
    // errorString() when the model cannot be loaded or no word can be pronounced.
    bool prepare(const QList<QStringList> &lines, const QString &modelFolder);
    QString errorString() const { return m_error; }

    // The text's words that have no pronunciation and so cannot be checked.
    QStringList uncheckedWords() const { return m_dictionary.uncheckedWords(); }
    Recognizer *recognizer() const { return m_recognizer.get(); }

    // Feeds a whole recording through the recogniser. `progress` gets 0..1 now and then;
    // `cancel` set stops it early (then the result holds the words so far).
    QList<RecognizedWord> recognizeFile(SoundFileReader &reader,
                                        const std::function<void(double)> &progress = {},
                                        const std::atomic_bool *cancel = nullptr);

private:
    PronunciationDictionary m_dictionary;
    std::unique_ptr<Recognizer> m_recognizer;
    QString m_error;
};
