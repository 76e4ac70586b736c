#pragma once

#include "progress/review_grade.h"

#include <QByteArray>
#include <QWidget>

// The one-key question after free practice, shown at the foot of the practice panel when the
// learner leaves a text: 1 to 4 grades how well the text was known; any other key, or a
// click, lets it go without a grade (and the key does what it always does).
class SelfGradePrompt final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelfGradePrompt)

public:
    static constexpr int promptHeight = 30;

    explicit SelfGradePrompt(QWidget *parent = nullptr);

    // Shown along the bottom edge of the parent.
    void offer(const QByteArray &fingerprint, const QString &title);
    QByteArray fingerprint() const { return m_fingerprint; }

signals:
    void graded(const QByteArray &fingerprint, Grade grade);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QByteArray m_fingerprint;
    QString m_title;
};
