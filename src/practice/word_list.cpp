#include "practice/word_list.h"

#include "practice/string_manager.h"

#include <QScopeGuard>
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
    // Without a branch: the layout counts tokens over every character of a long text.
    return (u < 128) & separatorTable[u & 127];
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

    // The token's number, and whether it is new: the new ones are numbered in turn.
    std::pair<int, bool> find(QStringView token) { return find(token, hash(token), int(m_count)); }
    // The number stored for the token of this hash, or `number` stored for it when it is new.
    std::pair<int, bool> find(QStringView token, quint32 h, int number)
    {
        if (2 * (m_count + 1) > qsizetype(m_slots.size()))
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (slot.id < 0) {
                slot = Slot{token.data(), token.size(), number, h};
                ++m_count;
                return {slot.id, true};
            }
            if (slot.hash == h && slot.size == token.size() &&
                std::memcmp(slot.data, token.data(), std::size_t(token.size()) * sizeof(QChar)) ==
                    0)
                return {slot.id, false};
        }
    }

    static quint32 hash(QStringView token)
    {
        std::size_t h = 14695981039346656037ull; // FNV-1a
        for (QChar c : token)
            h = (h ^ c.unicode()) * 1099511628211ull;
        return quint32(h ^ (h >> 29));
    }

private:
    struct Slot
    {
        const QChar *data = nullptr;
        qsizetype size = 0;
        int id = -1;
        quint32 hash = 0;
    };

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

// Runs work(0) to work(count - 1), all but the first on the program's thread pool, and waits
// for them.
template<typename Work> void onPoolThreads(int count, const Work &work)
{
    QSemaphore done;
    const auto joined = qScopeGuard([&] { done.acquire(count - 1); });
    for (int i = 1; i < count; ++i) {
        QThreadPool::globalInstance()->start([&work, &done, i] {
            work(i);
            done.release();
        });
    }
    work(0);
}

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
    std::vector<std::vector<quint32>> hashes(parts.size());
    onPoolThreads(pieces, [&](int p) {
        parts[std::size_t(p)] = buildRange(displayLines, count * p / pieces,
                                           count * (p + 1) / pieces, &hashes[std::size_t(p)]);
    });
    return join(parts, hashes);
}

