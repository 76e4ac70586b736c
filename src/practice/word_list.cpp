#include "practice/word_list.h"

#include "practice/string_manager.h"

#include <QSemaphore>
#include <QStringView>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace {

// The separator test by table: it runs for every character of every display line.
constexpr std::array<bool, 128> separatorTable = [] {
    std::array<bool, 128> table{};
    for (char16_t c = 0; c < 128; ++c)
        table[c] = StringManager::isSeparator(c);
    return table;
}();

inline bool isSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u < 128 && separatorTable[u];
}

// Tokens of one line in the word list's form: the first one carries the separators that begin
// the line. Each token starts at a word character that follows a separator or the line start.
template<typename Visit> void forEachToken(QStringView line, Visit visit)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && isSeparator(line[i]))
        ++i;
    qsizetype start = 0; // the leading separators belong to the first token
    while (i < n) {
        while (i < n && !isSeparator(line[i]))
            ++i;
        while (i < n && isSeparator(line[i]))
            ++i;
        visit(start, i);
        start = i;
    }
}

// Numbers the distinct tokens: an open-addressing table of views into the display lines, which
// outlive the build. Cheaper than a general hash for the many short keys of a text. Each slot
// keeps its key's hash, so that growing reads no token again and a probe compares characters
// only where the hashes agree.
class TokenNumbers
{
public:
    TokenNumbers() = default;
    // Room for this many tokens without growing.
    explicit TokenNumbers(qsizetype expected)
        : m_slots(std::bit_ceil(std::size_t(2 * expected + 2)))
    {}

    // The token's number, and whether it is new.
    std::pair<int, bool> find(QStringView token)
    {
        if (2 * (m_count + 1) > qsizetype(m_slots.size()))
            grow();
        const std::size_t mask = m_slots.size() - 1;
        const quint32 h = hash(token);
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (slot.id < 0) {
                slot = Slot{token.data(), token.size(), int(m_count++), h};
                return {slot.id, true};
            }
            if (slot.hash == h && slot.size == token.size() &&
                std::memcmp(slot.data, token.data(), std::size_t(token.size()) * sizeof(QChar)) ==
                    0)
                return {slot.id, false};
        }
    }

private:
    struct Slot
    {
        const QChar *data = nullptr;
        qsizetype size = 0;
        int id = -1;
        quint32 hash = 0;
    };

    static quint32 hash(QStringView token)
    {
        std::size_t h = 14695981039346656037ull; // FNV-1a
        for (QChar c : token)
            h = (h ^ c.unicode()) * 1099511628211ull;
        return quint32(h ^ (h >> 29));
    }

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.id < 0)
                continue;
            std::size_t at = slot.hash & mask;
            while (m_slots[at].id >= 0)
                at = (at + 1) & mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};

} // namespace

WordList WordList::build(const QStringList &displayLines)
{
    const qsizetype count = displayLines.size();
    const int pieces =
        count < minimumParallelLines ? 1 : qBound(1, QThread::idealThreadCount(), maximumPieces);
    if (pieces == 1)
        return buildRange(displayLines, 0, count);

    // A long text is cut into runs of lines numbered on the program's threads, each with
    // numbers of its own, and joined.
    std::vector<WordList> parts(static_cast<std::size_t>(pieces));
    QSemaphore done;
    QThreadPool *pool = QThreadPool::globalInstance();
    for (int p = 1; p < pieces; ++p) {
        pool->start([&, p] {
            parts[std::size_t(p)] =
                buildRange(displayLines, count * p / pieces, count * (p + 1) / pieces);
            done.release();
        });
    }
    parts.front() = buildRange(displayLines, 0, count / pieces);
    done.acquire(pieces - 1);
    return join(parts);
}

