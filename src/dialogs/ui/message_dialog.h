#pragma once

#include "widgets/frameless_dialog.h"

class FlatButton;
class QLabel;
struct DialogMessage;

// The program's own modal message box: a short text and one or two buttons with the caller's
// captions, drawn in the dark style and centred on the window it is shown for. Its result is
// 1 for the first button and 0 for anything else (second button, Escape, a close by the window
// manager).
class MessageDialog final : public FramelessDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageDialog)

public:
    explicit MessageDialog(QWidget *parent = nullptr);

    // Fills the dialog, centres it on `anchor` (by default the parent's window) and runs it
    // modally; returns when it has closed, with its result.
    int showMessage(const QString &message, const QString &firstCaption,
                    const QString &secondCaption = {}, QWidget *anchor = nullptr);
    int showMessage(const DialogMessage &message, QWidget *anchor = nullptr);

    // The first two steps of showMessage without running it, for callers that prefer open().
    void prepare(const QString &message, const QString &firstCaption,
                 const QString &secondCaption = {}, QWidget *anchor = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_messageLabel = nullptr;
    FlatButton *m_firstButton = nullptr;
    FlatButton *m_secondButton = nullptr;
};
