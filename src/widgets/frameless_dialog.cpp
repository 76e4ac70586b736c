/*
 * A modal dialog without a system frame that paints its own rim and gradient ground, and leaves
 * its placing to DialogPlacement.
 */
#include "widgets/frameless_dialog.h"

#include "widgets/chrome_palette.h"
#include "widgets/dialog_placement.h"

#include <QLinearGradient>
#include <QPainter>

FramelessDialog::FramelessDialog(const QColor &rimColor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_rimColor(rimColor)
{
    setModal(true);
}

void FramelessDialog::centreOn(QWidget *anchor)
{
    DialogPlacement::centreOn(this, anchor);
}

void FramelessDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The rim is what remains of this fill after the inset rectangle is painted over it.
    painter.fillRect(rect(), m_rimColor);
    const QRect client = rect().adjusted(rim, rim, -rim, -rim);
    // Runs from the client's top to its bottom, so the gradient stretches with the dialog's
    // height.
    QLinearGradient gradient(client.topLeft(), client.bottomLeft());
    gradient.setColorAt(0.0, ChromePalette::grey);
    gradient.setColorAt(1.0, ChromePalette::panel);
    painter.fillRect(client, gradient);
}
