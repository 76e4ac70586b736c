/*
 * Shows the hint of the control under the pointer after a short rest. showHint() hides the strip,
 * places it for the new text and starts a one-shot timer, whose end brings it to the front. The
 * host supplies two callbacks, one for the place and one that can hold the bubble back; the second
 * is asked both when the hint changes and when the timer ends.
 */
#include "app/ui/hint_bubble.h"

#include "widgets/chrome_palette.h"
#include "widgets/object_names.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::SecondaryForm;

HintBubble::HintBubble(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(Names::hintBubble);
    QFont bubbleFont(u"Courier New"_s);
    bubbleFont.setStyleHint(QFont::TypeWriter);
    bubbleFont.setPixelSize(13);
    setFont(bubbleFont);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ChromePalette::hint);
    colors.setColor(QPalette::WindowText, Qt::white);
    setPalette(colors);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    // A passive strip: the pointer and clicks go through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();

    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(showDelayMs);
    connect(&m_showTimer, &QTimer::timeout, this, [this] {
        // A panel that opened while the show was pending (a click on its button) wins.
        if (m_suppressed && m_suppressed())
            return;
        raise();
        show();
    });
}

void HintBubble::setPlacementSource(std::function<Placement()> source)
{
    m_placementSource = std::move(source);
}

void HintBubble::setSuppressor(std::function<bool()> suppressed)
{
    m_suppressed = std::move(suppressed);
}

void HintBubble::setHintsOn(bool on)
{
    m_hintsOn = on;
    if (!on)
        hideBubble();
}

void HintBubble::hideBubble()
{
    m_showTimer.stop();
    hide();
}

void HintBubble::showHint(const QString &text)
{
    hideBubble();
    if (!m_hintsOn || (m_suppressed && m_suppressed()))
        return;
    // Without text or a source for the place there is nothing to show, and the timer stays stopped
    // by hideBubble() above.
    if (text.isEmpty() || !m_placementSource)
        return;
    place(text, m_placementSource());
    m_showTimer.start();
}

void HintBubble::place(const QString &text, const Placement &placement)
{
    const int panelWidth = placement.panel.width();
    int height = placement.lineHeight;
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text);
    // The height comes from the unwrapped width: a text 1000 wide in a panel 706 wide gives 1000 /
    // 706 + 1 = 2 lines. The strip grows upwards, as its lower edge stays on placement.bottom.
    if (panelWidth > 0 && textWidth > panelWidth)
        height = placement.lineHeight * (textWidth / panelWidth + 1);
    setGeometry(placement.panel.left(), placement.bottom - height, panelWidth + 1, height);
    setText(text);
}
