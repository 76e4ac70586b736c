#pragma once

#include "widgets/dark_panel.h"

class AboutDialog;
class FlatButton;
class HelpView;
class LineScrollBar;

// The help panel: the idea of the program and its keyboard shortcuts, with Close and About
// buttons and a scroll bar of its own that follows the text. It is laid over an area of its
// parent (the practice panel's place); it never takes the keyboard focus, so the main window's
// keys keep acting while it is open.
class HelpPanel final : public DarkPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpPanel)

public:
    static constexpr int barHeight = 41;

    explicit HelpPanel(QWidget *parent = nullptr);

    // The help text, one entry per line.
    static QStringList helpLines();

    // Lays the panel over `area` (in the parent's coordinates), brings it to the front and
    // shows it; opening it again while open keeps it open.
    void showOver(const QRect &area);
    // Puts the bar back in step with the text: range, thumb, visibility and position.
    void synchroniseScrollBar();

    HelpView *helpView() const { return m_view; }
    LineScrollBar *scrollBar() const { return m_scrollBar; }
    AboutDialog *aboutDialog() const { return m_aboutDialog; }

public slots:
    // Hides the panel (Close, Escape in the main window, another panel opening).
    void closePanel();

signals:
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutChildren() override;
    void showAbout();

    QWidget *m_bar = nullptr;
    FlatButton *m_closeButton = nullptr;
    FlatButton *m_aboutButton = nullptr;
    HelpView *m_view = nullptr;
    LineScrollBar *m_scrollBar = nullptr;
    AboutDialog *m_aboutDialog = nullptr;
};
