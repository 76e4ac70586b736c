/*
 * Builds a fixed-size box from absolutely placed children and gives its input two outcomes:
 * closing, or closing and opening the link. Close and Escape end in reject(), while a click on the
 * link label arrives through an event filter and goes to openLink(). The title, link text and
 * address come from BuildInfo, and the address is opened through a replaceable function.
 */
#include "dialogs/ui/about_dialog.h"

#include "build_info.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSvgWidget>
#include <QUrl>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::AboutForm;

namespace {
// Shifts client coordinates past the frame: (4, 3) becomes (4 + rim, 3 + rim), while the size
// stays as given.
QRect inClient(int x, int y, int w, int h)
{
    return {x + FramelessDialog::rim, y + FramelessDialog::rim, w, h};
}
} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : FramelessDialog(Qt::black, parent)
    , m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(Names::window);
    // The rim counts twice, once for each side, which leaves exactly 312 by 130 for the client
    // area.
    setFixedSize(clientWidth + 2 * rim, clientHeight + 2 * rim);

    auto *logo = new QSvgWidget(u":/dialogs/about/logo.svg"_s, this);
    logo->setObjectName(Names::logo);
    logo->setGeometry(inClient(4, 3, 47, 44));
    m_logo = logo;

    m_nameLabel = new QLabel(QString::fromUtf8(BuildInfo::applicationTitle), this);
    m_nameLabel->setObjectName(Names::nameLabel);
    m_nameLabel->setFont(pixelFont(u"Arial"_s, 16));
    m_nameLabel->setStyleSheet(
        u"color: %1; background: transparent;"_s.arg(ChromePalette::css(ChromePalette::aboutText)));
    m_nameLabel->adjustSize();
    // Just the corner is used, because adjustSize() has already taken the size from the text and
    // font.
    m_nameLabel->move(inClient(51, 3, 0, 0).topLeft());

    m_linkLabel = new QLabel(QString::fromUtf8(BuildInfo::aboutLinkText), this);
    m_linkLabel->setObjectName(Names::linkLabel);
    QFont linkFont = pixelFont(u"Arial"_s, 11);
    linkFont.setUnderline(true);
    m_linkLabel->setFont(linkFont);
    m_linkLabel->setTextFormat(Qt::PlainText);
    m_linkLabel->setStyleSheet(
        u"color: %1; background: transparent;"_s.arg(ChromePalette::css(ChromePalette::aboutText)));
    m_linkLabel->setCursor(Qt::PointingHandCursor);
    m_linkLabel->adjustSize();
    m_linkLabel->move(inClient(201, 3, 0, 0).topLeft());
    m_linkLabel->installEventFilter(this);

    m_closeButton = FlatButton::create(FlatButton::Look::OnDialog, Names::closeButton, tr("Close"),
                                       inClient(231, 101, 75, 25), this);
    connect(m_closeButton, &FlatButton::clicked, this, &AboutDialog::reject);
}

// An empty function is accepted too: openLink() then closes the box and opens nothing.
void AboutDialog::setUrlOpener(UrlOpener opener)
{
    m_openUrl = std::move(opener);
}

QUrl AboutDialog::linkUrl() const
{
    return QUrl(QString::fromUtf8(BuildInfo::aboutLinkUrl));
}

int AboutDialog::showCentredOn(QWidget *anchor)
{
    centreOn(anchor);
    return exec();
}

void AboutDialog::openLink()
{
    // Closed first, so that the browser comes up in front of the main window, not the box.
    reject();
    if (m_openUrl)
        m_openUrl(linkUrl());
}

void AboutDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position is checked: dragging off the label before letting go cancels the click.
    if (watched == m_linkLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            m_linkLabel->rect().contains(mouse->position().toPoint())) {
            openLink();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
