#pragma once

#include <QPointer>
#include <QWidget>

// A strip of options shown right under a panel while that panel is shown, with the panel's
// width and its own fixed height, in the dark face of the option panels. The panel keeps its
// own size; sections stack by attaching to the section above them.
class AttachedSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachedSection)

public:
    // Follows the panel: shown right under it while it is shown.
    void attachTo(QWidget *panel);

protected:
    AttachedSection(int height, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    int m_height = 0;
    QPointer<QWidget> m_panel;
};
