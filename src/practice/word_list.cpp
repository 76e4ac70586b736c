#include "practice/word_list.h"

#include "practice/string_manager.h"

#include <QSemaphore>
#include <QStringView>
#include <QThread>
#include <QThreadPool>

#include <array>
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
// outlive the build. Cheaper than a general hash for the many short keys of a text.
class TokenNumbers
{
public:
    // The token's number, and whether it is new.
    std::pair<int, bool> find(QStringView token)
    {
        if (2 * (m_count + 1) > qsizetype(m_slots.size()))
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash(token) & mask;; at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (slot.id < 0) {
                slot = Slot{token.data(), token.size(), int(m_count++)};
                return {slot.id, true};
            }
            if (slot.size == token.size() &&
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
    };

    static std::size_t hash(QStringView token)
    {
        std::size_t h = 14695981039346656037ull; // FNV-1a
        for (QChar c : token)
            h = (h ^ c.unicode()) * 1099511628211ull;
        return h ^ (h >> 29);
    }

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.id < 0)
                continue;
            std::size_t at = hash(QStringView(slot.data, slot.size)) & mask;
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
    // numbers of its own; the joined list renumbers them, first occurrences in order.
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

    WordList list;
    qsizetype entries = 0;
    for (const WordList &part : parts)
        entries += part.m_tokenIds.size();
    list.m_tokenIds.reserve(entries);
    list.m_lineTokenCounts.reserve(count);
    TokenNumbers numbers;
    std::vector<int> renumbered;
    for (const WordList &part : parts) {
        renumbered.resize(std::size_t(part.m_distinctTokens.size()));
        for (qsizetype d = 0; d < part.m_distinctTokens.size(); ++d) {
            const QString &token = part.m_distinctTokens.at(d);
            const auto [id, isNew] = numbers.find(token);
            if (isNew)
                list.m_distinctTokens.append(token);
            renumbered[std::size_t(d)] = id;
        }
        for (int id : part.m_tokenIds)
            list.m_tokenIds.append(id < 0 ? id : renumbered[std::size_t(id)]);
        list.m_lineTokenCounts.append(part.m_lineTokenCounts);
    }
    return list;
}

WordList WordList::buildRange(const QStringList &displayLines, qsizetype first, qsizetype last)
{
    WordList list;
    const qsizetype count = displayLines.size();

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
        if (i < count - 1)
            list.m_tokenIds.append(-1); // the line-break marker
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
