#pragma once

#include <QObject>
#include <QString>

class QPoint;

// Follows the pointer across the whole application and reports whenever the hint under it
// changes: the hint of the widget under the pointer, disabled ones included, or of its nearest
// ancestor that has one. It also keeps Qt's own tool tips from ever showing.
class HintTracker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HintTracker)

public:
    explicit HintTracker(QObject *parent = nullptr);
    ~HintTracker() override;

    QString currentHint() const { return m_hint; }
    // Reads the hint at a global point now, as a pointer move there would.
    void updateAt(const QPoint &globalPos);

signals:
    void hintChanged(const QString &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_hint;
};
