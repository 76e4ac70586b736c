/*
 * Keeps a strip glued under another widget by watching that widget's events. attachTo() installs
 * the filter and hides the section; from then on the panel's events drive follow() or hide(). A
 * shown, moved or hidden section sends the same events itself, so a section attached to it follows
 * in turn.
 */
#include "widgets/attached_section.h"

#include "widgets/chrome_palette.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor sectionText(220, 220, 220);
const QColor sectionFrame(0, 0, 0);

} // namespace

AttachedSection::AttachedSection(int height, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
{
    setFixedHeight(height);
    QPalette palette = this->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, sectionText);
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, ChromePalette::panel);
    setPalette(palette);
}

void AttachedSection::attachTo(QWidget *panel)
{
    m_panel = panel;
    panel->installEventFilter(this);
    hide();
}

bool AttachedSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
            follow();
            break;
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AttachedSection::follow()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    // setParent() hides a widget, so the show() below is also needed after a change of parent.
    if (parentWidget() != m_panel->parentWidget())
        setParent(m_panel->parentWidget());
    // The panel's position is relative to its parent, so it holds here only once both share that
    // parent. A panel at y 100 and 40 high puts the section at y 140.
    setGeometry(m_panel->x(), m_panel->y() + m_panel->height(), m_panel->width(), m_height);
    show();
    raise();
}

void AttachedSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), sectionFrame);
    // No inset at the top: the frame shows at the sides and foot only.
    painter.fillRect(rect().adjusted(1, 0, -1, -1), ChromePalette::face);
}
