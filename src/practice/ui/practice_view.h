#pragma once

#include "practice/render_result.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class QFontMetricsF;
class QTextLayout;

// The practice view: our own painted, read-only text view. It shows display lines that are
// already broken where they should be, scrolls by whole lines only, has no caret and selects
// nothing. Each token is painted at the x position the engine measured for it, so that what the
// reveal finds under a point is what the user sees there.
class PracticeView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PracticeView)

public:
    static constexpr int margin = 10;

    explicit PracticeView(QWidget *parent = nullptr);

    // The lines of a render: each token is painted at the left margin plus its x.
    void setLines(const ShownLines &lines);
    // The plain text, one run per line: the quick reveal and the text before a first render.
    void setPlainLines(const QStringList &lines);
    // Plain lines come back as lines of one token each.
    ShownLines lines() const;
    int lineCount() const { return int(m_plain ? m_plainLines.size() : m_lines.size()); }

    int lineHeight() const;
    // The whole lines that fit into the view's height.
    int linesThatFit() const;
    // The width the text wraps at: the view's width less both margins.
    int textWidth() const { return qMax(1, width() - 2 * margin); }

    int topLine() const { return m_topLine; }
    // Kept within 0 and the last top line the scroll bar can reach. Where more lines are to
    // come and the line asked for is near the end of those set, the rest is asked for first.
    void setTopLine(int line);
    // The lines set are the start of a long text whose rest is still being laid out.
    void setLinesToCome(bool toCome) { m_linesToCome = toCome; }
    int maximumTopLine() const;

    // Display lines marked with a band behind their text: the line being read aloud, the gap
    // of a line run, the lines it missed. Empty for none.
    void setMarkedLines(const QList<int> &lines);
    const QList<int> &markedLines() const { return m_markedLines; }

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // Tiled over the whole view, moving with the text; a null image removes it.
    void setBackgroundPicture(const QImage &picture);
    const QImage &backgroundPicture() const { return m_picture; }

signals:
    // Whatever moved it: the wheel, the keys or the program.
    void topLineChanged(int topLine);
    void mouseMoved(QPoint position);
    void mousePressed(QPoint position, Qt::MouseButton button);
    void mouseReleased(QPoint position, Qt::MouseButton button);
    // The pointer went on to some other widget.
    void pointerLeft();
    // Scrolling went past the lines set while more are to come; the lines of the whole text
    // are set before the call returns.
    void restWanted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // The view draws nothing of the focus, so gaining or losing it repaints nothing.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintToken(QPainter &painter, const QFontMetricsF &metrics, const QString &token, qreal x,
                    qreal baseline, bool &covered) const;
    // Whether the rows on screen would look the same with these lines at the same top line.
    bool showsSameRows(const ShownLines &lines) const;
    bool showsSameRows(const QStringList &lines) const;
    template<typename Lines, typename SameRow>
    bool sameRowsShown(const Lines &shown, const Lines &next, SameRow sameRow) const;
    // The rows a paint of the whole view draws: from the top line to the one cut by the edge.
    int lastRowShown() const;
    // A run of text laid out (and measured when asked) once in the painter's font: shaping is
    // most of the cost of drawing it, and the visible tokens repeat from one paint to the next.
    struct LaidOutRun
    {
        std::shared_ptr<QTextLayout> layout;
        qreal advance = -1; // not measured yet
    };
    LaidOutRun &laidOut(const QString &text, const QPainter &painter) const;
    static void drawRun(QPainter &painter, const LaidOutRun &run, qreal x, qreal baseline);

    // Plain lines are painted as they are; a long text is laid out anew on every resize, and
    // a render follows at once.
    bool m_plain = false;
    QStringList m_plainLines;
    ShownLines m_lines;
    int m_topLine = 0;
    bool m_linesToCome = false;
    QList<int> m_markedLines;
    int m_wheelRemainder = 0;
    QColor m_textColor{Qt::black};
    QColor m_backgroundColor{Qt::white};
    QImage m_picture;
    mutable QFont m_layoutFont;
    // One cache for each layout direction (indexed by Qt::LayoutDirection): the window's own
    // repaint and a render into an image give their painters different ones, and neither
    // should cost the other its runs.
    mutable std::array<QHash<QString, LaidOutRun>, 3> m_layouts;
};
