/*
 * Places a button bar above a text view with a scroll bar at its right, and keeps view and scroll
 * bar in step through signals in both directions. A move of the bar calls HelpView::setTopLine,
 * whose topLineChanged leads back to synchroniseScrollBar(); the exchange ends there because
 * setTopLine ignores an unchanged line. The text is loaded into the view in the constructor, and
 * the panel stays hidden until showOver() places it.
 */
#include "dialogs/ui/help_panel.h"

#include "dialogs/ui/about_dialog.h"
#include "dialogs/ui/help_view.h"
#include "practice/line_scrolling.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/line_scroll_bar.h"
#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QEvent>
#include <QFile>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::SecondaryForm::Help;

HelpPanel::HelpPanel(QWidget *parent)
    : DarkPanel(parent)
{
    setObjectName(Names::panel);
    // Qt holds back the resize event of a widget that has not been shown, so resizeEvent() does
    // not run here, before the children exist.
    resize(433, 562);

    m_bar = new QWidget(this);
    m_bar->setObjectName(Names::buttonBar);
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(u"#%1 { background: %2; }"_s.arg(
        Names::buttonBar, ChromePalette::css(ChromePalette::strip)));
    m_closeButton = FlatButton::create(FlatButton::Look::OnStrip, Names::closeButton, tr("Close"),
                                       QRect(3, 5, 74, 25), m_bar);
    m_aboutButton = FlatButton::create(FlatButton::Look::OnStrip, Names::aboutButton, tr("About"),
                                       QRect(83, 5, 74, 25), m_bar);
    connect(m_closeButton, &FlatButton::clicked, this, &HelpPanel::closePanel);
    connect(m_aboutButton, &FlatButton::clicked, this, &HelpPanel::showAbout);

    m_view = new HelpView(this);
    m_view->setObjectName(Names::view);
    m_view->setFont(pixelFont(u"Courier New"_s, 13));
    m_view->setColors(ChromePalette::silver, ChromePalette::panel);
    m_view->setText(helpLines().join(u"\r\n"_s));

    m_scrollBar = new LineScrollBar(LineScrollBar::Look::Dark, this);
    m_scrollBar->setObjectName(Names::scrollBar);

    // A move of the bar scrolls the text; a scroll of the text (wheel) moves the bar.
    connect(m_scrollBar, &LineScrollBar::valueChanged, m_view, &HelpView::setTopLine);
    connect(m_view, &HelpView::topLineChanged, this, &HelpPanel::synchroniseScrollBar);

    m_aboutDialog = new AboutDialog(this);

    // Needs the bar, the view and the scroll bar, so it comes after their creation.
    layoutChildren();
    hide();
}

QStringList HelpPanel::helpLines()
{
    QFile file(u":/dialogs/help/help_text.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // With the CRs gone and one final newline cut, "a\r\nb\r\n" gives "a" and "b"; without the cut
    // an empty third line would follow.
    text.remove(u'\r');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

void HelpPanel::showOver(const QRect &area)
{
    setGeometry(area);
    // Done by hand because setGeometry() brings no resize event when the size is unchanged, and a
    // late one while the panel is hidden.
    layoutChildren();
    synchroniseScrollBar();
    raise();
    show();
}

void HelpPanel::synchroniseScrollBar()
{
    // The thumb's share of the groove is the share of the text that shows.
    const int rows = m_view->visibleLineCount();
    m_scrollBar->follow({.lineCount = m_view->lineCount(),
                         .visibleRows = rows,
                         .pageRows = rows,
                         .topLine = m_view->topLine(),
                         .lastTopLine = m_view->maximumTopLine()});
}

void HelpPanel::closePanel()
{
    // Keeps closed() to one signal per closing. isHidden() looks at the panel's own state, so an
    // open panel still counts as open while its window is hidden.
    if (isHidden())
        return;
    hide();
    emit closed();
}

void HelpPanel::resizeEvent(QResizeEvent *)
{
    layoutChildren();
    synchroniseScrollBar();
}

void HelpPanel::layoutChildren()
{
    const int w = width();
    const int h = height();
    m_bar->setGeometry(0, 0, w, barHeight);
    const int barWidth = LineScrollBar::barWidth(LineScrollBar::Look::Dark);
    // Clamped at 0 for a panel smaller than its bars; at a height of 562 the text gets 562 - 41 =
    // 521.
    const int textWidth = qMax(0, w - barWidth);
    const int textHeight = qMax(0, h - barHeight);
    m_view->setGeometry(0, barHeight, textWidth, textHeight);
    m_scrollBar->setGeometry(textWidth, barHeight, barWidth, textHeight);
}

void HelpPanel::showAbout()
{
    // The panel stays open behind the dialog.
    m_aboutDialog->showCentredOn(window());
}
