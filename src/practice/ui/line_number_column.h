#pragma once

#include <QWidget>

// The column left of the practice view with the numbers of the visible display lines, from 1,
// in the view's font so that each number stands level with its line. It takes no input and
// always shows as many numbers as rows fit, running on past the end of a short text.
class LineNumberColumn final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineNumberColumn)

public:
    static constexpr int columnWidth = 45;

    explicit LineNumberColumn(QWidget *parent = nullptr);

    int topLine() const { return m_topLine; }
    // The numbers shown run from topLine + 1 for rows() rows.
    void setTopLine(int topLine);
    int rows() const;
    int lineHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_topLine = 0;
};
