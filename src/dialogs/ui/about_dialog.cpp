#include "dialogs/ui/about_dialog.h"

#include "build_info.h"
#include "widgets/chrome_palette.h"
#include "widgets/dialog_placement.h"
#include "widgets/flat_button.h"
#include "widgets/pixel_font.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// The black frame lies around the client area.
constexpr int frame = 1;

QRect inClient(int x, int y, int w, int h)
{
    return {x + frame, y + frame, w, h};
}
} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(u"Form4"_s);
    setModal(true);
    setFixedSize(clientWidth + 2 * frame, clientHeight + 2 * frame);

    auto *logo = new QSvgWidget(u":/dialogs/about/logo.svg"_s, this);
    logo->setObjectName(u"Image1"_s);
    logo->setGeometry(inClient(4, 3, 47, 44));
    m_logo = logo;

    m_nameLabel = new QLabel(QString::fromUtf8(BuildInfo::applicationTitle), this);
    m_nameLabel->setObjectName(u"Label1"_s);
    m_nameLabel->setFont(pixelFont(u"Arial"_s, 16));
    m_nameLabel->setStyleSheet(
        u"color: %1; background: transparent;"_s.arg(ChromePalette::css(ChromePalette::aboutText)));
    m_nameLabel->adjustSize();
    m_nameLabel->move(inClient(51, 3, 0, 0).topLeft());

    m_linkLabel = new QLabel(QString::fromUtf8(BuildInfo::aboutLinkText), this);
    m_linkLabel->setObjectName(u"Label2"_s);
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

    m_closeButton = FlatButton::create(FlatButton::Look::OnDialog, u"FlatButton1"_s, tr("Close"),
                                       inClient(231, 101, 75, 25), this);
    connect(m_closeButton, &FlatButton::clicked, this, &AboutDialog::reject);
}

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

void AboutDialog::centreOn(QWidget *anchor)
{
    DialogPlacement::centreOn(this, anchor);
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

void AboutDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect client = rect().adjusted(frame, frame, -frame, -frame);
    QLinearGradient gradient(client.topLeft(), client.bottomLeft());
    gradient.setColorAt(0.0, ChromePalette::grey);
    gradient.setColorAt(1.0, ChromePalette::panel);
    painter.fillRect(client, gradient);
}

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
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
