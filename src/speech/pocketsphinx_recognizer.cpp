#include "speech/pocketsphinx_recognizer.h"

#include "speech/pronunciation_dictionary.h"
#include "speech/recognition_model.h"
#include "speech/speech_libraries.h"
#include "speech/text_language_model.h"

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <err.h>
#include <pocketsphinx.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The decoder's frames per second (its default frame rate).
constexpr int framesPerSecond = 100;
// The language model counts for more than the decoder's default (6.5): it knows the text, and
// on spoken recitations this caught more changed words without losing right ones.
constexpr const char *languageWeight = "8";
// An utterance is cut at the first pause after this long, so that the decoder's memory stays
// bounded; cutting at every pause would lose the text's context at each line.
constexpr qint64 longUtteranceSamples = qint64(Recognizer::sampleRate) * 20;
// Without any pause, it is cut here.
constexpr qint64 maximumUtteranceSamples = qint64(Recognizer::sampleRate) * 60;

bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.flush() && file.commit();
}

bool isFiller(const QString &word)
{
    return word.startsWith(u'<') || word.startsWith(u'[') || word.startsWith(u'+');
}

} // namespace

std::unique_ptr<PocketsphinxRecognizer>
PocketsphinxRecognizer::create(const RecognitionModel &model,
                               const PronunciationDictionary &dictionary,
                               const TextLanguageModel &languageModel, QString *error)
{
    if (const char *problem = SpeechLibraries::loadProblem(SpeechLibraries::Library::Recognition)) {
        *error = QObject::tr("The speech recogniser cannot be loaded (%1).")
                     .arg(QString::fromLocal8Bit(problem));
        return nullptr;
    }
    if (!model.isValid()) {
        *error = model.errorString();
        return nullptr;
    }
    if (languageModel.isEmpty()) {
        *error = QObject::tr("The text has no word that can be recognised.");
        return nullptr;
    }
    // The decoder reads its models from files; they are only needed while it starts.
    QTemporaryDir folder;
    const QString lmPath = folder.filePath(u"text.lm"_s);
    const QString dictPath = folder.filePath(u"text.dict"_s);
    if (!folder.isValid() || !writeFile(lmPath, languageModel.toArpa()) ||
        !writeFile(dictPath, dictionary.toText())) {
        *error = QObject::tr("The speech models cannot be written to a temporary folder.");
        return nullptr;
    }

    // The decoder's log is one stream for the whole process, and a decoder given a log file
    // closes the one before while others may still write to it: logging is switched off once,
    // for every decoder, and none is given a file.
    static std::once_flag logOff;
    std::call_once(logOff, [] { err_set_logfp(nullptr); });
    const QByteArray hmm = QFile::encodeName(model.acousticModelFolder());
    const QByteArray lm = QFile::encodeName(lmPath);
    const QByteArray dict = QFile::encodeName(dictPath);
    // Live mean normalisation, so that words come while the sound is still coming.
    cmd_ln_t *config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(),
                    "-dict", dict.constData(), "-cmn", "live", "-lw", languageWeight, nullptr);
    if (!config) {
        *error = QObject::tr("The speech recogniser does not accept its settings.");
        return nullptr;
    }
    ps_decoder_t *decoder = ps_init(config);
    cmd_ln_free_r(config);
    if (!decoder) {
        *error = QObject::tr("The speech model in \"%1\" cannot be loaded.")
                     .arg(model.acousticModelFolder());
        return nullptr;
    }
    return std::unique_ptr<PocketsphinxRecognizer>(new PocketsphinxRecognizer(decoder));
}

PocketsphinxRecognizer::PocketsphinxRecognizer(ps_decoder_s *decoder)
    : m_decoder(decoder)
{}

PocketsphinxRecognizer::~PocketsphinxRecognizer()
{
    if (m_inUtterance)
        ps_end_utt(m_decoder);
    ps_free(m_decoder);
}

void PocketsphinxRecognizer::start()
{
    if (m_inUtterance)
        ps_end_utt(m_decoder);
    m_inUtterance = false;
    m_final.clear();
    m_samplesFed = 0;
    m_lastWordEnd = 0;
    beginUtterance();
}

void PocketsphinxRecognizer::beginUtterance()
{
    m_inUtterance = ps_start_utt(m_decoder) == 0;
    m_utteranceStart = m_samplesFed;
    m_inSpeech = false;
}

void PocketsphinxRecognizer::endUtterance()
{
    if (!m_inUtterance)
        return;
    ps_end_utt(m_decoder);
    m_inUtterance = false;
    m_final += utteranceWords();
}

void PocketsphinxRecognizer::feed(std::span<const qint16> samples)
{
    if (!m_inUtterance)
        beginUtterance();
    if (!m_inUtterance || samples.empty())
        return;
    ps_process_raw(m_decoder, samples.data(), samples.size(), FALSE, FALSE);
    m_samplesFed += qint64(samples.size());
    const bool inSpeech = ps_get_in_speech(m_decoder) != 0;
    const qint64 length = m_samplesFed - m_utteranceStart;
    if ((m_inSpeech && !inSpeech && length > longUtteranceSamples) ||
        length > maximumUtteranceSamples) {
        endUtterance();
        beginUtterance();
    } else {
        m_inSpeech = inSpeech;
    }
}

QList<RecognizedWord> PocketsphinxRecognizer::utteranceWords() const
{
    QList<RecognizedWord> words;
    const double offset = double(m_utteranceStart) / sampleRate;
    for (ps_seg_t *seg = ps_seg_iter(m_decoder); seg; seg = ps_seg_next(seg)) {
        QString word = QString::fromUtf8(ps_seg_word(seg));
        if (isFiller(word))
            continue;
        const qsizetype paren = word.indexOf(u'(');
        if (paren > 0)
            word.truncate(paren);
        int startFrame = 0;
        int endFrame = 0;
        ps_seg_frames(seg, &startFrame, &endFrame);
        words.append({word, offset + double(startFrame) / framesPerSecond,
                      offset + double(endFrame + 1) / framesPerSecond});
    }
    return words;
}

QList<RecognizedWord> PocketsphinxRecognizer::partialWords()
{
    QList<RecognizedWord> words = m_final;
    if (m_inUtterance)
        words += utteranceWords();
    if (!words.isEmpty())
        m_lastWordEnd = qint64(words.back().endSeconds * sampleRate);
    return words;
}

QList<RecognizedWord> PocketsphinxRecognizer::finish()
{
    endUtterance();
    return m_final;
}

double PocketsphinxRecognizer::fedSeconds() const
{
    return double(m_samplesFed) / sampleRate;
}

double PocketsphinxRecognizer::silenceSeconds() const
{
    return double(m_samplesFed - m_lastWordEnd) / sampleRate;
}
