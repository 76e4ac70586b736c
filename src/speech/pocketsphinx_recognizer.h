#pragma once

#include "speech/recognizer.h"

#include <QString>
#include <QStringList>

#include <memory>

class PronunciationDictionary;
class RecognitionModel;
class TextLanguageModel;
struct ps_decoder_s;

// The recogniser on pocketsphinx, restricted to one text by its language model and dictionary.
// The sound is cut into utterances at pauses, so that a long recitation keeps the decoder's
// memory bounded and each pause lets it start afresh at any line.
class PocketsphinxRecognizer final : public Recognizer
{
public:
    // Null with *error set when the decoder cannot be made from these.
    static std::unique_ptr<PocketsphinxRecognizer> create(const RecognitionModel &model,
                                                          const PronunciationDictionary &dictionary,
                                                          const TextLanguageModel &languageModel,
                                                          QString *error);
    ~PocketsphinxRecognizer() override;
    Q_DISABLE_COPY_MOVE(PocketsphinxRecognizer)

    void start() override;
    void feed(std::span<const qint16> samples) override;
    QList<RecognizedWord> partialWords() override;
    QList<RecognizedWord> finish() override;
    double fedSeconds() const override;
    double silenceSeconds() const override;

private:
    explicit PocketsphinxRecognizer(ps_decoder_s *decoder);
    void beginUtterance();
    void endUtterance();
    QList<RecognizedWord> utteranceWords() const;

    ps_decoder_s *m_decoder = nullptr;
    QList<RecognizedWord> m_final;
    qint64 m_samplesFed = 0;
    qint64 m_utteranceStart = 0;
    qint64 m_lastWordEnd = 0;
    bool m_inUtterance = false;
    bool m_inSpeech = false;
};
