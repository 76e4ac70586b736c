#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The few pronunciations a recitation needs, taken from the acoustic model's large dictionary,
// so that the decoder starts fast and can only hear the text's words. A word the dictionary does
// not know gets its phones from a fallback (espeak-ng's phonemes in the model's phone set); a word
// neither knows is left out and cannot be checked.
class PronunciationDictionary final
{
public:
    // Phones for a word, empty when it has none; given the phones the model knows.
    using Fallback = std::function<QStringList(const QString &word, const QSet<QString> &phones)>;

    // Reads the entries of `words` from the dictionary file at `path` ("word PH ONES" lines,
    // "word(2)" for a second pronunciation). False with errorString() when it cannot be read.
    bool load(const QString &path, const QStringList &words, const Fallback &fallback = Fallback());

    QString errorString() const { return m_error; }
    // The words that have a pronunciation, and those that have none (not checked).
    QStringList knownWords() const { return m_entries.keys(); }
    QStringList uncheckedWords() const { return m_unchecked; }
    // Words whose phones came from the fallback.
    QStringList guessedWords() const { return m_guessed; }
    QStringList pronunciations(const QString &word) const { return m_entries.value(word); }
    QSet<QString> phoneSet() const { return m_phones; }

    // In the dictionary file's own form, for the decoder.
    QByteArray toText() const;

private:
    QMap<QString, QStringList> m_entries;
    QStringList m_unchecked;
    QStringList m_guessed;
    QSet<QString> m_phones;
    QString m_error;
};
