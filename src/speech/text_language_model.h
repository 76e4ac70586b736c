#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A language model made from the text to be recited, so that the recogniser only has to choose
// among the text's own words: each word leads to the word after it, the end of every line leads
// to the start of every line (a skipped or repeated line is still followed), and a small back-off
// lets any word of the text come anywhere (a stray or misplaced word). Written in ARPA form for
// the decoder.
class TextLanguageModel final
{
public:
    // Shares of probability; the defaults are those that measured best on spoken recitations.
    struct Weights
    {
        double lineJump = 0.3; // a line end to the start of any line, spread over all lines
        double lineEnd = 0.3;  // a recitation may pause (end an utterance) at any line end
        double backoff = 0.02; // any word after any word
    };

    struct Bigram
    {
        QString from;
        QString to;
        double probability = 0;
        bool operator==(const Bigram &) const = default;
    };

    static inline const QString sentenceStart = QStringLiteral("<s>");
    static inline const QString sentenceEnd = QStringLiteral("</s>");

    // lines: the text's lines as spoken words (see SpokenWords).
    explicit TextLanguageModel(const QList<QStringList> &lines);
    TextLanguageModel(const QList<QStringList> &lines, const Weights &weights);

    bool isEmpty() const { return m_textWords.isEmpty(); }
    // The text's distinct words, sorted.
    QStringList textWords() const { return m_textWords; }
    // Every bigram with its probability, sorted by its two words.
    QList<Bigram> bigrams() const;

    QByteArray toArpa() const;

private:
    void addSuccessor(const QString &from, const QString &to, double weight);

    Weights m_weights;
    QStringList m_textWords;
    QMap<QString, double> m_unigrams;
    // history -> successor -> weight (normalised once all are in)
    QMap<QString, QMap<QString, double>> m_successors;
};
