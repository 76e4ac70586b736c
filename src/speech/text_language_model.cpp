/*
 * Turns the lines of a text into word-pair probabilities and prints them as an ARPA model. The
 * constructor does all the counting: it gathers the distinct words, adds up weights for each pair,
 * then scales them to probabilities. After that the object is only read, by bigrams() and by
 * toArpa(), which prints what bigrams() lists.
 */
#include "speech/text_language_model.h"

#include <QSet>

#include <cmath>

namespace {

// ARPA stores base-10 logarithms: 0.02 becomes -1.6990. The probability must be above zero.
QByteArray logText(double probability)
{
    return QByteArray::number(std::log10(probability), 'f', 4);
}

} // namespace

TextLanguageModel::TextLanguageModel(const QList<QStringList> &lines)
    : TextLanguageModel(lines, Weights())
{}

TextLanguageModel::TextLanguageModel(const QList<QStringList> &lines, const Weights &weights)
    : m_weights(weights)
{
    // Empty lines are dropped first, since front() and back() below need at least one word.
    QList<QStringList> spoken;
    for (const QStringList &line : lines) {
        if (!line.isEmpty())
            spoken.append(line);
    }
    if (spoken.isEmpty())
        return;

    QSet<QString> textSet;
    for (const QStringList &line : spoken) {
        for (const QString &word : line)
            textSet.insert(word);
    }
    m_textWords = QStringList(textSet.cbegin(), textSet.cend());
    m_textWords.sort();

    // Back-off lands on any word of the text (or the end) alike.
    for (const QString &word : std::as_const(m_textWords))
        m_unigrams.insert(word, 1.0 / double(m_textWords.size() + 1));
    m_unigrams.insert(sentenceEnd, 1.0 / double(m_textWords.size() + 1));

    // With the default 0.3 and four lines, each line start gets 0.075.
    const double jumpEach = m_weights.lineJump / spoken.size();
    const auto addLineStarts = [&](const QString &from) {
        for (const QStringList &line : std::as_const(spoken))
            addSuccessor(from, line.front(), jumpEach);
    };
    addSuccessor(sentenceStart, spoken.front().front(), 1.0);
    addLineStarts(sentenceStart);
    for (qsizetype l = 0; l < spoken.size(); ++l) {
        const QStringList &line = spoken.at(l);
        for (qsizetype w = 0; w + 1 < line.size(); ++w)
            addSuccessor(line.at(w), line.at(w + 1), 1.0);
        const QString &last = line.back();
        addSuccessor(last, l + 1 < spoken.size() ? spoken.at(l + 1).front() : sentenceEnd, 1.0);
        addSuccessor(last, sentenceEnd, m_weights.lineEnd);
        addLineStarts(last);
    }

    // What a history does not lead to explicitly comes through the back-off.
    for (auto &successors : m_successors) {
        // For the single line "a b" with default weights, b leads to the end with 1.0 + 0.3 and to
        // a with 0.3. The total is 1.6, so they become 0.79625 and 0.18375, together 0.98; the
        // other 0.02 is the back-off.
        double total = 0;
        for (const double weight : std::as_const(successors))
            total += weight;
        for (double &weight : successors)
            weight = weight / total * (1.0 - m_weights.backoff);
    }
}

void TextLanguageModel::addSuccessor(const QString &from, const QString &to, double weight)
{
    // A missing entry starts at 0, so a pair that occurs twice in the text weighs twice as much.
    m_successors[from][to] += weight;
}

QList<TextLanguageModel::Bigram> TextLanguageModel::bigrams() const
{
    QList<Bigram> result;
    for (auto from = m_successors.cbegin(); from != m_successors.cend(); ++from) {
        for (auto to = from->cbegin(); to != from->cend(); ++to)
            result.append({from.key(), to.key(), to.value()});
    }
    return result;
}

QByteArray TextLanguageModel::toArpa() const
{
    qsizetype bigramCount = 0;
    for (const auto &successors : m_successors)
        bigramCount += successors.size();

    const QByteArray backoff = logText(m_weights.backoff);
    QByteArray arpa;
    // The extra one is the start marker, which is written separately and is not in m_unigrams.
    arpa += "\\data\\\nngram 1=" + QByteArray::number(m_unigrams.size() + 1) +
            "\nngram 2=" + QByteArray::number(bigramCount) + "\n\n\\1-grams:\n";
    // -99 is the ARPA custom for a probability of zero: the start marker is a history, never a
    // word to predict.
    arpa += "-99.0000 " + sentenceStart.toUtf8() + ' ' + backoff + '\n';
    for (auto it = m_unigrams.cbegin(); it != m_unigrams.cend(); ++it) {
        arpa += logText(it.value()) + ' ' + it.key().toUtf8();
        // Only an entry that serves as a history needs a back-off weight.
        if (m_successors.contains(it.key()))
            arpa += ' ' + backoff;
        arpa += '\n';
    }
    arpa += "\n\\2-grams:\n";
    for (const Bigram &bigram : bigrams())
        arpa += logText(bigram.probability) + ' ' + bigram.from.toUtf8() + ' ' +
                bigram.to.toUtf8() + '\n';
    arpa += "\n\\end\\\n";
    return arpa;
}
