#include "widgets/caption_label.h"

#include "widgets/chrome_palette.h"
#include "widgets/pixel_font.h"

#include <QPainter>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The text is escaped, so the caption shows as it stands: an ampersand is no mnemonic.
constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;

} // namespace

CaptionLabel::CaptionLabel(Kind kind, const QString &caption, QWidget *parent)
    : ChromeButton(parent)
    , m_kind(kind)
{
    setText(QString(caption).replace(u'&', u"&&"_s));
    setFont(captionFont());
    setCheckable(true);
    if (kind == Kind::BarCaption)
        setFixedHeight(16);
    adjustSize();
    if (kind == Kind::Switch)
        connect(this, &ChromeButton::mouseDown, this, &QAbstractButton::toggle);
}

QFont CaptionLabel::captionFont()
{
    return pixelFont(u"Arial"_s, 13);
}

QSize CaptionLabel::sizeHint() const
{
    // Measured without the centring, which would round the height up.
    return fontMetrics().size(Qt::TextShowMnemonic, text());
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isHighlighted()) {
        painter.fillRect(rect(), m_kind == Kind::Switch ? ChromePalette::switchHighlight
                                                        : ChromePalette::captionHighlight);
    }
    painter.setPen(Qt::white);
    painter.drawText(rect(), textFlags, text());
}

void CaptionLabel::showHover(bool shown)
{
    m_hoverShown = shown;
    update();
}

void CaptionLabel::enterEvent(QEnterEvent *event)
{
    ChromeButton::enterEvent(event);
    showHover(true);
}

void CaptionLabel::leaveEvent(QEvent *event)
{
    ChromeButton::leaveEvent(event);
    showHover(false);
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointer<CaptionLabel> alive(this);
    m_releasing = true;
    ChromeButton::mouseReleaseEvent(event);
    if (alive)
        m_releasing = false;
}

void CaptionLabel::checkStateSet()
{
    // A switch shows its state as soon as it is set, even under the pointer; a bar caption
    // stays lit while the pointer is over it.
    if (m_kind == Kind::Switch)
        showHover(false);
}

void CaptionLabel::nextCheckState()
{
    // The owner checks a bar caption; a switch switches on its press, or here on a click made
    // without one.
    if (m_kind == Kind::Switch && !m_releasing) {
        setChecked(!isChecked());
        showHover(false);
    }
}
