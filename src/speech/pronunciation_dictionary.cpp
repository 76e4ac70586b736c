/*
 * Reads a pronunciation dictionary file once and keeps the entries of the requested words, while
 * collecting the phones of the whole file. Words that got no entry then go to the fallback, which
 * sees that full phone set, and end up either guessed or unchecked. The kept entries can be
 * written back in the file's own form.
 */
#include "speech/pronunciation_dictionary.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The large model dictionaries are a few megabytes; anything far beyond is not one.
constexpr qint64 maximumDictionaryBytes = 256 * 1024 * 1024;

// "word(2)" is the second pronunciation of "word".
QByteArrayView headWord(QByteArrayView token)
{
    // The parenthesis must come after at least one character, so a token that begins with "(" is
    // kept whole. In "word(2)" it is found at 4, and the first 4 bytes are returned.
    const qsizetype paren = token.indexOf('(');
    if (paren > 0 && token.endsWith(')'))
        return token.first(paren);
    return token;
}

} // namespace

bool PronunciationDictionary::load(const QString &path, const QStringList &words,
                                   const Fallback &fallback)
{
    // Cleared before the file is touched, so a load that fails leaves no entries of an earlier one
    // behind.
    m_entries.clear();
    m_unchecked.clear();
    m_guessed.clear();
    m_phones.clear();
    m_error.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    if (file.size() > maximumDictionaryBytes) {
        m_error = QObject::tr("The pronunciation dictionary is too large.");
        return false;
    }
    const QByteArray content = file.readAll();
    if (content.isEmpty()) {
        m_error = QObject::tr("The pronunciation dictionary is empty.");
        return false;
    }

    QSet<QByteArray> wanted;
    for (const QString &word : words)
        wanted.insert(word.toUtf8());

    // These are views into content, which must stay alive and unchanged until they are copied into
    // m_phones below.
    QSet<QByteArrayView> phones;
    const QByteArrayView all(content);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView line = all.sliced(start, end - start).trimmed();
        start = end + 1;
        qsizetype space = 0;
        while (space < line.size() && line.at(space) != ' ' && line.at(space) != '\t')
            ++space;
        // Skips empty lines and words that have no phones after them.
        if (space == 0 || space == line.size())
            continue;
        const QByteArrayView pronunciation = line.sliced(space + 1).trimmed();
        for (qsizetype p = 0; p < pronunciation.size();) {
            qsizetype q = p;
            while (q < pronunciation.size() && pronunciation.at(q) != ' ' &&
                   pronunciation.at(q) != '\t')
                ++q;
            if (q > p)
                phones.insert(pronunciation.sliced(p, q - p));
            p = q + 1;
        }
        const QByteArrayView word = headWord(line.first(space));
        // Second pronunciations share the key of their head word, so they are appended in file
        // order.
        if (wanted.contains(word.toByteArray()))
            m_entries[QString::fromUtf8(word)].append(QString::fromUtf8(pronunciation));
    }
    for (const QByteArrayView phone : std::as_const(phones))
        m_phones.insert(QString::fromUtf8(phone));

    for (const QString &word : words) {
        // A word listed twice in the text is handled once: its first pass has put it in one of
        // these two.
        if (m_entries.contains(word) || m_unchecked.contains(word))
            continue;
        const QStringList guessed = fallback ? fallback(word, m_phones) : QStringList();
        if (guessed.isEmpty()) {
            m_unchecked.append(word);
        } else {
            m_entries[word].append(guessed.join(u' '));
            m_guessed.append(word);
        }
    }
    return true;
}

QByteArray PronunciationDictionary::toText() const
{
    QByteArray text;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        for (qsizetype i = 0; i < it->size(); ++i) {
            text += it.key().toUtf8();
            // Numbered by position, not by the file's own numbers: the first goes out bare, the
            // second as "word(2)".
            if (i > 0)
                text += '(' + QByteArray::number(i + 1) + ')';
            text += ' ' + it->at(i).toUtf8() + '\n';
        }
    }
    return text;
}
