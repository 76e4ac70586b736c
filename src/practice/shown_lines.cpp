/*
 * Holds display lines as plain text, as ready-made lines, or as a render whose lines are made on
 * demand. render() goes through the whole text once, measures distinct tokens, and notes where
 * each block of lines starts and, for a scramble, how many draws come before it. at() later makes
 * the block that holds the wanted line, choosing forms by the same rule and drawing the same
 * numbers, and keeps a few recent blocks. Both passes must agree on forms, entry indexes and draw
 * counts, or the widths and scrambles would belong to other tokens.
 */
#include "practice/shown_lines.h"

#include "practice/random_source.h"
#include "practice/text_measure.h"
#include "practice/word_list.h"
#include "practice/word_transforms.h"

#include <QMutex>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// The smallest int stands for not measured, so a width of 0 still counts as a result.
constexpr int unknown = std::numeric_limits<int>::min();
// Each scramble of a hidden token that moves draws this many numbers.
constexpr qint64 drawsPerScramble = 30;

enum class Form { FirstLetter, Cover, Scramble, Dashed, Plain };

// The one rule for what a token shows, for the whole-text pass and the lines made later.
Form formOf(const ShownForms &f, bool masked, qsizetype j)
{
    // Without dashes every token shows its first character alone, whatever the mask.
    if (f.firstLetter && (masked || !f.blanks))
        return Form::FirstLetter;
    if (f.cover && masked)
        return Form::Cover;
    if (f.scramble && masked)
        return Form::Scramble;
    // Goes by position, not by the mask: with keptTokens 3, tokens 0 to 2 stay plain and those
    // from 3 on are dashed.
    if (f.beginnings && j >= f.keptTokens)
        return Form::Dashed;
    return Form::Plain;
}

QString firstLetterForm(const QString &plain, const ShownForms &f)
{
    return WordTransforms::firstLetter(plain, f.blanks, true, f.dashFirst);
}

} // namespace

// Filled once by plain(), made() or render(). After that at() changes just the mutable members,
// and does so under the mutex.
struct ShownLines::Source
{
    enum class Kind { Plain, Made, Rendered } kind = Kind::Rendered;
    QStringList plainLines;
    QList<ShownLine> madeLines;

    // Kept with the mask and forms because blocks are made after render() has returned.
    WordList words;
    QList<bool> mask;
    ShownForms forms;
    // In the first-letter modes a token's width is that of what is shown; everywhere else it is
    // the plain token's (Beginnings keeps the widths of the undashed tokens).
    std::vector<int> plainWidths;
    // Indexed by distinct token id like plainWidths, and sized in the first-letter modes alone.
    std::vector<int> formWidths;
    // Index of each block's first word list entry, line breaks counted, so make() need not walk
    // from the top.
    std::vector<qsizetype> blockFirstEntry;
    // Scramble: the draws made before each block, and copies of the random source as it was
    // at the start of some blocks.
    std::vector<qint64> blockDraws;
    // The source as it stood before the first draw of `block`.
    struct Copy
    {
        qsizetype block = 0;
        std::unique_ptr<RandomSource> random;
    };
    std::vector<Copy> copies;

    mutable QMutex mutex;
    // A slot of the cache. `used` is the clock at its last use; a slot not yet filled has 0 and is
    // therefore taken first.
    struct Block
    {
        qsizetype index = -1;
        quint64 used = 0;
        QList<ShownLine> lines;
    };
    mutable std::array<Block, keptBlocks> blocks;
    mutable quint64 clock = 0;
    // The random source as it is after the last block made: reading the lines in order (the
    // export) draws on from there instead of from the last copy.
    mutable qsizetype nextBlock = -1;
    mutable std::unique_ptr<RandomSource> next;

    qsizetype lineCount() const
    {
        switch (kind) {
        case Kind::Plain:
            return plainLines.size();
        case Kind::Made:
            return madeLines.size();
        case Kind::Rendered:
            break;
        }
        return words.lineCount();
    }
    const Block &block(qsizetype index) const;
    QList<ShownLine> make(qsizetype index) const;
};

ShownLines ShownLines::plain(const QStringList &lines)
{
    ShownLines shown;
    shown.m_source = std::make_shared<Source>();
    shown.m_source->kind = Source::Kind::Plain;
    shown.m_source->plainLines = lines;
    return shown;
}

