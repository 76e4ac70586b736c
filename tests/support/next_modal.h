#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <source_location>

// The modal widget that is up, if it is a shown Dialog.
template<typename Dialog> Dialog *visibleModal()
{
    auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Answers the next modal dialog of type Dialog, however it comes up (a nested exec() or open()):
// it looks for one every few milliseconds while it lives and hands it to `answer` once. When none
// has come within the bound, or none came before the object goes, the test fails at the line
// that made the object; a modal widget that is up then, or comes up later while the object
// lives, is rejected, and so is the dialog when `answer` failed a check, so that the test never
// hangs in a dialog nobody answers. The bound is generous: on a loaded machine building the
// window and the dialog alone can take seconds.
template<typename Dialog> class NextModal final
{
public:
    static constexpr int boundMs = 60'000;

    explicit NextModal(std::function<void(Dialog *)> answer,
                       std::source_location where = std::source_location::current())
        : m_answer(std::move(answer))
        , m_where(where)
    {
        m_clock.start();
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { look(); });
        m_poll.start();
    }

    ~NextModal()
    {
        if (!m_answered && !m_failed && !QTest::currentTestFailed())
            fail("no modal dialog came before the answer went");
    }

    NextModal(const NextModal &) = delete;
    NextModal &operator=(const NextModal &) = delete;

    bool answered() const { return m_answered; }

private:
    void look()
    {
        if (m_failed) {
            if (QWidget *late = QApplication::activeModalWidget())
                closeModal(late);
            return;
        }
        if (QPointer<Dialog> dialog = visibleModal<Dialog>()) {
            m_poll.stop();
            m_answered = true;
            m_answer(dialog);
            if (dialog && dialog->isVisible() && QTest::currentTestFailed())
                closeModal(dialog);
            return;
        }
        if (m_clock.elapsed() < boundMs)
            return;
        fail("no modal dialog of the expected kind came within the bound");
        if (QWidget *other = QApplication::activeModalWidget())
            closeModal(other);
    }

    void fail(const char *message)
    {
        m_failed = true;
        QTest::qFail(message, m_where.file_name(), int(m_where.line()));
    }

    static void closeModal(QWidget *widget)
    {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
        else
            widget->close();
    }

    std::function<void(Dialog *)> m_answer;
    std::source_location m_where;
    QElapsedTimer m_clock;
    QTimer m_poll;
    bool m_answered = false;
    bool m_failed = false;
};
