/*
 * Paints a colour scheme's sample in layers: background colour, then the tiled picture if there is
 * one, then the centred caption. The picture is made once at construction, while stored colours
 * are resolved at each paint against the widget's current palette.
 */
#include "settings/ui/color_swatch.h"

#include "settings/background_picture.h"
#include "settings/stored_color.h"

#include <QPainter>

using namespace Qt::StringLiterals;

ColorSwatch::ColorSwatch(const ColorScheme &scheme, QWidget *parent)
    : QAbstractButton(parent)
    , m_scheme(scheme)
    , m_picture(BackgroundPicture::make(scheme.pictureIndex))
{
    setText(scheme.caption());
    QFont captionFont(u"Courier New"_s);
    captionFont.setStyleHint(QFont::TypeWriter);
    captionFont.setPixelSize(11);
    setFont(captionFont);
    // A click on a swatch does not take the keyboard focus from another widget.
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), StoredColor::toColor(m_scheme.backgroundColor, palette()));
    if (!m_picture.isNull())
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(m_picture));
    painter.setPen(StoredColor::toColor(m_scheme.textColor, palette()));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
