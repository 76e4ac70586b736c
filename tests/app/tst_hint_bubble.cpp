/*
 * Tests the hint bubble and the hint tracker on plain widgets, without the main window. The bubble
 * is driven through showHint, after a placement source has told it where to appear. isArmed tells
 * whether a show is pending and isHidden whether the bubble is off the screen, and together they
 * separate a hint that is still waiting from one that was dropped. The tracker tests move the
 * pointer over a small tree of widgets and send a tool tip event to see that it is held back.
 */
#include "app/ui/hint_bubble.h"
#include "app/ui/hint_tracker.h"
#include "widgets/hint.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

// The hint bubble's delay, hiding and size, and the tracker that reports the hint under the
// pointer.
class TestHintBubble : public QObject
{
    Q_OBJECT

private slots:
    void quickChanges_showOnlyTheLastAfterDelay();
    void change_hidesShownBubbleAtOnce();
    void hintsOff_showNothingUntilSwitchedOn();
    void suppressed_showsNothing();
    void bubbleSize_followsTextWidth_data();
    void bubbleSize_followsTextWidth();
    void tracker_findsNearestHintIncludingDisabled();
    void tracker_keepsToolTipsOff();
};

namespace {

constexpr int lineHeight = 15;

HintBubble::Placement placement()
{
    // The second value is the y position where the bubble ends, 43 + 16 + 400 = 459. With a line
    // height of 15, a hint of one line starts at 444.
    return {QRect(46, 43, 706, 509), 43 + 16 + 400, lineHeight};
}

} // namespace

void TestHintBubble::quickChanges_showOnlyTheLastAfterDelay()
{
    QWidget window;
    window.resize(800, 600);
    auto *bubble = new HintBubble(&window);
    bubble->setPlacementSource(placement);
    window.show();

    bubble->showHint(u"Close the application"_s);
    // The two waits add up to 100 ms, less than the delay of 150, so nothing may be visible when
    // the third hint replaces the others. A delay of 100 or less would break this, which is why
    // its value is compared below.
    QTest::qWait(50);
    bubble->showHint(u"Increase font    [ + ]"_s);
    QTest::qWait(50);
    bubble->showHint(u"Decrease font  [ - ]"_s);
    QVERIFY(bubble->isHidden());
    QVERIFY(bubble->isArmed());
    QCOMPARE(HintBubble::showDelayMs, 150);
    QTRY_VERIFY(bubble->isVisible());
    QCOMPARE(bubble->text(), u"Decrease font  [ - ]"_s);
}

void TestHintBubble::change_hidesShownBubbleAtOnce()
{
    QWidget window;
    window.resize(800, 600);
    auto *bubble = new HintBubble(&window);
    bubble->setPlacementSource(placement);
    window.show();
    bubble->showHint(u"Display options"_s);
    QTRY_VERIFY(bubble->isVisible());

    // Onto a control without a hint: gone at once and not coming back.
    bubble->showHint(QString());
    QVERIFY(bubble->isHidden());
    QVERIFY(!bubble->isArmed());

    bubble->showHint(u"Display options"_s);
    QTRY_VERIFY(bubble->isVisible());
    // Going from one hint to another also hides the bubble first; the new text has to wait out the
    // delay again.
    bubble->showHint(u"Edit the current text"_s);
    QVERIFY(bubble->isHidden());
}

void TestHintBubble::hintsOff_showNothingUntilSwitchedOn()
{
    QWidget window;
    window.resize(800, 600);
    auto *bubble = new HintBubble(&window);
    bubble->setPlacementSource(placement);
    window.show();

    bubble->showHint(u"Display options"_s);
    QTRY_VERIFY(bubble->isVisible());
    bubble->setHintsOn(false);
    QVERIFY(bubble->isHidden());

    bubble->showHint(u"Edit the current text"_s);
    // A hint that arrives while hints are off is not kept waiting; it is dropped at once.
    QVERIFY(!bubble->isArmed());
    QTest::qWait(2 * HintBubble::showDelayMs);
    QVERIFY(bubble->isHidden());

    // Switched off while a show was pending: the pending show is dropped too.
    bubble->setHintsOn(true);
    bubble->showHint(u"Display options"_s);
    bubble->setHintsOn(false);
    QTest::qWait(2 * HintBubble::showDelayMs);
    QVERIFY(bubble->isHidden());

    bubble->setHintsOn(true);
    bubble->showHint(u"Info and keyboard shortcuts"_s);
    QTRY_VERIFY(bubble->isVisible());
}

