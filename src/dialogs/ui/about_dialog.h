#pragma once

#include "widgets/frameless_dialog.h"

#include <functional>

class FlatButton;
class QLabel;
class QUrl;

// The About box: the logo, the product name and a link to the maker's page, with a Close
// button. The link closes the box first and then hands its address to the URL opener (the
// desktop's browser unless a test puts its own in).
class AboutDialog final : public FramelessDialog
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

public slots:
    void openLink();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_logo = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_linkLabel = nullptr;
    FlatButton *m_closeButton = nullptr;
    UrlOpener m_openUrl;
};
