/*
 * Answers a window's drag and drop events in its place and turns a drop into filesDropped or
 * textDropped. The constructor makes the window accept drops and installs the filter; eventFilter
 * returns true for the events it handles, so the window's own handlers do not see them.
 */
#include "files/ui/drop_receiver.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// The window is also the parent, so the filter is deleted with it; it must not be null.
DropReceiver::DropReceiver(QWidget *window)
    : QObject(window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

QStringList DropReceiver::localFiles(const QMimeData &data)
{
    QStringList paths;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool DropReceiver::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QMimeData *data = drag->mimeData();
        if (data && (!localFiles(*data).isEmpty() || data->hasText()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        if (!data)
            return true;
        // A file manager offers the paths as text too: files come first.
        if (const QStringList paths = localFiles(*data); !paths.isEmpty())
            emit filesDropped(paths);
        else if (data->hasText())
            emit textDropped(data->text());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
