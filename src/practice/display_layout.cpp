#include "practice/display_layout.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

QStringList DisplayLayout::wrapDisplayLines(const QString &text, const QFont &font, qreal width)
{
    QStringList lines;
    lines.append(QString());
    QTextLayout layout;
    setUpLineBreaker(layout, font);
    forEachParagraph(
        text, [&](QStringView paragraph) { wrapParagraph(layout, paragraph, width, lines); });
    return lines;
}

void DisplayLayout::setUpLineBreaker(QTextLayout &layout, const QFont &font)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
}

void DisplayLayout::wrapParagraph(QTextLayout &layout, QStringView paragraph, qreal width,
                                  QStringList &lines)
{
    if (paragraph.isEmpty()) {
        lines.append(QString());
        return;
    }
    const qreal lineWidth = width >= 1 ? width : 1;
    const QString paragraphText = paragraph.toString();
    layout.setText(paragraphText);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        lines.append(paragraphText.sliced(line.textStart(), line.textLength()));
    }
    layout.endLayout();
}
