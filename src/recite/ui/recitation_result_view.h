#pragma once

#include "recite/recitation_result.h"
#include "recite/result_layout.h"
#include "recite/text_words.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <optional>

class FlatButton;
class QLabel;

// A checked recitation shown where the text is practised, in the practice view's font,
// colours and background: every word marked with its outcome (right plain, wrong in colour
// with what was recited small beside it, missing covered, added words inserted in a style of
// their own), a column of line numbers marking the lines with errors, and a strip with the
// ways on.
class RecitationResultView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecitationResultView)

public:
    static constexpr int numberColumnWidth = 45;

    explicit RecitationResultView(QWidget *parent = nullptr);

    // The practice view's look.
    void setLook(const QFont &font, const QColor &text, const QColor &background,
                 const QImage &picture);
    // With the rows laid out beforehand for layoutWidth() in the look's font, or laid out here
    // when there are none.
    void showResult(const QString &text, const TextWords &words, const RecitationResult &result,
                    std::optional<QList<ResultRow>> rows = std::nullopt);
    // The rows of a result in a font at a width; safe on any thread.
    static QList<ResultRow> layRows(const QString &text, const TextWords &words,
                                    const RecitationResult &result, const QFont &font, int width);
    int layoutWidth() const;
    const RecitationResult &result() const { return m_result; }
    const QList<ResultRow> &rows() const { return m_rows; }
    int topRow() const { return m_topRow; }

    // Outcome colours readable on the background: deeper ones on light grounds, lighter ones
    // on dark grounds.
    struct OutcomeColors
    {
        QColor wrong;
        QColor added;
        QColor cover;
        QColor coverText;
        QColor mark;
        QColor missedMark;
    };
    static OutcomeColors outcomeColors(const QColor &background);

signals:
    void retryRequested();
    void reciteAgainRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();
    void setTopRow(int row);
    QRect textArea() const;
    int rowHeight() const;
    int rowsThatFit() const;

    QString m_text;
    TextWords m_words;
    RecitationResult m_result;
    QList<ResultRow> m_rows;
    // The width the rows were laid out for.
    int m_rowsWidth = -1;
    // The lines with any error, and those with no word right, by the text's own lines.
    QList<bool> m_lineHasErrors;
    QList<bool> m_lineMissed;
    int m_topRow = 0;
    int m_wheelRemainder = 0;

    QFont m_font;
    QFont m_smallFont;
    QColor m_textColor{Qt::black};
    QColor m_background{Qt::white};
    QImage m_picture;

    QWidget *m_strip = nullptr;
    QLabel *m_summary = nullptr;
    FlatButton *m_retryButton = nullptr;
    FlatButton *m_againButton = nullptr;
    FlatButton *m_closeButton = nullptr;
};
