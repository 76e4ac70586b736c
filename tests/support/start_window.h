#pragma once

#include "app/ui/main_window.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"

#include <QString>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

// The main window as a test starts it, shown and exposed; null when it never came on screen, so
// a test asks QVERIFY(window). A seed makes the covered words repeat from run to run; a message
// handler takes the program's messages instead of its dialogs; beforeShow gives the window its
// test doubles before it reads anything.
inline std::unique_ptr<MainWindow>
startWindow(std::optional<quint32> seed = 3,
            const std::function<void(const QString &)> &onMessage = {},
            const std::function<void(MainWindow &)> &beforeShow = {})
{
    auto window = std::make_unique<MainWindow>();
    if (seed)
        window->practice().setRandomSource(std::make_unique<SeededRandomSource>(*seed));
    if (onMessage)
        window->setMessageHandler(onMessage);
    if (beforeShow)
        beforeShow(*window);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}
