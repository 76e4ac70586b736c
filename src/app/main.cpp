#include "app/main_window.h"
#include "build_info.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(BuildInfo::applicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(BuildInfo::applicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(BuildInfo::desktopFileName));
    MainWindow window;
    window.show();
    return QApplication::exec();
}
