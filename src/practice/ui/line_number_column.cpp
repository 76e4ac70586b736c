/*
 * Paints consecutive line numbers down a grey column, one per text row. The top line set from
 * outside fixes the first number; height and font decide how many follow.
 */
#include "practice/ui/line_number_column.h"

#include "practice/view_metrics.h"
#include "widgets/chrome_palette.h"
#include "widgets/object_names.h"

#include <QPainter>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::MainForm;

LineNumberColumn::LineNumberColumn(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::lineNumberColumn);
    setFixedWidth(columnWidth);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt clears nothing behind an opaque widget, so paintEvent has to fill the whole rectangle
    // before it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void LineNumberColumn::setTopLine(int topLine)
{
    if (topLine == m_topLine)
        return;
    m_topLine = topLine;
    update();
}

int LineNumberColumn::lineHeight() const
{
    return qMax(1, QFontMetrics(font()).height());
}

int LineNumberColumn::rows() const
{
    return ViewMetrics::lineNumberRows(height(), lineHeight());
}

void LineNumberColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ChromePalette::grey);
    painter.setPen(ChromePalette::silver);
    painter.setFont(font());
    const int h = lineHeight();
    const int count = rows();
    for (int i = 0; i < count; ++i)
        painter.drawText(QRect(0, i * h, width(), h), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(qint64(m_topLine) + i + 1));
}
