#pragma once

#include "widgets/object_names.h"

#include "next_modal.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the program's message dialogs as they come up, one queued key each (Escape when none
// is queued), and keeps what they said and which texts did not fit the dialog's label. Unlike
// NextModal it stands by for the whole test: whether a path asks at all is the test's question.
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
    QStringList cutOff;
    // Runs with each message before it is answered, as a user who reads it and acts.
    std::function<void(const QString &)> onMessage;

private:
    void answer()
    {
        auto *dialog = visibleModal<QDialog>();
        if (!dialog)
            return;
        const auto *label = dialog->findChild<QLabel *>(ObjectNames::MessageForm::message);
        const QString text = label ? label->text() : QString();
        // What the user reads: the break opportunities the dialog adds are invisible.
        seen.append(QString(text).remove(QChar(0x200B)));
        if (label) {
            const QRect room = label->contentsRect();
            const QRect needed = label->fontMetrics().boundingRect(
                room, Qt::TextWordWrap | int(label->alignment()), text);
            if (!room.contains(needed))
                cutOff.append(text);
        }
        if (onMessage)
            onMessage(text);
        QTest::keyClick(dialog, m_keys.isEmpty() ? Qt::Key_Escape : m_keys.takeFirst());
    }

    QTimer m_timer;
    QList<Qt::Key> m_keys;
};
