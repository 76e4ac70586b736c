/*
 * Checks a recitation spoken aloud against a range of lines of a text. prepare() comes first and
 * gives the recognizer the words of those lines in their spoken form; the words it then hears are
 * joined into a text and compared by the same checker that compares texts. Words the recognizer
 * reports as uncheckable are passed to the checker by index.
 */
#include "recite/aloud_recitation.h"

#include "recite/recitation_checker.h"
#include "speech/recognizer.h"
#include "speech/sound_file_reader.h"
#include "speech/spoken_words.h"

#include <QObject>

#include <chrono>
#include <cmath>

// The part is computed from m_text, which therefore has to be initialised first.
AloudRecitation::AloudRecitation(const QString &text, int firstLine, int lastLine)
    : m_text(TextWords::fromText(text))
    , m_part(m_text.part(firstLine, lastLine))
{}

QList<QStringList> AloudRecitation::spokenLines() const
{
    QList<QStringList> lines;
    int line = -1;
    for (qsizetype i = m_part.firstWord; i < m_part.endWord; ++i) {
        const TextWord &word = m_text.at(i);
        // A list begins only with a word, so a line without words adds no empty list.
        if (word.line != line || lines.isEmpty()) {
            lines.append(QStringList());
            line = word.line;
        }
        lines.back().append(SpokenWords::spokenForm(word.core));
    }
    return lines;
}

bool AloudRecitation::prepare(const QString &modelFolder)
{
    return m_recognizer.prepare(spokenLines(), modelFolder);
}

QList<qsizetype> AloudRecitation::uncheckedWords() const
{
    const QStringList unchecked = m_recognizer.uncheckedWords();
    QList<qsizetype> indices;
    for (qsizetype i = m_part.firstWord; i < m_part.endWord; ++i) {
        // Compared in spoken form, as that is what the recognizer was given. A word that occurs
        // several times yields all its indices, counted from the start of the whole text.
        if (unchecked.contains(SpokenWords::spokenForm(m_text.at(i).core)))
            indices.append(i);
    }
    return indices;
}

RecitationResult AloudRecitation::check(const QList<RecognizedWord> &heard) const
{
    QStringList said;
    for (const RecognizedWord &word : heard)
        said.append(word.text);
    CheckOptions options;
    options.firstLine = m_part.firstLine;
    options.lastLine = m_part.lastLine;
    options.uncheckedWords = uncheckedWords();
    RecitationResult result =
        RecitationChecker::check(m_text, TextWords::fromText(said.join(u' ')), options);
    result.style = ReciteStyle::Aloud;
    return result;
}

std::optional<RecitationResult>
AloudRecitation::checkRecording(const QString &path, QString *error,
                                const std::function<void(double)> &progress,
                                const std::atomic_bool *cancel)
{
    error->clear();
    SoundFileReader reader;
    if (!reader.open(path)) {
        *error = reader.errorString();
        return std::nullopt;
    }
    const QList<RecognizedWord> heard = m_recognizer.recognizeFile(reader, progress, cancel);
    // Tested before the other outcomes, so a cancelled run is not reported as silence. The caller
    // can tell it by the empty error.
    if (cancel && cancel->load())
        return std::nullopt;
    // Reading can also fail midway; the words heard up to then are dropped.
    if (!reader.errorString().isEmpty()) {
        *error = reader.errorString();
        return std::nullopt;
    }
    if (heard.isEmpty()) {
        *error = silenceMessage();
        return std::nullopt;
    }
    RecitationResult result = check(heard);
    // The length of the sound fed to the recognizer, not the time the check took: 12.3456 seconds
    // become 12,346 ms.
    result.timeTaken =
        std::chrono::milliseconds(std::lround(m_recognizer.recognizer()->fedSeconds() * 1000));
    return result;
}

bool AloudRecitation::heardNoneOfTheText(const RecitationResult &result)
{
    // Only words recited correctly count; a result with nothing but wrong words is still treated
    // as none heard.
    return result.count(WordOutcome::Right) == 0;
}

QString AloudRecitation::noneOfTheTextMessage()
{
    return QObject::tr("None of the text's words was heard: the sound may be noise, too quiet, "
                       "or another text.");
}

QString AloudRecitation::silenceMessage()
{
    return QObject::tr("No speech was heard (the sound is silent, too quiet or only noise), so "
                       "nothing was checked.");
}
