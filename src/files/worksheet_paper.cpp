/*
 * Works out the measures of a page once, in the constructor, for the getters to hand out. Fonts
 * come first, then the vertical positions from their metrics, then the columns. What is left
 * between title and foot gives the lines per page, and what is left beside the number column gives
 * the text width. Both are at least 1, however small the page.
 */
#include "files/worksheet_paper.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

// m_dpi must be initialised before the fonts, since fontAt() reads it; the order of the members in
// the class ensures that.
WorksheetPaper::WorksheetPaper(const QString &family, QSize pageSize, qreal dotsPerInch,
                               int textLineCount, bool lineNumbers)
    : m_pageSize(pageSize)
    , m_dpi(dotsPerInch > 0 ? dotsPerInch : 72)
    , m_textFont(fontAt(family, textPoints))
    , m_titleFont(fontAt(family, titlePoints))
    , m_captionFont(fontAt(family, captionPoints))
    , m_footFont(fontAt(family, footPoints))
{
    // Bold is set before the metrics are taken, as it can change them.
    m_titleFont.setBold(true);
    const QFontMetricsF text(m_textFont);
    const QFontMetricsF title(m_titleFont);
    const QFontMetricsF foot(m_footFont);

    m_titleBaseline = int(std::ceil(title.ascent()));
    m_lineHeight = std::max(1, int(std::lround(text.lineSpacing() * lineSpacing)));
    m_firstBaseline = int(std::ceil(title.height() + title.descent())) + m_lineHeight;
    m_footBaseline = std::max(0, pageSize.height() - int(std::ceil(foot.descent())));
    const int textBottom = m_footBaseline - int(std::ceil(foot.height() * 2));
    // The 1 added is the line on the first baseline itself: with baselines from 100 to 1000 and a
    // height of 50, 900 / 50 + 1 gives 19 lines.
    m_linesPerPage = std::max(1, (textBottom - m_firstBaseline) / m_lineHeight + 1);
    m_ruleDrop = int(std::lround(text.descent() / 2));

    if (lineNumbers) {
        // At least three digits, so the column is equally wide for texts of up to 999 lines; 1200
        // lines take four.
        const int digits = std::max(3, int(QString::number(std::max(1, textLineCount)).size()));
        m_numberColumnWidth =
            int(std::ceil(text.horizontalAdvance(QString(digits, QLatin1Char('9')))));
        m_numberGap = int(std::ceil(text.horizontalAdvance(QStringLiteral("  "))));
    }
    // Column and gap are both 0 without line numbers, so the text then starts at the left edge.
    m_textLeft = m_numberColumnWidth + m_numberGap;
    m_textWidth = std::max(1, pageSize.width() - m_textLeft);
}

QFont WorksheetPaper::fontAt(const QString &family, qreal points) const
{
    QFont font(family);
    // A point is 1/72 inch: 12 points at 300 dots per inch give 50 pixels.
    font.setPixelSize(std::max(1, int(std::lround(points * m_dpi / 72))));
    // Hinting would fit the glyphs to a screen's pixel grid, which paper does not have.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