WordList WordList::join(std::vector<WordList> &parts,
                        const std::vector<std::vector<quint32>> &hashes)
{
    // The parts' distinct tokens in one row: the parts in order, each one's by its numbers, so
    // that a token's first place in the row is its first occurrence in the whole list.
    const std::size_t pieces = parts.size();
    std::vector<qsizetype> offsets(pieces + 1, 0);
    for (std::size_t p = 0; p < pieces; ++p)
        offsets[p + 1] = offsets[p] + parts[p].m_distinctTokens.size();
    const qsizetype all = offsets.back();

    // Each place's first place with the same token, looked up in shards by hash, a shard a
    // thread: one table of every token would be too large for a core's cache.
    std::vector<int> first(static_cast<std::size_t>(all), -1);
    const bool parallel = all >= minimumParallelTokens;
    const int shards = parallel ? int(pieces) : 1;
    onPoolThreads(shards, [&](int shard) {
        TokenNumbers numbers(all / shards / 2);
        for (std::size_t p = 0; p < pieces; ++p) {
            const QStringList &tokens = parts[p].m_distinctTokens;
            const std::vector<quint32> &h = hashes[p];
            for (qsizetype d = 0; d < tokens.size(); ++d) {
                if (int((quint64(h[std::size_t(d)]) * quint64(shards)) >> 32) != shard)
                    continue;
                const int place = int(offsets[p] + d);
                first[std::size_t(place)] =
                    numbers.find(tokens.at(d), h[std::size_t(d)], place).first;
            }
        }
    });

    // Numbered anew in order, so that each distinct token keeps the number of its first
    // occurrence in the whole list.
    WordList list;
    qsizetype distinct = 0;
    for (qsizetype place = 0; place < all; ++place)
        distinct += first[std::size_t(place)] == place ? 1 : 0;
    list.m_distinctTokens.resize(distinct);
    QString *distinctTokens = list.m_distinctTokens.data();
    std::vector<int> numbers(static_cast<std::size_t>(all));
    int next = 0;
    for (std::size_t p = 0; p < pieces; ++p) {
        QString *tokens = parts[p].m_distinctTokens.data() - offsets[p];
        for (qsizetype place = offsets[p]; place < offsets[p + 1]; ++place) {
            const int f = first[std::size_t(place)];
            if (f == place) {
                numbers[std::size_t(place)] = next;
                distinctTokens[next++] = std::move(tokens[place]);
            } else {
                numbers[std::size_t(place)] = numbers[std::size_t(f)];
            }
        }
    }

    // Each part's entries renumbered into its own stretch, behind a line-break marker between
    // two parts, and its lines' counts into theirs.
    std::vector<std::pair<qsizetype, qsizetype>> starts(pieces, {-1, 0});
    qsizetype entries = 0;
    qsizetype lines = 0;
    for (std::size_t p = 0; p < pieces; ++p) {
        if (parts[p].lineCount() == 0)
            continue;
        if (lines > 0)
            ++entries;
        starts[p] = {entries, lines};
        entries += parts[p].m_tokenIds.size();
        lines += parts[p].lineCount();
    }
    list.m_tokenIds.resize(entries);
    list.m_lineTokenCounts.resize(lines);
    int *ids = list.m_tokenIds.data();
    int *counts = list.m_lineTokenCounts.data();
    const auto renumber = [&](std::size_t p) {
        WordList &part = parts[p];
        const auto [start, line] = starts[p];
        if (start < 0)
            return;
        if (start > 0)
            ids[start - 1] = -1;
        const int *renumbered = numbers.data() + offsets[p];
        int *to = ids + start;
        for (int id : std::as_const(part.m_tokenIds))
            *to++ = id < 0 ? id : renumbered[id];
        std::copy(part.m_lineTokenCounts.cbegin(), part.m_lineTokenCounts.cend(), counts + line);
        // What is left of the part goes on its own thread.
        part = WordList();
    };
    if (parallel) {
        onPoolThreads(int(pieces), [&](int p) { renumber(std::size_t(p)); });
    } else {
        for (std::size_t p = 0; p < pieces; ++p)
            renumber(p);
    }
    return list;
}

WordList WordList::buildRange(const QStringList &displayLines, qsizetype first, qsizetype last,
                              std::vector<quint32> *hashes)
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
            const quint32 h = TokenNumbers::hash(token);
            const auto [id, isNew] = numbers.find(token, h, int(list.m_distinctTokens.size()));
            if (isNew) {
                list.m_distinctTokens.append(from == 0 && to == line.size() ? line
                                                                            : token.toString());
                if (hashes)
                    hashes->push_back(h);
            }
            list.m_tokenIds.append(id);
            ++tokens;
        });
        list.m_lineTokenCounts.append(tokens);
        if (i < last - 1)
            list.m_tokenIds.append(-1); // the line-break marker
    }
    return list;
}

WordList::LineStart WordList::breakBetween(QStringView before, QStringView after)
{
    if (before.isEmpty() || after.isEmpty() || !isSeparator(before.back()) ||
        isSeparator(after.front()))
        return BreakInTokens;
    // A line of separators alone would give them to the next line's first token.
    return std::any_of(before.begin(), before.end(), [](QChar c) { return !isSeparator(c); })
               ? BreakBetweenTokens
               : BreakInTokens;
}

