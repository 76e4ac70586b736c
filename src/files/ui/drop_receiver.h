#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

// Lets a window take drops: files from a file manager (local files only) and text dragged
// from another program. It watches the window's drag and drop events and reports what was
// dropped; whoever listens decides what becomes of it. Children that take drops themselves
// (an edit field) keep theirs.
class DropReceiver final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropReceiver)

public:
    explicit DropReceiver(QWidget *window);

    // The local files of a drop, in the order given; empty when it holds none.
    static QStringList localFiles(const QMimeData &data);

signals:
    void filesDropped(const QStringList &paths);
    void textDropped(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