ShownLines ShownLines::made(const QList<ShownLine> &lines)
{
    ShownLines shown;
    shown.m_source = std::make_shared<Source>();
    shown.m_source->kind = Source::Kind::Made;
    shown.m_source->madeLines = lines;
    return shown;
}

ShownLines ShownLines::render(const WordList &words, const QList<bool> &mask,
                              const ShownForms &forms, const TextMeasure &measure,
                              RandomSource &random, int &dashedCount)
{
    ShownLines shown;
    shown.m_source = std::make_shared<Source>();
    Source &s = *shown.m_source;
    s.words = words;
    s.mask = mask;
    s.forms = forms;
    const qsizetype distinct = words.distinctTokens().size();
    s.plainWidths.assign(std::size_t(distinct), unknown);
    if (forms.firstLetter)
        s.formWidths.assign(std::size_t(distinct), unknown);
    // Whether a hidden token's scramble moves anything (and so draws): -1 not known yet.
    std::vector<qint8> moves(forms.scramble ? std::size_t(distinct) : 0, -1);

    const QList<int> &counts = words.lineTokenCounts();
    const qsizetype lineCount = words.lineCount();
    // Rounds up, so a last block with fewer lines is counted too.
    const qsizetype blockCount = (lineCount + blockLines - 1) / blockLines;
    s.blockFirstEntry.reserve(std::size_t(blockCount));
    if (forms.scramble)
        s.blockDraws.reserve(std::size_t(blockCount));
    dashedCount = 0;
    // Draws needed so far. The source itself lags behind and catches up at the next block start.
    qint64 draws = 0;
    qsizetype k = 0;
    for (qsizetype line = 0; line < lineCount; ++line, ++k) { // ++k passes the line break
        if (line % blockLines == 0) {
            s.blockFirstEntry.push_back(k);
            if (forms.scramble) {
                // The draws of the block before are made here, all at once.
                random.discard(draws - (s.blockDraws.empty() ? 0 : s.blockDraws.back()));
                // The first block gets a copy, so make() finds one for any index. A further copy
                // follows once drawsBetweenCopies draws have passed since the last, which keeps
                // what make() must discard below that number.
                if (s.copies.empty() ||
                    draws - s.blockDraws[std::size_t(s.copies.back().block)] >= drawsBetweenCopies)
                    s.copies.push_back({qsizetype(s.blockDraws.size()), random.clone()});
                // Pushed last: up to here the size is this block's index and back() is the count
                // of the block before.
                s.blockDraws.push_back(draws);
            }
        }
        const int tokens = counts.at(line);
        for (int j = 0; j < tokens; ++j, ++k) {
            const int id = words.tokenId(k);
            const QString &plain = words.distinctTokens().at(id);
            switch (formOf(forms, mask.at(k), j)) {
            case Form::FirstLetter:
                // A form that shares its buffer with the plain token is the same text, so one
                // measurement serves both widths.
                if (int &width = s.formWidths[std::size_t(id)]; width == unknown) {
                    const QString form = firstLetterForm(plain, forms);
                    if (!form.isSharedWith(plain))
                        width = measure.width(form);
                    else if (int &plainWidth = s.plainWidths[std::size_t(id)];
                             plainWidth != unknown)
                        width = plainWidth;
                    else
                        width = plainWidth = measure.width(plain);
                }
                // Skips the plain measurement below, which this form does not need; the loop still
                // advances j and k.
                continue;
            case Form::Scramble:
                // Worked out once per distinct token, as it depends on the text and wholeWord
                // alone.
                if (qint8 &m = moves[std::size_t(id)]; m < 0)
                    m = WordTransforms::scrambleShape(plain, forms.wholeWord).movable ? 1 : 0;
                // Counted per occurrence: a movable token hidden three times adds 90. The count
                // must equal what scramble() draws, or later blocks would start from the wrong
                // number.
                if (moves[std::size_t(id)] == 1)
                    draws += drawsPerScramble;
                break;
            case Form::Dashed:
                ++dashedCount;
                break;
            case Form::Cover:
            case Form::Plain:
                break;
            }
            // Covered, scrambled and dashed tokens take the plain width too, so hiding a word does
            // not shift the rest of the line.
            if (int &width = s.plainWidths[std::size_t(id)]; width == unknown)
                width = measure.width(plain);
        }
    }
    // Accounts for the last block, leaving the caller's source where drawing all the scrambles
    // would have left it.
    if (forms.scramble)
        random.discard(draws - (s.blockDraws.empty() ? 0 : s.blockDraws.back()));
    return shown;
}

