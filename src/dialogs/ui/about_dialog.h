#pragma once

#include <QDialog>

#include <functional>

class FlatButton;
class QLabel;
class QUrl;

// The About box: the logo, the product name and a link to the maker's page, with a Close
// button. The link closes the box first and then hands its address to the URL opener (the
// desktop's browser unless a test puts its own in).
class AboutDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    using UrlOpener = std::function<bool(const QUrl &)>;

    static constexpr int clientWidth = 312;
    static constexpr int clientHeight = 130;

    explicit AboutDialog(QWidget *parent = nullptr);

    void setUrlOpener(UrlOpener opener);
    QUrl linkUrl() const;

    // Centres the box on `anchor` (by default the parent's window) and runs it modally.
    int showCentredOn(QWidget *anchor = nullptr);
    void centreOn(QWidget *anchor);

public slots:
    void openLink();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_logo = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_linkLabel = nullptr;
    FlatButton *m_closeButton = nullptr;
    UrlOpener m_openUrl;
};
