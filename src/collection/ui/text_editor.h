#pragma once

#include "widgets/dark_panel.h"

class FlatButton;
class LineScrollBar;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The editor panel laid over the practice panel: a title field and a plain text area with its
// own scroll bar, and the Accept and Cancel buttons. It only holds what is being edited; what
// Accept does with it belongs to whoever listens to accepted().
class TextEditor final : public DarkPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextEditor)

public:
    // Kept as the values 0 and 1 the editor has always used for them.
    enum class Mode { AddNew = 0, EditCurrent = 1 };

    explicit TextEditor(QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

    // The field as typed, blanks included.
    QString titleText() const;
    // Shows a title whole, even one longer than may be typed.
    void setTitleText(const QString &title);

    // The text with its lines separated by "\n", every other character kept as it is.
    QString text() const;
    void setText(const QString &text);
    // Replaces the whole content with `text`, as a paste over everything; an empty `text`
    // pastes nothing and leaves the old content, all of it selected.
    void pasteOverAll(const QString &text);

    QPlainTextEdit *textArea() const { return m_textArea; }
    QLineEdit *titleField() const { return m_titleField; }

signals:
    void accepted();
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutChildren() override;
    void syncScrollBar();
    void scrollTextTo(int line);

    Mode m_mode = Mode::AddNew;
    QWidget *m_buttonBar = nullptr;
    FlatButton *m_acceptButton = nullptr;
    FlatButton *m_cancelButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QLineEdit *m_titleField = nullptr;
    QWidget *m_textBox = nullptr;
    QPlainTextEdit *m_textArea = nullptr;
    LineScrollBar *m_scrollBar = nullptr;
};
