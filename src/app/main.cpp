#include "app/app_session.h"
#include "app/command_line.h"
#include "app/ui/main_window.h"
#include "build_info.h"

#include <QApplication>
#include <QFontMetricsF>

#include <fontconfig/fontconfig.h>

#include <thread>

int main(int argc, char *argv[])
{
    if (CommandLine::isToolRun(argc, argv))
        return CommandLine::run(argc, argv);
    // Reading the font configuration and the collection takes milliseconds that the first
    // paint would wait for: they are read while the application connects to the display.
    std::thread fontConfiguration([] { FcInit(); });
    AppSession::readAhead();
    QApplication app(argc, argv);
    fontConfiguration.join();
    // Qt looks a face's fallbacks up once for all threads, about a millisecond a family, and
    // the window's thread waits a while for the accessibility bridge that its first widget
    // wakes: the first paint's faces are loaded on a thread meanwhile.
    const std::jthread firstFaces([] {
        for (const QFont &face : MainWindow::firstPaintFaces())
            QFontMetricsF(face).height();
    });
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
