#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class PracticePanel;
class PracticeSession;
class PracticeView;

// Keeps the practice panel in step with the practice session: the view's lines, font and
// colours, the reveal bubble, the scroll bar, the line numbers, the word counter, the title,
// and the bottom bar's mode marks and track bar. It holds no state of the session; what the
// user does in the view, the scroll bar and the track bar it passes on to the session.
class PracticePresenter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticePresenter)

public:
    PracticePresenter(PracticeSession *session, PracticePanel *panel, QObject *parent = nullptr);

    // The reveal bubble stays behind this panel while it is shown.
    void setRevealBubbleCover(QWidget *cover);

public slots:
    void hideRevealBubble();
    void syncScrollBar();
    void refreshLineNumbers();

signals:
    // After every render that reached the view.
    void rendered();

private:
    PracticeView *view() const;
    void connectSession();
    void connectPanel();
    void applyFont();
    void applyColors();
    // The lines the session says the view shows, at the same top line.
    void showLines();
    void syncAmountTrackBar();
    void updateWordCounter();
    void markActiveMode();
    void markSpreadEvenly();
    void revealAt(QPoint position);
    // Whether a point of the view may show the bubble: not left of the view or above its
    // first line.
    bool isRevealable(QPoint position) const;
    void onViewMouseMoved(QPoint position);
    void onViewMousePressed(QPoint position);
    void onViewTopLineChanged();
    void onScrollBarMoved(int value);
    void onRendered();

    PracticeSession *m_session = nullptr;
    PracticePanel *m_panel = nullptr;
    QPointer<QWidget> m_revealBubbleCover;
    QPoint m_lastHover;
    // The top line before a render, and the anchor word of a font-size change.
    int m_topBeforeRender = 0;
    qsizetype m_fontSizeAnchor = 0;
};
