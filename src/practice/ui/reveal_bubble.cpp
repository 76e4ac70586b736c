/*
 * Paints one line of text on a white box over the parent; place() stores the text, font and
 * geometry that paintEvent() reads, and leaves showing it to the caller.
 */
#include "practice/ui/reveal_bubble.h"
#include "widgets/object_names.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::MainForm;

RevealBubble::RevealBubble(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::revealBubble);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void RevealBubble::place(const QString &text, const QFont &font, QPoint textTopLeft, int lineHeight)
{
    m_text = text;
    setFont(font);
    const int width = qCeil(QFontMetricsF(font).horizontalAdvance(text));
    // The frame grows outwards: text at x 100 puts the widget at 98.
    setGeometry(textTopLeft.x() - padding, textTopLeft.y() - padding, width + 2 * padding,
                lineHeight + 2 * padding);
    update();
}

void RevealBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(font());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font());
    // drawText() takes the baseline, hence the ascent.
    painter.drawText(QPointF(padding, padding + metrics.ascent()), m_text);
}
