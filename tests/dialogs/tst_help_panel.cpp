/*
 * Tests the help panel inside a small window that has a practice panel and a line edit to hold the
 * focus. The panel is laid over the practice panel's rectangle, and its view and scroll bar must
 * stay in step whichever one moves first. The scroll tests compare the bar's range and value with
 * the view's top line, counted in display lines after wrapping. Further tests cover the exact
 * text, closing, focus, and the about dialog opened from the panel.
 */
#include "dialogs/ui/about_dialog.h"
#include "dialogs/ui/help_panel.h"
#include "dialogs/ui/help_view.h"
#include "widgets/flat_button.h"
#include "widgets/line_scroll_bar.h"
#include "widgets/object_names.h"

#include "next_modal.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

// The help panel laid over a stand-in for the practice panel of a window.
class TestHelpPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void helpText_isWordForWord();
    void panel_isHiddenUntilShownAndCoversTheArea();
    void showTwice_keepsItOpen_closeHides();
    void barDraggedToEnd_showsLastShortcutLine();
    void wheel_movesBarWithoutScrollingTwice();
    void followedWidgetResized_panelAndBarFollow();
    void textShorterThanView_hidesBar();
    void panel_neverTakesTheFocus();
    void about_opensModallyAndPanelStaysOpen();

private:
    // Root of the widget tree; the widgets below are deleted with it.
    QWidget *m_window = nullptr;
    QWidget *m_practicePanel = nullptr;
    // Gives the focus a place outside the help panel, so that a click which steals it can be
    // noticed.
    QLineEdit *m_focusHolder = nullptr;
    HelpPanel *m_panel = nullptr;
};

namespace {
// One entry per text line, 38 in all. Adjacent literals without a comma join into one entry, which
// is how the long paragraph stays a single line. The comparison is exact, so leading, trailing and
// padding spaces count, and the entry with a single space differs from the empty ones. A change to
// the help text must be repeated here, and a new line also changes the count checked in
// helpText_isWordForWord.
const QStringList expectedHelpLines = {
    u""_s,
    u"Memorize faster by Practicing Recalling instead of Repeating"_s,
    u""_s,
    u"This is the most important idea behind of any type of text memorization. Just "
    u"reading something you want to memorize fires different connections in your "
    u"brain than the act of recalling. This is how you learn and memorize faster\u2013by "
    u"practicing recalling, not repeating. What this means is that simply reading a "
    u"particular piece of text again and again is not going to be the shortest path "
    u"to memorization. What you need is let your brain practice recalling the text "
    u"and in doing so strengthen the same pathways that will fire when you need to "
    u"remember the text later on. You can\u2019t practice recalling until the "
    u"information is at least partially contained in your long term memory. That "
    u"means that you should read the text couple of times to get acquainted with it "
    u"and then you can start using different tools that Tavisolt provides. Not only "
    u"it is fun but it also makes the process of committing the text into your long "
    u"term memory much faster and deeper."_s,
    u""_s,
    u"Use it to:"_s,
    u" "_s,
    u"-      Memorize: poems, scripts, monologues, speeches..."_s,
    u"-      Memorize: song lyrics, jokes and one liners... "_s,
    u"-      Study for exams"_s,
    u"-      Practice foreign languages"_s,
    u"-      Have fun"_s,
    u"Keyboard shortcuts:"_s,
    u""_s,
    u"Show all               [ A ]    Cover text      [ C ]"_s,
    u"First letter           [ F ]    Beginnings      [ B ]"_s,
    u"First letter & blanks  [ F ]    Scramble words  [ S ]"_s,
    u"Blanks                 [ L ]    Scramble inside [ S ]"_s,
    u""_s,
    u"Spread evenly          [ E ]"_s,
    u""_s,
    u"Cycle trough modes     [ Up,Down ]"_s,
    u"Amount (track bar)     [ Left,Right ]"_s,
    u""_s,
    u"Quick reveal           [ Space ]"_s,
    u"Increase/Decrease font [ + - ]"_s,
    u"Tool bar               [ Enter ]"_s,
    u"Full screen            [ F11 ]"_s,
    u"Text collection        [ M ]"_s,
    u"Show line numbers      [ N ]"_s,
    u"Reveal line/word       [ W ]"_s,
    u"Reveal on click/hover  [ H ]"_s,
    u"Open text files        [ O ]"_s,
    u"Print worksheet        [ P ]"_s,
    u"Recite by typing       [ T ]"_s,
    u"Recite aloud           [ U ]"_s,
    u"Listen from the top    [ V ]"_s,
    u"Rehearse line by line  [ R ]"_s,
};
} // namespace

