/*
 * Builds a recogniser for one text and runs recordings through it. Preparing goes from the model
 * folder to the pronunciations, then to a language model of the pronounceable words, and last to
 * the decoder; each stage needs the one before, and a failure ends it with a message. Recognising
 * a file needs a successful prepare() first, because it uses the decoder without checking for it.
 */
#include "speech/text_recognizer.h"

#include "speech/espeak_phonemizer.h"
#include "speech/pocketsphinx_recognizer.h"
#include "speech/recognition_model.h"
#include "speech/sound_file_reader.h"
#include "speech/text_language_model.h"

#include <QObject>
#include <QSet>

#include <vector>

// Defined here because the header only declares Recognizer, and the unique_ptr needs the complete
// type to delete it.
TextRecognizer::TextRecognizer() = default;
TextRecognizer::~TextRecognizer() = default;

bool TextRecognizer::prepare(const QList<QStringList> &lines, const QString &modelFolder)
{
    // The old decoder goes first, so a failed prepare() leaves recognizer() null.
    m_recognizer.reset();
    m_error.clear();
    const RecognitionModel model(modelFolder);
    if (!model.isValid()) {
        m_error = model.errorString();
        return false;
    }
    QStringList words;
    for (const QStringList &line : lines)
        words += line;
    words.removeDuplicates();
    if (words.isEmpty()) {
        m_error = QObject::tr("The text has no words to recite.");
        return false;
    }
    const EspeakPhonemizer phonemizer;
    if (!m_dictionary.load(model.dictionaryPath(), words,
                           [&](const QString &word, const QSet<QString> &phones) {
                               return phonemizer.phones(word, phones);
                           })) {
        m_error = QObject::tr("The pronunciation dictionary \"%1\" cannot be read: %2")
                      .arg(model.dictionaryPath(), m_dictionary.errorString());
        return false;
    }

    // Unpronounceable words are left out of the model; the words around them still follow on.
    const QStringList unchecked = m_dictionary.uncheckedWords();
    // If b is unchecked, "a b c" becomes "a c" and a leads straight to c. A line that loses all
    // its words stays as an empty one, which the language model skips.
    QList<QStringList> spoken;
    for (const QStringList &line : lines) {
        QStringList kept;
        for (const QString &word : line) {
            if (!unchecked.contains(word))
                kept.append(word);
        }
        spoken.append(kept);
    }
    const TextLanguageModel languageModel(spoken);
    if (languageModel.isEmpty()) {
        m_error = QObject::tr("No word of the text can be pronounced by the speech model, so "
                              "the recitation cannot be checked.");
        return false;
    }
    m_recognizer = PocketsphinxRecognizer::create(model, m_dictionary, languageModel, &m_error);
    return m_recognizer != nullptr;
}

QList<RecognizedWord> TextRecognizer::recognizeFile(SoundFileReader &reader,
                                                    const std::function<void(double)> &progress,
                                                    const std::atomic_bool *cancel)
{
    m_recognizer->start();
    std::vector<qint16> samples;
    bool more = true;
    // Cancelling is looked at between blocks, so a block already begun is still fed.
    while (more && !(cancel && cancel->load())) {
        samples.clear();
        // The block is fed even when read() says that nothing follows it.
        more = reader.read(samples);
        m_recognizer->feed(samples);
        if (progress)
            progress(reader.progress());
    }
    // Reached after a cancel too, which is how the words so far are returned.
    return m_recognizer->finish();
}