std::optional<WordList> WordList::rewrapped(const WordList &laidOut,
                                            const QByteArray &laidOutStarts,
                                            const QStringList &lines,
                                            const QList<int> &lineTokenCounts,
                                            const QByteArray &lineStarts)
{
    const qsizetype oldLines = laidOut.lineCount();
    const qsizetype newLines = lines.size();
    if (oldLines == 0 || newLines == 0 || laidOutStarts.size() != oldLines ||
        lineStarts.size() != newLines || lineTokenCounts.size() != newLines)
        return std::nullopt;
    const QList<int> &oldCounts = laidOut.m_lineTokenCounts;
    qsizetype tokens = 0;
    for (int count : lineTokenCounts)
        tokens += count;
    WordList list;
    list.m_lineTokenCounts = lineTokenCounts;
    list.m_tokenIds.resize(tokens + newLines - 1);
    int *to = list.m_tokenIds.data();
    const int *from = laidOut.m_tokenIds.constData();
    const int *const fromEnd = from + laidOut.m_tokenIds.size();
    // Filled with the old distinct tokens, numbered as they are, when a paragraph's tokens are
    // to be looked up; the tokens new to the text follow them.
    std::optional<TokenNumbers> numbers;
    QStringList added;

    qsizetype o = 0;
    for (qsizetype n = 0; n < newLines;) {
        if (o >= oldLines || laidOutStarts.at(o) != ParagraphStart ||
            lineStarts.at(n) != ParagraphStart)
            return std::nullopt;
        bool same = true;
        qsizetype oEnd = o + 1;
        qsizetype oldTokens = oldCounts.at(o);
        for (; oEnd < oldLines && laidOutStarts.at(oEnd) != ParagraphStart; ++oEnd) {
            same = same && laidOutStarts.at(oEnd) == BreakBetweenTokens;
            oldTokens += oldCounts.at(oEnd);
        }
        qsizetype nEnd = n + 1;
        qsizetype newTokens = lineTokenCounts.at(n);
        for (; nEnd < newLines && lineStarts.at(nEnd) != ParagraphStart; ++nEnd) {
            same = same && lineStarts.at(nEnd) == BreakBetweenTokens;
            newTokens += lineTokenCounts.at(nEnd);
        }
        if (same && oldTokens != newTokens)
            return std::nullopt;
        const auto nextOld = [&] {
            while (from < fromEnd && *from < 0)
                ++from;
            return from < fromEnd ? *from++ : -1;
        };
        for (qsizetype line = n; line < nEnd; ++line) {
            if (line > 0)
                *to++ = -1;
            if (same) {
                for (int j = lineTokenCounts.at(line); j > 0; --j)
                    *to++ = nextOld();
                continue;
            }
            if (!numbers) {
                numbers.emplace(laidOut.m_distinctTokens.size());
                for (const QString &token : laidOut.m_distinctTokens)
                    numbers->find(token);
            }
            const QString &text = lines.at(line);
            forEachToken(text, [&](qsizetype begin, qsizetype end) {
                const auto [id, isNew] =
                    numbers->find(QStringView(text).sliced(begin, end - begin));
                if (isNew)
                    added.append(
                        begin == 0 && end == text.size() ? text : text.sliced(begin, end - begin));
                *to++ = id;
            });
        }
        if (!same) {
            for (qsizetype k = 0; k < oldTokens; ++k)
                nextOld();
        }
        o = oEnd;
        n = nEnd;
    }
    if (o != oldLines || to != list.m_tokenIds.data() + list.m_tokenIds.size())
        return std::nullopt;
    if (!numbers) {
        // Every paragraph's tokens are the old ones in the old order.
        list.m_distinctTokens = laidOut.m_distinctTokens;
        return list;
    }
    // Numbered anew by first occurrence: a token may have moved, gone or come.
    const qsizetype known = laidOut.m_distinctTokens.size();
    std::vector<int> renumbered(std::size_t(known + added.size()), -1);
    int next = 0;
    bool asBefore = added.isEmpty();
    for (int &id : list.m_tokenIds) {
        if (id < 0)
            continue;
        int &number = renumbered[std::size_t(id)];
        if (number < 0)
            number = next++;
        asBefore = asBefore && number == id;
        id = number;
    }
    if (asBefore && next == known) {
        list.m_distinctTokens = laidOut.m_distinctTokens;
        return list;
    }
    list.m_distinctTokens.resize(next);
    for (qsizetype id = 0; id < qsizetype(renumbered.size()); ++id) {
        if (const int number = renumbered[std::size_t(id)]; number >= 0)
            list.m_distinctTokens[number] =
                id < known ? laidOut.m_distinctTokens.at(id) : added.at(id - known);
    }
    return list;
}

int WordList::tokenCount(QStringView line)
{
    // A token begins at each word character behind a separator or the line's start; counted
    // without a branch a character, which each word's end would mispredict.
    int tokens = 0;
    bool separatorBefore = true;
    for (const QChar c : line) {
        const bool separator = isSeparator(c);
        tokens += int(!separator & separatorBefore);
        separatorBefore = separator;
    }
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
