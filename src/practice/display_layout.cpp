#include "practice/display_layout.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

QStringList DisplayLayout::wrapDisplayLines(const QString &text, const QFont &font, qreal width)
{
    QStringList lines;
    lines.append(QString());

    QList<QStringView> paragraphs;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == u'\n') {
            qsizetype end = i;
            if (end > start && all[end - 1] == u'\r')
                --end;
            paragraphs.append(all.sliced(start, end - start));
            start = i + 1;
        }
    }
    // A final empty line is not a display line.
    if (start < all.size())
        paragraphs.append(all.sliced(start));

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal lineWidth = width >= 1 ? width : 1;
    QTextLayout layout;
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    for (QStringView paragraph : std::as_const(paragraphs)) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        const QString paragraphText = paragraph.toString();
        layout.setText(paragraphText);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            lines.append(paragraphText.sliced(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}
