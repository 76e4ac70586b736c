#pragma once

#include <QWidget>

class PictureButton;
class QLabel;

// The dark strip at the top of the practice panel: the title of the current text, the word
// counter at its right end and the HTML-export picture at its left end.
class TitleStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleStrip)

public:
    static constexpr int stripHeight = 16;

    explicit TitleStrip(QWidget *parent = nullptr);

    // The face of the caption and the counter.
    static QFont stripFont();

    // The caption is a blank followed by the title.
    void setTitle(const QString &title);
    QString caption() const { return m_caption; }
    void setCounter(const QString &text);
    PictureButton *exportButton() const { return m_export; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void placeCounter();

    QString m_caption;
    QLabel *m_counter = nullptr;
    PictureButton *m_export = nullptr;
};