qsizetype ShownLines::size() const
{
    return m_source ? m_source->lineCount() : 0;
}

ShownLine ShownLines::at(qsizetype line) const
{
    // A line out of range, or an object without a source, gives an empty line.
    if (!m_source || line < 0 || line >= m_source->lineCount())
        return {};
    const Source &s = *m_source;
    if (s.kind == Source::Kind::Plain) {
        ShownLine shown;
        // The text becomes one token without position or width; an empty line has no token.
        if (const QString &text = s.plainLines.at(line); !text.isEmpty())
            shown.tokens.append(ShownToken{text, 0, 0});
        return shown;
    }
    if (s.kind == Source::Kind::Made)
        return s.madeLines.at(line);
    // The lock is held until the line has been copied out, because another call may refill the
    // slot it lies in.
    const QMutexLocker locker(&s.mutex);
    return s.block(line / blockLines).lines.at(line % blockLines);
}

const ShownLines::Source::Block &ShownLines::Source::block(qsizetype index) const
{
    Block *oldest = &blocks.front();
    for (Block &b : blocks) {
        if (b.index == index) {
            b.used = ++clock;
            return b;
        }
        // Without a match the least recently used slot is refilled.
        if (b.used < oldest->used)
            oldest = &b;
    }
    oldest->lines = make(index);
    oldest->index = index;
    oldest->used = ++clock;
    return *oldest;
}

// Call with the mutex held: it takes and replaces `next`.
QList<ShownLine> ShownLines::Source::make(qsizetype index) const
{
    std::unique_ptr<RandomSource> random;
    if (forms.scramble) {
        // The saved source already stands at the start of this block, so there is nothing to clone
        // or discard.
        if (index == nextBlock && next) {
            random = std::move(next);
        } else {
            // Finds the last copy at or before the block: with copies at 0, 4 and 9, index 6 finds
            // 9, steps back to 4 and discards the draws of blocks 4 and 5.
            const auto copy = std::prev(
                std::upper_bound(copies.begin(), copies.end(), index,
                                 [](qsizetype block, const Copy &c) { return block < c.block; }));
            random = copy->random->clone();
            random->discard(blockDraws[std::size_t(index)] - blockDraws[std::size_t(copy->block)]);
        }
    }

    const QList<int> &counts = words.lineTokenCounts();
    const qsizetype first = index * blockLines;
    const qsizetype last = std::min(first + blockLines, words.lineCount());
    QList<ShownLine> lines(last - first);
    qsizetype k = blockFirstEntry[std::size_t(index)];
    for (qsizetype line = first; line < last; ++line, ++k) {
        ShownLine &shown = lines[line - first];
        const int tokens = counts.at(line);
        // The line keeps its default values, while the loop's ++k still passes its line break.
        if (tokens == 0)
            continue;
        shown.firstEntry = k;
        shown.tokens.reserve(tokens);
        for (int j = 0; j < tokens; ++j, ++k) {
            const int id = words.tokenId(k);
            const QString &plain = words.distinctTokens().at(id);
            ShownToken token;
            // May still be unknown for a token seen just in first-letter form; that case replaces
            // it below.
            token.width = plainWidths[std::size_t(id)];
            switch (formOf(forms, mask.at(k), j)) {
            case Form::FirstLetter:
                token.text = firstLetterForm(plain, forms);
                token.width = formWidths[std::size_t(id)];
                break;
            case Form::Cover:
                token.text = WordTransforms::cover(plain, true);
                break;
            case Form::Scramble:
                // Drawn token by token, in order: the same seed scrambles the same way.
                token.text = WordTransforms::scramble(plain, forms.wholeWord, true, *random);
                break;
            case Form::Dashed:
                token.text = WordTransforms::firstLetter(plain, true, true, forms.dashFirst);
                break;
            case Form::Plain:
                token.text = plain;
                break;
            }
            // Left edge within the line: widths 30 and 20 give x 0 and 30 and a line width of 50.
            token.x = shown.width;
            shown.width += token.width;
            shown.tokens.append(std::move(token));
        }
    }
    // All draws of this block are done, so the source now stands at the start of the next one.
    if (random) {
        next = std::move(random);
        nextBlock = index + 1;
    }
    return lines;
}
