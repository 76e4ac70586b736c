#pragma once

#include <QWidget>

// The white bubble that shows the real word (or the whole line) over its place in the
// practice view. It never takes keyboard or mouse input, so pointer moves over it still reach
// the view beneath.
class RevealBubble final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RevealBubble)

public:
    // The white frame around the text.
    static constexpr int padding = 2;

    explicit RevealBubble(QWidget *parent = nullptr);

    // Places and fills the bubble so that its text's top-left corner lies at textTopLeft (in
    // the parent's coordinates); the visibility does not change.
    void place(const QString &text, const QFont &font, QPoint textTopLeft, int lineHeight);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
