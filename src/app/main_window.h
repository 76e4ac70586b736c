#pragma once

#include <QWidget>

// The frameless main window: chrome, practice panel and the overlays laid over it.
class MainWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
};
