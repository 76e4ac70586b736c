#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// The measures of a worksheet page in the device's pixels: the fonts (the view's family at
// sizes chosen for paper), where the title, the text column, the line numbers and the page
// number go, and how many lines fit on a page. Sizes are set in pixels of the device, so
// that the layout measures exactly what the painter draws.
class WorksheetPaper final
{
public:
    static constexpr qreal textPoints = 12;
    static constexpr qreal titlePoints = 16;
    static constexpr qreal captionPoints = 10;
    static constexpr qreal footPoints = 9;
    // Room between the lines to write a hidden word in.
    static constexpr qreal lineSpacing = 1.5;
    // Round the printable area, on every side.
    static constexpr qreal marginMillimetres = 20;

    // `pageSize` is the printable area; `textLineCount` sizes the line-number column.
    WorksheetPaper(const QString &family, QSize pageSize, qreal dotsPerInch, int textLineCount,
                   bool lineNumbers);

    QSize pageSize() const { return m_pageSize; }
    qreal dotsPerInch() const { return m_dpi; }
    const QFont &textFont() const { return m_textFont; }
    const QFont &titleFont() const { return m_titleFont; }
    const QFont &captionFont() const { return m_captionFont; }
    const QFont &footFont() const { return m_footFont; }

    int titleBaseline() const { return m_titleBaseline; }
    // The baseline of the first text line; each further line is lineHeight() lower.
    int firstBaseline() const { return m_firstBaseline; }
    int lineHeight() const { return m_lineHeight; }
    int linesPerPage() const { return m_linesPerPage; }
    int footBaseline() const { return m_footBaseline; }
    // The numbers stand right-aligned in a column that ends numberGap before the text.
    int numberColumnWidth() const { return m_numberColumnWidth; }
    int numberGap() const { return m_numberGap; }
    int textLeft() const { return m_textLeft; }
    int textWidth() const { return m_textWidth; }
    // The thickness of the blank lines, in pixels.
    qreal ruleWidth() const { return m_dpi / 120; }
    // How far below the baseline a blank's line goes.
    int ruleDrop() const { return m_ruleDrop; }

private:
    QFont fontAt(const QString &family, qreal points) const;

    QSize m_pageSize;
    qreal m_dpi = 72;
    QFont m_textFont;
    QFont m_titleFont;
    QFont m_captionFont;
    QFont m_footFont;
    int m_titleBaseline = 0;
    int m_firstBaseline = 0;
    int m_lineHeight = 1;
    int m_linesPerPage = 1;
    int m_footBaseline = 0;
    int m_numberColumnWidth = 0;
    int m_numberGap = 0;
    int m_textLeft = 0;
    int m_textWidth = 1;
    int m_ruleDrop = 0;
};
