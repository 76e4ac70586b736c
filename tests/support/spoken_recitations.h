#pragma once

// Recitations spoken by espeak-ng at test time: whole, with one line left out, and with one word
// replaced, in two voices at two speeds. Shared by the recognition tests and benchmark.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace SpokenRecitations {

struct Poem
{
    QString title;
    QString text;
    // Index of a word of the text (counting from 0 over the whole text) and the word said instead.
    std::vector<std::pair<int, QString>> replacements;
    int leftOutLine = 0;
};

inline const std::vector<Poem> &poems()
{
    static const std::vector<Poem> list = {
        {QStringLiteral("woods"),
         QStringLiteral("Whose woods these are I think I know.\n"
                        "His house is in the village though;\n"
                        "He will not see me stopping here\n"
                        "To watch his woods fill up with snow.\n"
                        "My little horse must think it queer\n"
                        "To stop without a farmhouse near\n"
                        "Between the woods and frozen lake\n"
                        "The darkest evening of the year."),
         {{9, QStringLiteral("garden")},
          {29, QStringLiteral("rain")},
          {47, QStringLiteral("silent")}},
         2},
        {QStringLiteral("daffodils"),
         QStringLiteral("I wandered lonely as a cloud\n"
                        "That floats on high o'er vales and hills,\n"
                        "When all at once I saw a crowd,\n"
                        "A host, of golden daffodils;\n"
                        "Beside the lake, beneath the trees,\n"
                        "Fluttering and dancing in the breeze."),
         {{5, QStringLiteral("bird")},
          {25, QStringLiteral("yellow")},
          {30, QStringLiteral("river")}},
         1},
        {QStringLiteral("sonnet"),
         QStringLiteral("Shall I compare thee to a summer's day?\n"
                        "Thou art more lovely and more temperate:\n"
                        "Rough winds do shake the darling buds of May,\n"
                        "And summer's lease hath all too short a date;\n"
                        "Sometime too hot the eye of heaven shines,\n"
                        "And often is his gold complexion dimm'd."),
         {{14, QStringLiteral("cold")},
          {27, QStringLiteral("winter's")},
          {38, QStringLiteral("morning")}},
         3},
    };
    return list;
}

struct Voice
{
    QString name;
    int wordsPerMinute;
};

inline const std::vector<Voice> &voices()
{
    static const std::vector<Voice> list = {
        {QStringLiteral("en-us"), 140},
        {QStringLiteral("en-us"), 190},
        {QStringLiteral("en-us+f3"), 140},
        {QStringLiteral("en-us+f3"), 190},
    };
    return list;
}

inline QString voiceLabel(const Voice &voice)
{
    return voice.name + QStringLiteral(" at ") + QString::number(voice.wordsPerMinute) +
           QStringLiteral(" wpm");
}

// Writes `text` spoken by espeak-ng to a WAV file; false when espeak-ng is missing or fails.
inline bool speak(const QString &text, const Voice &voice, const QString &wavPath)
{
    QProcess process;
    process.start(QStringLiteral("espeak-ng"),
                  {QStringLiteral("-v"), voice.name, QStringLiteral("-s"),
                   QString::number(voice.wordsPerMinute), QStringLiteral("-w"), wavPath, text});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

inline QString withoutLine(const QString &text, int line)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeAt(line);
    return lines.join(QLatin1Char('\n'));
}

// The text with its word number `index` (counting words separated by spaces) replaced.
inline QString withReplacement(const QString &text, int index, const QString &word)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    int count = 0;
    for (QString &line : lines) {
        QStringList words = line.split(QLatin1Char(' '));
        for (QString &w : words) {
            if (count++ == index) {
                // Keep the punctuation that follows the word.
                qsizetype end = w.size();
                while (end > 0 && !w.at(end - 1).isLetter())
                    --end;
                w = word + w.mid(end);
            }
        }
        line = words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace SpokenRecitations
