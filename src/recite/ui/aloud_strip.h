#pragma once

#include "widgets/foot_strip.h"

#include <QStringList>

class FlatButton;
class QLabel;

// The strip along the foot of the practice view while a recitation is said aloud: that the
// program is listening and for how long, the words heard so far as they come, and a button to
// end it. Its button never takes the focus, so the keys keep going to the window.
class AloudStrip final : public FootStrip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AloudStrip)

public:
    explicit AloudStrip(QWidget *view = nullptr);

    void showListening(double seconds);
    // The last of the words fit on the line; the newest are on the right.
    void showHeard(const QStringList &words);
    QString statusText() const;
    QString heardText() const;

signals:
    void stopRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_status = nullptr;
    QLabel *m_heard = nullptr;
    FlatButton *m_stop = nullptr;
    QStringList m_words;
};
