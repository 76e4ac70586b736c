#pragma once

#include "widgets/chrome_palette.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QTextLayout;

// A read-only text view that wraps its paragraphs at its width and scrolls by whole display
// lines. It has no scroll bar of its own and never takes the keyboard focus; whoever pairs it
// with a bar listens to topLineChanged().
class HelpView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpView)

public:
    static constexpr int sideMargin = 8;

    explicit HelpView(QWidget *parent = nullptr);
    ~HelpView() override;

    // Paragraphs are the text's lines; CR LF, LF and CR all end one.
    void setText(const QString &text);
    QString text() const;
    void setColors(const QColor &text, const QColor &background);

    int lineCount() const;
    int lineHeight() const;
    // The whole lines that fit in the view.
    int visibleLineCount() const;
    QString displayLine(int line) const;

    int topLine() const { return m_topLine; }
    int maximumTopLine() const;

public slots:
    void setTopLine(int line);

signals:
    // Reported for every change of the top line, whatever caused it.
    void topLineChanged(int line);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct LineRef
    {
        int paragraph = 0;
        int line = 0;
    };

    void ensureLayout() const;
    void invalidateLayout();

    QColor m_textColor{ChromePalette::silver};
    QColor m_background{ChromePalette::panel};
    QStringList m_paragraphs;
    mutable std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    mutable QList<LineRef> m_lines;
    mutable int m_layoutWidth = -1;
    int m_topLine = 0;
    int m_wheelRemainder = 0;
};
