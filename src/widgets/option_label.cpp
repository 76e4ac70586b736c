/*
 * Keeps the checked state apart from the look, which is the auto-fill flag over the orange Window
 * colour. A press changes both through press(), and clicked() follows only when the left button is
 * released inside the label. Hovering touches the look alone, and leaving restores it from the
 * state.
 */
#include "widgets/option_label.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;

OptionLabel::OptionLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    QFont labelFont(u"Arial"_s);
    labelFont.setPixelSize(13);
    setFont(labelFont);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    colors.setColor(QPalette::Window, QColor(255, 128, 0));
    setPalette(colors);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    adjustSize();
}

void OptionLabel::setChecked(bool checked)
{
    m_checked = checked;
    setHighlighted(checked);
}

void OptionLabel::press()
{
    setChecked(!m_checked);
}

void OptionLabel::setHighlighted(bool on)
{
    // Spares a repaint when nothing changes, as when the pointer enters a checked label.
    if (autoFillBackground() == on)
        return;
    setAutoFillBackground(on);
    update();
}

void OptionLabel::enterEvent(QEnterEvent *event)
{
    setHighlighted(true);
    QLabel::enterEvent(event);
}

void OptionLabel::leaveEvent(QEvent *event)
{
    setHighlighted(m_checked);
    QLabel::leaveEvent(event);
}

void OptionLabel::mousePressEvent(QMouseEvent *event)
{
    press();
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    event->accept();
}

void OptionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDown = m_leftDown;
    // Cleared before the position is tested, so that a release outside the label ends the press as
    // well.
    m_leftDown = false;
    if (wasDown && rect().contains(event->position().toPoint()))
        emit clicked();
}
