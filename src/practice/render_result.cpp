/*
 * Turns the shown lines, word list and mask of a finished render into lists of text, one entry per
 * shown line, so an index means the same line in each list. A list is built at the first request
 * and then kept, so later changes to the public fields do not reach a list that already exists.
 * Where the mode already shows the wanted form, the shown tokens are joined as they stand.
 * Otherwise the first-letter and scrambled forms are worked out from the line words and the mask,
 * and the beginnings list copies the line words.
 */
#include "practice/render_result.h"

#include "practice/practice_state.h"
#include "practice/random_source.h"
#include "practice/word_transforms.h"

namespace {

// QString::number allocates a string per width; the widths list gets one per token.
void appendNumber(QString &out, int value)
{
    // Room for the ten digits of a 32-bit number; the sign goes straight to the output.
    char16_t digits[12];
    int n = 0;
    const bool negative = value < 0;
    // Negating as unsigned also gives the right magnitude for the smallest int, whose negation
    // does not fit an int.
    unsigned int v = negative ? 0u - unsigned(value) : unsigned(value);
    do {
        // Digits come out lowest first: 57 is stored as 7, 5 and written backwards below. The test
        // at the end of the loop lets 0 give one digit.
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        out.append(u'-');
    while (n > 0)
        out.append(QChar(digits[--n]));
}

// The flags depend on the mode alone, so a temporary state gives the same answers as the state the
// render was made with.
PracticeState stateFor(Mode mode)
{
    PracticeState state;
    state.selectMode(mode);
    return state;
}

// One string per display line from a token form: each token followed by the character 0 when
// `withEnd`, the line left null when it has no token.
template<typename Form> QStringList joinLines(const ShownLines &lines, bool withEnd, Form form)
{
    QStringList out;
    out.reserve(lines.size());
    for (const ShownLine &line : lines) {
        QString joined;
        const qsizetype count = line.tokens.size();
        if (count > 0) {
            // Adding up the sizes first lets the string be allocated once: tokens of 3 and 2
            // characters with their ends need 7.
            qsizetype length = withEnd ? count : 0;
            for (qsizetype j = 0; j < count; ++j)
                length += form(line, j).size();
            joined.reserve(length);
            for (qsizetype j = 0; j < count; ++j) {
                joined.append(form(line, j));
                if (withEnd)
                    joined.append(WordTransforms::tokenEnd);
            }
        }
        out.append(joined);
    }
    return out;
}

const QString &shownText(const ShownLine &line, qsizetype j)
{
    return line.tokens.at(j).text;
}

} // namespace

const QString &RenderResult::lineWordsToken(const ShownLine &line, qsizetype j) const
{
    // A line's tokens are consecutive entries of the word list, so with firstEntry 12 token 3 is
    // entry 15.
    return mode == Mode::CoverText ? line.tokens.at(j).text : wordList.at(line.firstEntry + j);
}

const QStringList &RenderResult::lineWordWidths() const
{
    // An empty optional means not built yet; an empty list is a valid result for a render without
    // lines.
    if (!m_lineWordWidths) {
        QStringList out;
        out.reserve(shownLines.size());
        for (const ShownLine &line : shownLines) {
            QString widths;
            if (!line.tokens.isEmpty()) {
                // Room for three digits and a comma per token; longer numbers just make the string
                // grow.
                widths.reserve(4 * line.tokens.size());
                for (const ShownToken &token : line.tokens) {
                    appendNumber(widths, token.width);
                    widths.append(u',');
                }
            }
            out.append(widths);
        }
        m_lineWordWidths = std::move(out);
    }
    return *m_lineWordWidths;
}

const QStringList &RenderResult::lineWords() const
{
    if (!m_lineWords) {
        m_lineWords = joinLines(shownLines, true, [this](const ShownLine &line, qsizetype j) {
            return lineWordsToken(line, j);
        });
    }
    return *m_lineWords;
}

const QStringList &RenderResult::firstLetterLineWords() const
{
    if (!m_firstLetterLineWords) {
        const PracticeState state = stateFor(mode);
        if (state.firstLetterFlag()) {
            m_firstLetterLineWords = joinLines(shownLines, true, shownText);
        } else {
            QStringList out;
            out.reserve(shownLines.size());
            for (const ShownLine &line : shownLines) {
                QString forms;
                for (qsizetype j = 0; j < line.tokens.size(); ++j) {
                    // The mask is indexed like the word list, line breaks included, hence the same
                    // firstEntry + j.
                    WordTransforms::appendFirstLetter(
                        forms, lineWordsToken(line, j), state.blanksFlag(),
                        mask.at(line.firstEntry + j), state.dashFirstFlag());
                    forms.append(WordTransforms::tokenEnd);
                }
                out.append(forms);
            }
            m_firstLetterLineWords = std::move(out);
        }
    }
    return *m_firstLetterLineWords;
}

const QStringList &RenderResult::scrambledLineWords() const
{
    if (!m_scrambledLineWords) {
        const PracticeState state = stateFor(mode);
        if (state.scrambleFlag()) {
            m_scrambledLineWords = joinLines(shownLines, true, shownText);
        } else {
            // One generator runs through all the lines, so a token's scramble depends on the draws
            // before it and the list has to be built whole and in order.
            SeededRandomSource random(1);
            QStringList out;
            out.reserve(shownLines.size());
            for (const ShownLine &line : shownLines) {
                QString forms;
                for (qsizetype j = 0; j < line.tokens.size(); ++j) {
                    WordTransforms::appendScramble(forms, lineWordsToken(line, j),
                                                   state.wholeWordScrambleFlag(),
                                                   mask.at(line.firstEntry + j), random);
                    forms.append(WordTransforms::tokenEnd);
                }
                out.append(forms);
            }
            m_scrambledLineWords = std::move(out);
        }
    }
    return *m_scrambledLineWords;
}

const QStringList &RenderResult::beginningsLineWords() const
{
    if (!m_beginningsLineWords) {
        // Until Beginnings rewrites them, the beginnings line words are the line words.
        m_beginningsLineWords =
            mode == Mode::Beginnings ? joinLines(shownLines, true, shownText) : lineWords();
    }
    return *m_beginningsLineWords;
}

const QStringList &RenderResult::linesToShow() const
{
    if (!m_linesToShow)
        m_linesToShow = joinLines(shownLines, false, shownText);
    return *m_linesToShow;
}