void TestHintBubble::suppressed_showsNothing()
{
    QWidget window;
    window.resize(800, 600);
    auto *bubble = new HintBubble(&window);
    bubble->setPlacementSource(placement);
    bool editorOpen = true;
    // The suppressor reads the variable by reference, so the test can open and close the editor by
    // changing the variable alone.
    bubble->setSuppressor([&editorOpen] { return editorOpen; });
    window.show();

    bubble->showHint(u"Display options"_s);
    QVERIFY(!bubble->isArmed());
    QTest::qWait(2 * HintBubble::showDelayMs);
    QVERIFY(bubble->isHidden());

    editorOpen = false;
    bubble->showHint(u"Edit the current text"_s);
    QTRY_VERIFY(bubble->isVisible());

    // The button that was pointed at opened its panel before the delay ran out.
    bubble->showHint(u"Info and keyboard shortcuts"_s);
    // The hint was accepted while nothing held it back, so the suppressor must be asked again when
    // the delay ends. Asking only in showHint would let this bubble appear over the open panel.
    editorOpen = true;
    QTest::qWait(2 * HintBubble::showDelayMs);
    QVERIFY(bubble->isHidden());
}

void TestHintBubble::bubbleSize_followsTextWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << u"Display options"_s;
    QTest::newRow("long")
        << u"Show the first letter of each word and indicate the length of the word with blanks  "
           u"[ F ]"_s;
    QTest::newRow("very long") << QString(u"Whole line of text is revealed instead of only a word  "
                                          u"[ W ]  "_s)
                                      .repeated(3);
}

void TestHintBubble::bubbleSize_followsTextWidth()
{
    QFETCH(QString, text);
    QWidget window;
    window.resize(800, 600);
    auto *bubble = new HintBubble(&window);
    const int bottom = 43 + 16 + 400;
    QRect narrow(46, 43, 400, 509);
    bubble->setPlacementSource([&] { return HintBubble::Placement{narrow, bottom, lineHeight}; });
    // The geometry is set in showHint itself, so it can be compared without showing the window or
    // waiting for the delay.
    bubble->showHint(text);

    const int textWidth = QFontMetrics(bubble->font()).horizontalAdvance(text);
    // With a width of 400, a text of 400 pixels stays on one line, while 1000 pixels give 1000 /
    // 400 + 1 = 3 lines. An exact multiple gets a spare line: 800 pixels also give 3.
    const int lines = textWidth > narrow.width() ? textWidth / narrow.width() + 1 : 1;
    // The bubble grows upwards from a fixed bottom: 3 lines of 15 start at 459 - 45 = 414 and are
    // 45 high.
    QCOMPARE(bubble->geometry(), QRect(narrow.left(), bottom - lines * lineHeight,
                                       narrow.width() + 1, lines * lineHeight));
    // Only the very long row has more than 100 characters. This check makes sure that it really
    // takes several lines, so the row tests more than the one-line case.
    if (text.size() > 100)
        QVERIFY(lines >= 3);
}

void TestHintBubble::tracker_findsNearestHintIncludingDisabled()
{
    // Only the window and `grip` have a hint. `plain` must therefore report the one of its parent,
    // `grip` its own although it is disabled, and `bareChild` an empty one, since its parent has
    // none either.
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    Hint::set(&window, u"outer"_s);
    auto *plain = new QWidget(&window);
    plain->setGeometry(10, 10, 50, 50);
    auto *grip = new QWidget(&window);
    grip->setGeometry(100, 10, 50, 50);
    grip->setEnabled(false);
    Hint::set(grip, u"Drag to resize the window"_s);
    // Has no parent, so it is a window of its own, out of reach of the outer hint, and has to be
    // deleted by hand at the end.
    auto *bare = new QWidget;
    auto *bareChild = new QWidget(bare);
    bare->setGeometry(500, 100, 100, 100);
    bareChild->setGeometry(0, 0, 100, 100);
    window.show();
    bare->show();
    // Pointer moves sent before the windows are on the screen could be lost, so the test waits for
    // both.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitForWindowExposed(bare));

    HintTracker tracker;
    QSignalSpy changed(&tracker, &HintTracker::hintChanged);
    QTest::mouseMove(plain, QPoint(5, 5));
    QTRY_COMPARE(tracker.currentHint(), u"outer"_s);
    QTest::mouseMove(grip, QPoint(5, 5));
    QTRY_COMPARE(tracker.currentHint(), u"Drag to resize the window"_s);
    QTest::mouseMove(grip, QPoint(9, 9));
    QTest::mouseMove(bareChild, QPoint(5, 5));
    QTRY_COMPARE(tracker.currentHint(), QString());
    // Four moves but three signals: the second move inside `grip` leaves the hint as it is and
    // must not be reported. Entry 1 is therefore the change from the outer hint to the one of
    // `grip`.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.at(1).at(0).toString(), u"Drag to resize the window"_s);
    delete bare;
}

void TestHintBubble::tracker_keepsToolTipsOff()
{
    QWidget window;
    window.setToolTip(u"a tool tip"_s);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The tracker is not told about the window: its mere existence must keep tool tip events in
    // the application from showing a tip.
    HintTracker tracker;
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), window.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&window, &help);
    QVERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(TestHintBubble)
#include "tst_hint_bubble.moc"
