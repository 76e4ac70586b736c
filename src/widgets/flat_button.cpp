/*
 * A push button that paints itself from four colours and the state QAbstractButton keeps. Each
 * colour setter schedules a repaint, and paintEvent() picks the face from the down, hover and
 * enabled states at that moment. create() builds a button ready for use, with one of two colour
 * sets.
 */
#include "widgets/flat_button.h"

#include "widgets/chrome_palette.h"
#include "widgets/pixel_font.h"

#include <QPainter>

FlatButton::FlatButton(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(caption);
    // Makes Qt repaint the button when the pointer enters or leaves; paintEvent() reads
    // underMouse() only when it runs.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The dialogs read their keys themselves; a focused button would eat Space.
    setFocusPolicy(Qt::NoFocus);
}

FlatButton *FlatButton::create(Look look, const QString &objectName, const QString &caption,
                               const QRect &geometry, QWidget *parent)
{
    auto *button = new FlatButton(caption, parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    button->setFont(pixelFont(QStringLiteral("Arial"), 13));
    // The looks swap face and pressed colour, so a held button takes the other look's face.
    button->setFaceColor(look == Look::OnStrip ? ChromePalette::strip : ChromePalette::panel);
    button->setDownColor(look == Look::OnStrip ? ChromePalette::panel : ChromePalette::strip);
    button->setCaptionColor(look == Look::OnStrip ? ChromePalette::grey : ChromePalette::silver);
    button->setFrameColor(ChromePalette::grey);
    return button;
}

void FlatButton::setFaceColor(const QColor &color)
{
    m_face = color;
    update();
}

void FlatButton::setDownColor(const QColor &color)
{
    m_down = color;
    update();
}

void FlatButton::setCaptionColor(const QColor &color)
{
    m_caption = color;
    update();
}

void FlatButton::setFrameColor(const QColor &color)
{
    m_frame = color;
    update();
}

QSize FlatButton::sizeHint() const
{
    return {75, 25};
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Down is tested first, because a held button is usually under the pointer too. A disabled
    // button does not lighten.
    QColor face = m_face;
    if (isDown())
        face = m_down;
    else if (underMouse() && isEnabled())
        face = m_face.lighter(125);
    painter.fillRect(rect(), face);

    painter.setPen(m_frame);
    // A one-pixel outline reaches one pixel past its rectangle's width and height, so without the
    // -1 the right and bottom edges would be clipped away.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    painter.setFont(font());
    painter.setPen(isEnabled() ? m_caption : m_caption.darker(150));
    // The caption moves one pixel right and down while the button is held.
    const QRect textRect = isDown() ? rect().translated(1, 1) : rect();
    painter.drawText(textRect, Qt::AlignCenter, text());
}
