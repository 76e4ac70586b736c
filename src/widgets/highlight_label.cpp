/*
 * The highlight is the label's own auto-filled background: the constructor puts the highlight
 * colour into the palette's Window role, and setOpaque() switches whether that role is painted.
 * Pointer and mark both feed this one switch, so entering turns it on and leaving falls back to
 * what the mark says.
 */
#include "widgets/highlight_label.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;

HighlightLabel::HighlightLabel(const QString &caption, QWidget *parent, const QColor &highlight)
    : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    QFont font(u"Arial"_s);
    font.setPixelSize(13);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Window, highlight);
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    setFixedHeight(16);
    adjustSize();
    setFixedHeight(16);
}

void HighlightLabel::setMark(int mark)
{
    m_mark = mark;
    // Clearing the mark while the pointer is over the label keeps the highlight; leaveEvent()
    // drops it later.
    setOpaque(mark != 0 || underMouse());
}

void HighlightLabel::setOpaque(bool opaque)
{
    m_opaque = opaque;
    setAutoFillBackground(opaque);
    update();
}

void HighlightLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    setOpaque(true);
}

void HighlightLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    setOpaque(m_mark != 0);
}

void HighlightLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed(event->button());
}

void HighlightLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void HighlightLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click in place of the second press, so without this two quick clicks would
    // emit pressed() once.
    mousePressEvent(event);
}
