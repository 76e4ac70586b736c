/*
 * Finds the display line under a point by dividing y by the line height, then the token by adding
 * up measured widths, and returns its text and position. A miss returns a default hit with empty
 * text and line -1.
 */
#include "practice/reveal_lookup.h"

#include "practice/format_marks.h"
#include "practice/render_result.h"
#include "practice/string_manager.h"

QString RevealLookup::removeFormatMarkers(QStringView text)
{
    return StringManager::removeCharacters(
        text, QStringView(FormatMarks::switches.data(), FormatMarks::switches.size()));
}

RevealHit RevealLookup::lookUp(const RenderResult &result, const QStringList &displayLines,
                               const RevealQuery &query)
{
    const int h = query.lineHeight;
    if (h <= 0 || query.y < 0)
        return {};
    // A whole-line query counts as x = 0, so it hits any line with a width above 0.
    const int x = query.wholeLine ? 0 : query.x - query.leftMargin;
    // Multiplied in 64 bits, as lines times height may not fit an int.
    if (qint64(query.y) >= qint64(result.shownLines.size()) * h)
        return {};
    const qint64 line = qint64(query.topLine) + query.y / h;
    if (line < 0 || line >= result.shownLines.size())
        return {};
    const ShownLine shown = result.shownLines.at(line);
    if (x >= shown.width || x < 0)
        return {};

    qsizetype j = 0;
    int start = 0;
    int running = 0;
    for (; j < shown.tokens.size(); ++j) {
        start = running;
        running += shown.tokens.at(j).width;
        // The first token whose right edge reaches x wins: with widths 30 and 20, x = 30 gives
        // token 0 and x = 31 token 1.
        if (running >= x)
            break;
    }
    if (j >= shown.tokens.size())
        return {};

    RevealHit hit;
    hit.line = int(line);
    hit.tokenIndex = int(j);
    hit.top = int(line - query.topLine) * h;
    if (query.wholeLine) {
        hit.left = query.leftMargin;
        hit.text = line < displayLines.size() ? displayLines.at(line) : QString();
    } else {
        hit.left = query.leftMargin + start;
        // The shown line words differ from the word list only by the cover marks, which are
        // format markers and go anyway.
        QString text = removeFormatMarkers(result.wordList.at(shown.firstEntry + j));
        // The first token of a line skips wordCore in every mode.
        if (j > 0 && !result.firstLetterFlag)
            text = StringManager::wordCore(text);
        hit.text = text;
    }
    return hit;
}
