/*
 * Paints the caption itself and leaves the export picture and the word counter to two child
 * widgets. The counter's width follows its text, so a new text and a resize both place it again,
 * and paintEvent() measures both children to find the room left for the caption.
 */
#include "app/ui/title_strip.h"

#include "widgets/chrome_palette.h"
#include "widgets/hint.h"
#include "widgets/object_names.h"
#include "widgets/picture_button.h"
#include "widgets/pixel_font.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::MainForm;

TitleStrip::TitleStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::titleStrip);
    setFixedHeight(stripHeight);
    setAttribute(Qt::WA_NoMousePropagation);
    // It fills itself, so the panel's ground is not painted beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(stripFont());

    m_export = new PictureButton(u":/icons/export_html.svg"_s, QSize(16, 16), this);
    m_export->setObjectName(Names::exportPicture);
    m_export->move(0, 0);
    Hint::set(m_export, tr("Save current view as a html file"));

    m_counter = new QLabel(this);
    m_counter->setObjectName(Names::wordCounter);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setFont(stripFont());
    QPalette pal = m_counter->palette();
    pal.setColor(QPalette::WindowText, ChromePalette::silver);
    m_counter->setPalette(pal);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Hint::set(m_counter, tr("Number of words in the text / number of masked words"));
    placeCounter();
}

QFont TitleStrip::stripFont()
{
    return pixelFont(u"Courier New"_s, 11);
}

void TitleStrip::setTitle(const QString &title)
{
    m_caption = u" "_s + title;
    update();
}

void TitleStrip::setCounter(const QString &text)
{
    m_counter->setText(text);
    placeCounter();
}

void TitleStrip::placeCounter()
{
    // The label must take its text's size first, because its width decides its left edge: 60 wide
    // in a strip of 400, it starts at 340.
    m_counter->adjustSize();
    m_counter->setGeometry(width() - m_counter->width(), 0, m_counter->width(), stripHeight);
}

void TitleStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ChromePalette::ground);
    painter.setPen(ChromePalette::silver);
    // Centred in the space the export picture and the counter leave free.
    const int margin = qMax(m_export->width(), m_counter->width()) + 2;
    // The wider child sets the margin on both sides, which keeps the caption centred on the whole
    // strip. With children 16 and 60 wide the margin is 62, leaving 276 of 400 pixels. A strip of
    // 100 is not wider than 124, so the caption gets all of it.
    const QRect free =
        width() > 2 * margin ? QRect(margin, 0, width() - 2 * margin, height()) : rect();
    // A title too long for that room ends in an ellipsis.
    const QString shown = fontMetrics().elidedText(m_caption, Qt::ElideRight, free.width());
    painter.drawText(free, Qt::AlignCenter, shown);
}

void TitleStrip::resizeEvent(QResizeEvent *)
{
    placeCounter();
}

void TitleStrip::mousePressEvent(QMouseEvent *event)
{
    // The strip is no handle for moving the window.
    event->accept();
}
