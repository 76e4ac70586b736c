#pragma once

#include <QLabel>
#include <QRect>
#include <QTimer>

#include <functional>

// The hint bubble: a dark blue strip across the practice panel that shows the hint of the
// control under the resting pointer, 150 ms after the hint last changed. Every change hides it
// first; it stays away while hints are off or while the host says a covering panel is open.
class HintBubble final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HintBubble)

public:
    // Where the strip goes, in the bubble's parent's coordinates: across `panel`, its lower edge
    // on `bottom`, one `lineHeight` per wrapped line of text.
    struct Placement
    {
        QRect panel;
        int bottom = 0;
        int lineHeight = 0;
    };

    explicit HintBubble(QWidget *parent = nullptr);

    void setPlacementSource(std::function<Placement()> source);
    // Asked on every hint change; true keeps the bubble hidden (editor, browser, help panel).
    void setSuppressor(std::function<bool()> suppressed);

    bool hintsOn() const { return m_hintsOn; }
    // Switching hints off hides a shown or waiting bubble at once.
    void setHintsOn(bool on);

    bool isArmed() const { return m_showTimer.isActive(); }
    static constexpr int showDelayMs = 150;

public slots:
    // The hint under the pointer changed.
    void showHint(const QString &text);
    // Hides the bubble and drops a pending show.
    void hideBubble();

private:
    void place(const QString &text, const Placement &placement);

    QTimer m_showTimer;
    std::function<Placement()> m_placementSource;
    std::function<bool()> m_suppressed;
    bool m_hintsOn = true;
};