void TestHelpPanel::init()
{
    m_window = new QWidget;
    m_window->resize(800, 600);
    m_practicePanel = new QWidget(m_window);
    m_practicePanel->setGeometry(46, 43, 706, 509);
    m_focusHolder = new QLineEdit(m_practicePanel);
    // Created after the practice panel, so as a later sibling it is stacked above it.
    m_panel = new HelpPanel(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestHelpPanel::cleanup()
{
    delete m_window;
}

void TestHelpPanel::helpText_isWordForWord()
{
    // Comparing the size first gives a short message when a line was added or dropped.
    QCOMPARE(HelpPanel::helpLines().size(), 38);
    QCOMPARE(HelpPanel::helpLines(), expectedHelpLines);
    // The view holds the same lines as one string, separated by CR LF.
    QCOMPARE(m_panel->helpView()->text(), expectedHelpLines.join(u"\r\n"_s));
}

void TestHelpPanel::panel_isHiddenUntilShownAndCoversTheArea()
{
    // The panel must be hidden explicitly, since the window around it is already showing.
    QVERIFY(m_panel->isHidden());
    m_panel->showOver(m_practicePanel->geometry());
    QVERIFY(m_panel->isVisible());
    QCOMPARE(m_panel->geometry(), m_practicePanel->geometry());
    const int darkBarWidth = LineScrollBar::barWidth(LineScrollBar::Look::Dark);
    // In the panel's own coordinates: the strip of height barHeight stays free at the top and the
    // bar's width at the right.
    const QRect below(0, HelpPanel::barHeight, 706 - darkBarWidth, 509 - HelpPanel::barHeight);
    QCOMPARE(m_panel->helpView()->geometry(), below);
    QCOMPARE(m_panel->scrollBar()->geometry(),
             QRect(below.right() + 1, below.top(), darkBarWidth, below.height()));
    QCOMPARE(m_panel->findChild<FlatButton *>(SecondaryForm::Help::closeButton)->text(),
             u"Close"_s);
    QCOMPARE(m_panel->findChild<FlatButton *>(SecondaryForm::Help::aboutButton)->text(),
             u"About"_s);
}

void TestHelpPanel::showTwice_keepsItOpen_closeHides()
{
    QSignalSpy closed(m_panel, &HelpPanel::closed);
    m_panel->showOver(m_practicePanel->geometry());
    m_panel->showOver(m_practicePanel->geometry());
    QVERIFY(m_panel->isVisible());

    QTest::mouseClick(m_panel->findChild<FlatButton *>(SecondaryForm::Help::closeButton),
                      Qt::LeftButton);
    QVERIFY(m_panel->isHidden());
    // Two calls to showOver still make one open panel, so one click closes it and one signal is
    // sent.
    QCOMPARE(closed.size(), 1);

    // What Escape in the main window calls; harmless when already closed.
    m_panel->showOver(m_practicePanel->geometry());
    m_panel->closePanel();
    m_panel->closePanel();
    QVERIFY(m_panel->isHidden());
    // One signal from the button and one from the first closePanel; the second closePanel found
    // the panel hidden and sent none.
    QCOMPARE(closed.size(), 2);
}

void TestHelpPanel::barDraggedToEnd_showsLastShortcutLine()
{
    m_panel->showOver(m_practicePanel->geometry());
    HelpView *view = m_panel->helpView();
    LineScrollBar *bar = m_panel->scrollBar();
    // Counts lines after wrapping, so it depends on the view's width.
    const int lines = view->lineCount();
    const int fit = view->visibleLineCount();
    // The long paragraph wraps: more display lines than text lines.
    QVERIFY(lines > 32);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    // The range ends one line later than the text needs, which leaves an empty row under the last
    // line. With 50 display lines and room for 30, the maximum is 21: rows 21 to 50 show, and the
    // last line is number 49.
    QCOMPARE(bar->maximum(), lines + 1 - fit);
    QCOMPARE(bar->value(), 0);

    bar->setSliderPosition(bar->maximum()); // a drag reports through the same change
    QCOMPARE(view->topLine(), bar->maximum());
    QCOMPARE(view->displayLine(lines - 1), expectedHelpLines.last());
    // Display lines count from 0 and the visible ones run from topLine up to, but not including,
    // topLine + fit.
    QVERIFY(view->topLine() <= lines - 1 && lines - 1 < view->topLine() + fit);

    bar->setValue(3);
    QCOMPARE(view->topLine(), 3);
}

void TestHelpPanel::wheel_movesBarWithoutScrollingTwice()
{
    m_panel->showOver(m_practicePanel->geometry());
    HelpView *view = m_panel->helpView();
    LineScrollBar *bar = m_panel->scrollBar();
    QSignalSpy topLines(view, &HelpView::topLineChanged);
    const QPoint at = view->rect().center();
    // Builds the event by hand with an angle delta only. A notch is 120 units, and a negative
    // value scrolls towards the end. sendEvent delivers it before returning, so results can be
    // compared at once.
    const auto wheel = [&](int delta) {
        QWheelEvent event(at, view->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    // Taken from the application setting rather than fixed, because the lines per notch can differ
    // between systems.
    const int step = QApplication::wheelScrollLines();

    wheel(-120);
    QCOMPARE(view->topLine(), step);
    QCOMPARE(bar->value(), step);
    QCOMPARE(topLines.size(), 1); // the bar's move did not scroll the view again

    wheel(-60); // half a notch waits for the other half
    // The half notch must not move the view, not even by part of a step.
    QCOMPARE(view->topLine(), step);
    wheel(-60);
    QCOMPARE(view->topLine(), 2 * step);

    // A hundred notches back is far more than the two scrolled so far, so the top line has to stop
    // at 0.
    wheel(120 * 100);
    QCOMPARE(view->topLine(), 0);
    QCOMPARE(bar->value(), 0);
}

void TestHelpPanel::followedWidgetResized_panelAndBarFollow()
{
    // What the main window's layout pass does to the panels laid over the practice panel.
    const auto layoutPass = [this] {
        // The geometry comes first: the bar's range is worked out from the wrapped lines and the
        // visible lines, and both change with the size.
        m_panel->setGeometry(m_practicePanel->geometry());
        m_panel->synchroniseScrollBar();
    };
    m_panel->showOver(m_practicePanel->geometry());
    const int maximumBefore = m_panel->scrollBar()->maximum();

    m_practicePanel->setGeometry(46, 43, 554, 300);
    layoutPass();
    QCOMPARE(m_panel->geometry(), QRect(46, 43, 554, 300));
    HelpView *view = m_panel->helpView();
    QCOMPARE(m_panel->scrollBar()->maximum(), view->lineCount() + 1 - view->visibleLineCount());
    // The narrower panel wraps the text into more lines and the lower one shows fewer of them, so
    // the range grows on both counts.
    QVERIFY(m_panel->scrollBar()->maximum() > maximumBefore);

    // Scrolled to the end, then made taller: the top line stays within the new range.
    m_panel->scrollBar()->setValue(m_panel->scrollBar()->maximum());
    m_practicePanel->setGeometry(46, 43, 706, 509);
    layoutPass();
    // The old position was the end of a longer range; left as it was, it would lie beyond the new
    // maximum.
    QVERIFY(view->topLine() <= view->maximumTopLine());
    QCOMPARE(m_panel->scrollBar()->value(), view->topLine());
}

void TestHelpPanel::textShorterThanView_hidesBar()
{
    m_window->resize(800, 2000);
    // Tall enough for the whole text even where the long paragraph wraps.
    m_panel->showOver(QRect(0, 0, 800, 2000));
    // Strictly fewer, because the range includes one spare row: lines + 1 - fit is then 0 or less
    // and there is nothing to scroll.
    QVERIFY(m_panel->helpView()->lineCount() < m_panel->helpView()->visibleLineCount());
    QVERIFY(!m_panel->scrollBar()->isVisible());
    QCOMPARE(m_panel->helpView()->maximumTopLine(), 0);
}

void TestHelpPanel::panel_neverTakesTheFocus()
{
    // hasFocus is true only in the active window, so activation must be complete before the focus
    // is set.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_focusHolder->setFocus();
    QVERIFY(m_focusHolder->hasFocus());

    m_panel->showOver(m_practicePanel->geometry());
    // Clicks the text, the bar and the Close button in turn; the focus must stay with the line
    // edit after each kind of click, even when the panel hides itself.
    QTest::mouseClick(m_panel->helpView(), Qt::LeftButton);
    QTest::mouseClick(m_panel->scrollBar(), Qt::LeftButton, {},
                      m_panel->scrollBar()->rect().center());
    QVERIFY(m_focusHolder->hasFocus());
    QTest::mouseClick(m_panel->findChild<FlatButton *>(SecondaryForm::Help::closeButton),
                      Qt::LeftButton);
    QVERIFY(m_focusHolder->hasFocus());
}

void TestHelpPanel::about_opensModallyAndPanelStaysOpen()
{
    m_panel->showOver(m_practicePanel->geometry());
    AboutDialog *about = m_panel->aboutDialog();
    bool wasShownModally = false;
    NextModal<AboutDialog> answer([&](AboutDialog *) {
        // Recorded while the dialog is open, because by the time the click returns it has been
        // closed.
        wasShownModally = about->isVisible() && about->isModal();
        // Ends the modal loop; without it the click on the About button would not return.
        QTest::keyClick(about, Qt::Key_Escape);
    });
    QTest::mouseClick(m_panel->findChild<FlatButton *>(SecondaryForm::Help::aboutButton),
                      Qt::LeftButton);
    QVERIFY(wasShownModally);
    QVERIFY(!about->isVisible());
    // The Escape went to the dialog alone and must not close the panel beneath it.
    QVERIFY(m_panel->isVisible());
}

QTEST_MAIN(TestHelpPanel)
#include "tst_help_panel.moc"
