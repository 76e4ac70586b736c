#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

// Answers the program's message dialogs as they come up, one queued key each (Escape when none
// is queued), and keeps what they said.
class DialogAnswerer final : public QObject
{
public:
    DialogAnswerer()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        m_timer.start();
    }

    void queue(Qt::Key key) { m_keys.append(key); }
    QStringList seen;

private:
    void answer()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const auto *label = dialog->findChild<QLabel *>(QStringLiteral("ULabel1"));
        seen.append(label ? label->text() : QString());
        QTest::keyClick(dialog, m_keys.isEmpty() ? Qt::Key_Escape : m_keys.takeFirst());
    }

    QTimer m_timer;
    QList<Qt::Key> m_keys;
};