WordList WordList::join(const std::vector<WordList> &parts)
{
    WordList list;
    qsizetype entries = 0;
    qsizetype lines = 0;
    qsizetype distinct = 0;
    for (const WordList &part : parts) {
        entries += part.m_tokenIds.size() + 1;
        lines += part.lineCount();
        distinct += part.m_distinctTokens.size();
    }
    list.m_tokenIds.resize(entries);
    list.m_lineTokenCounts.reserve(lines);
    // Numbered anew in order, so that each distinct token keeps the number of its first
    // occurrence in the whole list.
    TokenNumbers numbers(distinct);
    std::vector<int> renumbered;
    int *ids = list.m_tokenIds.data();
    for (const WordList &part : parts) {
        if (part.lineCount() == 0)
            continue;
        if (!list.m_lineTokenCounts.isEmpty())
            *ids++ = -1; // the line-break marker between the parts
        renumbered.resize(std::size_t(part.m_distinctTokens.size()));
        for (qsizetype d = 0; d < part.m_distinctTokens.size(); ++d) {
            const QString &token = part.m_distinctTokens.at(d);
            const auto [id, isNew] = numbers.find(token);
            if (isNew)
                list.m_distinctTokens.append(token);
            renumbered[std::size_t(d)] = id;
        }
        for (int id : part.m_tokenIds)
            *ids++ = id < 0 ? id : renumbered[std::size_t(id)];
        list.m_lineTokenCounts.append(part.m_lineTokenCounts);
    }
    list.m_tokenIds.resize(ids - list.m_tokenIds.data());
    return list;
}

WordList WordList::buildRange(const QStringList &displayLines, qsizetype first, qsizetype last)
{
    WordList list;

    // One number per entry: growing that list as it goes costs less than a counting pass.
    list.m_tokenIds.reserve(last - first);
    list.m_lineTokenCounts.reserve(last - first);

    TokenNumbers numbers;
    for (qsizetype i = first; i < last; ++i) {
        const QString &line = displayLines.at(i);
        int tokens = 0;
        forEachToken(line, [&](qsizetype from, qsizetype to) {
            const QStringView token = QStringView(line).sliced(from, to - from);
            const auto [id, isNew] = numbers.find(token);
            if (isNew)
                list.m_distinctTokens.append(from == 0 && to == line.size() ? line
                                                                            : token.toString());
            list.m_tokenIds.append(id);
            ++tokens;
        });
        list.m_lineTokenCounts.append(tokens);
        if (i < last - 1)
            list.m_tokenIds.append(-1); // the line-break marker
    }
    return list;
}

bool WordList::breaksBetweenTokens(QStringView before, QStringView after)
{
    if (before.isEmpty() || after.isEmpty() || !isSeparator(before.back()) ||
        isSeparator(after.front()))
        return false;
    // A line of separators alone would give them to the next line's first token.
    return std::any_of(before.begin(), before.end(), [](QChar c) { return !isSeparator(c); });
}

std::optional<WordList> WordList::rewrapped(const WordList &laidOut,
                                            const QList<int> &lineTokenCounts)
{
    const qsizetype tokens = laidOut.size() - (laidOut.lineCount() - 1);
    qsizetype counted = 0;
    for (int count : lineTokenCounts)
        counted += count;
    if (laidOut.lineCount() == 0 || lineTokenCounts.isEmpty() || counted != tokens)
        return std::nullopt;
    WordList list;
    list.m_distinctTokens = laidOut.m_distinctTokens;
    list.m_lineTokenCounts = lineTokenCounts;
    list.m_tokenIds.resize(tokens + lineTokenCounts.size() - 1);
    const int *from = laidOut.m_tokenIds.constData();
    int *to = list.m_tokenIds.data();
    for (qsizetype line = 0; line < lineTokenCounts.size(); ++line) {
        if (line > 0)
            *to++ = -1;
        for (int j = lineTokenCounts.at(line); j > 0; --j) {
            while (*from < 0)
                ++from;
            *to++ = *from++;
        }
    }
    return list;
}

int WordList::tokenCount(QStringView line)
{
    int tokens = 0;
    forEachToken(line, [&tokens](qsizetype, qsizetype) { ++tokens; });
    return tokens;
}

const QStringList &WordList::entries() const
{
    if (!m_entries) {
        QStringList entries;
        entries.reserve(size());
        for (qsizetype k = 0; k < size(); ++k)
            entries.append(at(k));
        m_entries = std::move(entries);
    }
    return *m_entries;
}

void WordList::resizeMask(QList<bool> &mask, qsizetype length)
{
    mask.resize(length, false);
}
