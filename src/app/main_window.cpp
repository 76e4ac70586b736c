#include "app/main_window.h"

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(tr("Versalo"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(800, 600);
    setMinimumSize(600, 600);
}
