/*
 * Watches all events of the application through a filter on qApp and works out the hint under the
 * pointer from moves, enters and leaves. The last hint is kept, so hintChanged goes out only when
 * the text differs.
 */
#include "app/ui/hint_tracker.h"

#include "widgets/hint.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

HintTracker::HintTracker(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

HintTracker::~HintTracker()
{
    qApp->removeEventFilter(this);
}

void HintTracker::updateAt(const QPoint &globalPos)
{
    const QString hint = Hint::of(QApplication::widgetAt(globalPos));
    if (hint == m_hint)
        return;
    m_hint = hint;
    emit hintChanged(m_hint);
}

bool HintTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // Returning true ends the event here, before a widget can show its tool tip.
        return true;
    case QEvent::MouseMove:
        // Every widget on the way up sees the same move; the hint is read only once for it.
        if (watched->isWidgetType()) {
            const auto *move = static_cast<QMouseEvent *>(event);
            updateAt(move->globalPosition().toPoint());
        }
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        // A leave event carries no position, so both cases ask the cursor.
        if (watched->isWidgetType())
            updateAt(QCursor::pos());
        break;
    default:
        break;
    }
    return false;
}
