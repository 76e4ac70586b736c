#include "app/command_line.h"
#include "app/ui/main_window.h"
#include "build_info.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (CommandLine::isToolRun(argc, argv))
        return CommandLine::run(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(BuildInfo::applicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(BuildInfo::applicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(BuildInfo::desktopFileName));
    MainWindow window;
    // The collection is open in another copy, and the user chose not to open it here.
    if (window.session().isQuitChosen())
        return 0;
    window.show();
    return QApplication::exec();
}
