#pragma once

// The other side of the real-window comparisons, run as a process of its own: a QPlainTextEdit
// showing the text of a file (F5 gives it the text anew, F6 and F7 zoom in and out), or an
// empty QWidget. bench_window_latency runs them from its own executable, which links all the
// program's libraries, and from bench_window_peer, which links Qt Widgets alone.

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QWidget>

#include <cstring>

namespace WindowPeer {

using namespace Qt::StringLiterals;

inline int showPlainTextEdit(int argc, char **argv, const QString &path)
{
    QApplication app(argc, argv);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromUtf8(file.readAll());
    QPlainTextEdit edit;
    edit.setFont(QFont(u"Courier New"_s, 10));
    edit.setReadOnly(true);
    edit.resize(800, 600);
    edit.setPlainText(text);
    const auto shortcut = [&](Qt::Key key, auto action) {
        QObject::connect(new QShortcut(QKeySequence(key), &edit), &QShortcut::activated, &edit,
                         action);
    };
    shortcut(Qt::Key_F5, [&] { edit.setPlainText(text); });
    shortcut(Qt::Key_F6, [&] { edit.zoomIn(1); });
    shortcut(Qt::Key_F7, [&] { edit.zoomOut(1); });
    edit.show();
    return app.exec();
}

inline int showMinimalWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}

// One of the two when the arguments ask for it; -1 otherwise.
inline int runIfAsked(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--plain-text-edit") == 0)
        return showPlainTextEdit(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "--minimal-window") == 0)
        return showMinimalWindow(argc, argv);
    return -1;
}

} // namespace WindowPeer
