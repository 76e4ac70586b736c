#pragma once

#include "progress/progress_records.h"
#include "recite/text_words.h"

#include <QWidget>

class FlatButton;

// How the text on screen is going, laid over the practice panel: its state and retention, a
// line chart of its recitation scores with the due date ahead, and the text itself with its
// weak words shaded by how weak they are. Everything is painted here; it only asks for the
// history to be forgotten and to be closed.
class ProgressPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressPanel)

public:
    explicit ProgressPanel(QWidget *parent = nullptr);

    // progress may be nullptr for a text never practised.
    void showProgress(const QString &title, const QString &text, const TextProgress *progress,
                      const TextHistory &history, qint64 now);

    // The chart's area and the heat map's, for tests and the painting.
    QRect chartRect() const;
    QRect textRect() const;

signals:
    void forgetRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintChart(QPainter &painter) const;
    void paintText(QPainter &painter) const;

    QString m_title;
    QString m_text;
    TextWords m_words;
    QString m_summary;
    QList<ScorePoint> m_scores;
    QList<double> m_weights;
    qint64 m_dueAt = 0;
    qint64 m_now = 0;
    FlatButton *m_forgetButton = nullptr;
    FlatButton *m_closeButton = nullptr;
};
