/*
 * Lays out the stored text and its checked result as rows of measured pieces. rows() first indexes
 * the outcomes by word and the added words by the word they follow, then walks the text line by
 * line and token by token, counting text words as it meets them. Each token becomes one group in
 * RowFiller: add() collects and measures its pieces, and endGroup() gives them their places, on a
 * new row if the group does not fit.
 */
#include "recite/result_layout.h"

#include "practice/string_manager.h"
#include "practice/text_measure.h"
#include "recite/recitation_result.h"
#include "recite/text_words.h"

#include <QHash>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Kind = ResultPiece::Kind;

Kind kindOf(WordOutcome outcome)
{
    switch (outcome) {
    case WordOutcome::Right:
        return Kind::Right;
    case WordOutcome::Wrong:
        return Kind::Wrong;
    case WordOutcome::Missing:
        return Kind::Missing;
    case WordOutcome::Unchecked:
        return Kind::Unchecked;
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers warn
    // when a new outcome is not handled.
    return Kind::Plain;
}

// Fills rows from pieces given in groups that are never broken across rows.
class RowFiller
{
public:
    RowFiller(QList<ResultRow> &rows, const TextMeasure &normal, const TextMeasure &small,
              int width)
        : m_rows(rows)
        , m_normal(normal)
        , m_small(small)
        , m_width(width)
    {}

    void startLine(int textLine)
    {
        m_rows.append(ResultRow{{}, textLine, true});
        m_x = 0;
    }
    void add(const QString &text, Kind kind)
    {
        if (text.isEmpty())
            return;
        // The width must come from the font the piece is painted in; x stays 0 until endGroup()
        // knows which row the group lands on.
        const int w = (kind == Kind::Recited ? m_small : m_normal).width(text);
        m_group.append(ResultPiece{text, kind, 0, w});
        m_groupWidth += w;
    }
    void endGroup()
    {
        ResultRow &row = m_rows.last();
        // With a width of 100, a group of 30 at x 80 moves to a new row. A group wider than the
        // row itself stays on an empty row and runs over the edge, since wrapping again would not
        // help.
        if (!row.pieces.isEmpty() && m_x + m_groupWidth > m_width) {
            // The append may move the rows in memory and leave `row` dangling, so the loop below
            // asks for the last row afresh.
            m_rows.append(ResultRow{{}, row.textLine, false});
            m_x = 0;
        }
        for (ResultPiece &piece : m_group) {
            piece.x = m_x;
            m_x += piece.width;
            m_rows.last().pieces.append(std::move(piece));
        }
        m_group.clear();
        m_groupWidth = 0;
    }

private:
    QList<ResultRow> &m_rows;
    const TextMeasure &m_normal;
    const TextMeasure &m_small;
    int m_width;
    QList<ResultPiece> m_group;
    int m_groupWidth = 0;
    int m_x = 0;
};

} // namespace

QList<ResultRow> ResultLayout::rows(const QString &text, const TextWords &words,
                                    const RecitationResult &result, const TextMeasure &normal,
                                    const TextMeasure &small, int width)
{
    // The pointers lead into result.words, which stays unchanged for the whole call.
    QHash<qsizetype, const RecitedWord *> outcomes;
    for (const RecitedWord &word : result.words)
        outcomes.insert(word.index, &word);
    QHash<qsizetype, QStringList> addedAfter;
    for (const AddedWord &word : result.added)
        addedAfter[word.after].append(word.recited);
    const qsizetype firstRecited = result.words.isEmpty() ? -1 : result.words.first().index;

    QList<ResultRow> rows{ResultRow{}};
    RowFiller filler(rows, normal, small, width);
    // Each added word is a group of its own with its space, so a long run of them can wrap between
    // words.
    auto addAdded = [&](qsizetype after) {
        for (const QString &word : addedAfter.value(after)) {
            filler.add(word, Kind::Added);
            filler.add(u" "_s, Kind::Plain);
            filler.endGroup();
        }
    };

    qsizetype next = 0; // the next text word
    const QStringList lines = text.split(u'\n');
    for (int lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        QStringView line(lines.at(lineIndex));
        // Text with CRLF line ends keeps a carriage return after the split at the line feed; it
        // must not be measured or painted.
        if (line.endsWith(u'\r'))
            line.chop(1);
        filler.startLine(lineIndex);
        // The separators of a line outside the part fade with its words.
        const Kind plain = lineIndex >= result.firstLine && lineIndex <= result.lastLine
                               ? Kind::Plain
                               : Kind::Outside;
        const QStringList tokens = StringManager::splitIntoTokens(line);
        // Joined to the first token's group, so an opening quote is not parted from its word by a
        // wrap.
        if (!tokens.isEmpty())
            filler.add(StringManager::leadingSeparators(tokens.first(), line), plain);
        for (const QString &token : tokens) {
            qsizetype coreLength = 0;
            while (coreLength < token.size() && !StringManager::isSeparator(token.at(coreLength)))
                ++coreLength;
            const QString core = token.first(coreLength);
            // A token takes the next index only if its core equals the text word expected there.
            // Anything else, such as a dash, is laid out as plain and leaves `next` where it is,
            // which keeps later words in step with their outcomes.
            const bool isWord =
                TextWords::isRecitable(core) && next < words.size() && words.at(next).core == core;
            const qsizetype index = isWord ? next++ : -1;
            if (index >= 0 && index == firstRecited)
                addAdded(-1);
            // A word of the text without an entry in the result lies outside the recited part, so
            // the null pointer selects Kind::Outside below.
            const RecitedWord *outcome = index >= 0 ? outcomes.value(index) : nullptr;
            const Kind kind = index < 0 ? plain
                              : outcome ? kindOf(outcome->outcome)
                                        : Kind::Outside;
            filler.add(core, kind);
            // Kind::Wrong comes only from kindOf(), so `outcome` is not null here. The thin space
            // and the recited form join the word's group and stay on its row.
            if (kind == Kind::Wrong)
                filler.add(u"\u2009"_s + outcome->recited, Kind::Recited);
            filler.add(token.sliced(coreLength), plain);
            filler.endGroup();
            // Comes after endGroup(), so that the added words form groups behind the word instead
            // of joining its group.
            if (outcome)
                addAdded(index);
        }
    }
    // Added words of a part without words have nowhere else to go.
    if (result.words.isEmpty()) {
        filler.startLine(-1);
        addAdded(-1);
    }
    return rows;
}
