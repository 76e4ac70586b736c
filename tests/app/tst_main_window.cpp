/*
 * Drives the main window through real key, mouse and wheel events and checks the result in the
 * widgets, in the practice engine and in the files on disk. Each test makes its own DataHome, most
 * write a small collection into it, and then a window starts on those files. A mode key goes from
 * the window to the engine, which renders lines of tokens; the view, counter, track bar and scroll
 * bar are then compared with the engine's state. The restart tests keep one DataHome over several
 * windows, so what one window saves on closing is what the next one reads. In each test the
 * DataHome is declared before the window, so the files outlive the window that uses them.
 */
#include "app/ui/amount_track_bar.h"
#include "app/ui/bottom_bar.h"
#include "app/ui/main_window.h"
#include "app/ui/practice_panel.h"
#include "app/ui/title_strip.h"
#include "collection/collection_store.h"
#include "practice/display_layout.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "practice/ui/line_number_column.h"
#include "practice/ui/practice_view.h"
#include "practice/ui/reveal_bubble.h"
#include "settings/settings_store.h"
#include "widgets/caption_label.h"
#include "widgets/line_scroll_bar.h"
#include "widgets/object_names.h"

#include "data_home.h"
#include "numbered_lines.h"
#include "start_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

namespace {

// No message is expected here: one that comes shows in the log.
void logged(const QString &message)
{
    // The text goes in as an argument to "%s", so a percent sign inside a message is not taken for
    // a format. A warning alone does not fail the test.
    qWarning("message: %s", qPrintable(message));
}

// Presses and releases in one go, so it cannot hold a key down; the quick reveal test sends the
// two halves itself. windowHandle() is null until the window has a native handle, so the window
// must have been shown before.
void key(MainWindow &window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Through the native window, as the keyboard delivers it.
    QTest::keyClick(window.windowHandle(), k, modifiers);
}

// The caption reads like "12/1 ", with a trailing blank that comparisons must include, and is
// empty until something has been rendered. The label is found by its object name and must exist,
// since the pointer is used unchecked.
QString counter(const MainWindow &window)
{
    return window.findChild<QLabel *>(MainForm::wordCounter)->text();
}

// Reads the mode from the marked labels and not from the engine, so tests can compare the two.
// Labels count from 1; 0 means that none is marked and -1 that more than one is.
int activeModeIndex(const MainWindow &window)
{
    const BottomBar *bar = window.practicePanel()->bottomBar();
    int active = 0;
    for (int i = 1; i <= Modes::count; ++i) {
        if (bar->modeLabel(i)->isChecked()) {
            if (active != 0)
                return -1; // two marked labels is a fault of its own
            active = i;
        }
    }
    return active;
}

// Where the reveal test puts the pointer. Middle and RightEdge use both line and token of the data
// row, AfterLine uses only the line, and BelowText uses neither.
enum Where { Middle, RightEdge, AfterLine, BelowText };

const QString poem = u"Hello, world and all\r\n  Leading blank here\r\nlast line"_s;

// The x, in view coordinates, of the middle of token j of display line `line`.
QPoint tokenMiddle(const MainWindow &window, int line, int j)
{
    const ShownLine &shown = window.practice().engine().result().shownLines.at(line);
    const ShownToken &token = shown.tokens.at(j);
    const PracticeView *view = window.practiceView();
    const int h = view->lineHeight();
    return QPoint(PracticeView::margin + token.x + token.width / 2,
                  (line - view->topLine()) * h + h / 2);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. No test leaves a window or files for the next, so each
// can be run by itself.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void firstStart_writesBothFilesAndShowsFirstTextInFull();
    void letterKeys_selectModeAndCaption_data();
    void letterKeys_selectModeAndCaption();
    void modifiers_areIgnored();
    void leftRight_clampAmount();
    void upDown_wrapTheModeCycle();
    void panelsOpen_takeTheLetterKeysButNotEscapeOrF11();
    void reveal_findsTheTokenUnderThePoint_data();
    void reveal_findsTheTokenUnderThePoint();
    void reveal_clickModeShowsOnlyWhilePressed();
    void quickReveal_showsPlainTextAndRestoresTheExercise();
    void fontSize_keepsTheAnchorWordAndStaysInRange();
    void scrollBar_followsTheViewAndTheViewTheBar();
    void restart_restoresModeAmountFontColoursAndGeometry();
    void restartWithALongText_showsTheWindowFirstThenTheTextAsRestored();
    void failedSettingsSave_isReported();
    void backgroundDrag_resizesRightOfTheMiddleAndMovesElsewhere();
    void bottomBarToggle_lengthensTheView();
    void restartInFullScreen_restoresTheNormalBoundsUnderneath();
    void settingsOutOfRange_stillStartAndRender();
};

void TestMainWindow::firstStart_writesBothFilesAndShowsFirstTextInFull()
{
    // Nothing is written into the home here, so the start itself has to create both files.
    DataHome home;
    auto window = startWindow(7, logged);
    QVERIFY(window);
    QVERIFY(QFile::exists(home.texts()));
    QVERIFY(QFile::exists(home.settings()));
    // The size is compared to the byte, so a change to what a first start writes into the settings
    // file shows up here and needs a new number.
    QCOMPARE(QFileInfo(home.settings()).size(), 395);
    QCOMPARE(window->size(), QSize(800, 600));

    // A second store reads the file back from disk, so the title is compared with what was really
    // written and not with the window's own memory of it.
    CollectionStore store;
    QVERIFY(store.open(home.texts()).ok());
    QVERIFY(store.count() > 0);
    QCOMPARE(window->practice().currentTitle(), store.title(0));
    QCOMPARE(window->practicePanel()->titleStrip()->caption(), u" "_s + store.title(0));
    QCOMPARE(activeModeIndex(*window), 1);
    // Shown in full: the view holds the laid-out lines as they are, and nothing has been
    // rendered, so the counter is still empty.
    const PracticeView *view = window->practiceView();
    QCOMPARE(view->lineCount(), window->practice().engine().displayLines().size());
    // Guards the index 2 used next. A plain line is held as one token with the whole line in it,
    // which is why token 0 is compared with the full display line.
    QVERIFY(view->lineCount() > 2);
    QCOMPARE(view->lines().at(2).tokens.value(0).text,
             window->practice().engine().displayLines().at(2));
    QCOMPARE(counter(*window), QString());
}

void TestMainWindow::letterKeys_selectModeAndCaption_data()
{
    // The column names and types must match the QFETCH lines of the test exactly, or the fetch
    // fails at run time.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    // "Hello, world and all / Leading blank here / last line" after the blank first line:
    // 9 tokens and 3 markers.
    QTest::newRow("A") << QList<int>{Qt::Key_C, Qt::Key_A} << 1 << u"12/0 "_s;
    QTest::newRow("F") << QList<int>{Qt::Key_F} << 2 << u"12/12 "_s;
    // F switches between modes 2 and 3, so a third press is back at 2 with the caption of a single
    // press. S goes from 7 to 8 in the same way.
    QTest::newRow("F twice") << QList<int>{Qt::Key_F, Qt::Key_F} << 3 << u"12/1 "_s;
    QTest::newRow("F thrice") << QList<int>{Qt::Key_F, Qt::Key_F, Qt::Key_F} << 2 << u"12/12 "_s;
    QTest::newRow("L") << QList<int>{Qt::Key_L} << 4 << u"12/1 "_s;
    QTest::newRow("C") << QList<int>{Qt::Key_C} << 5 << u"12/1 "_s;
    QTest::newRow("B") << QList<int>{Qt::Key_B} << 6 << u"12/6 "_s;
    QTest::newRow("S") << QList<int>{Qt::Key_S} << 7 << u"12/1 "_s;
    QTest::newRow("S twice") << QList<int>{Qt::Key_S, Qt::Key_S} << 8 << u"12/1 "_s;
}

// Presses the row's keys in order on one fresh window, then checks the mode on the label and in
// the engine, and the caption that the render left in the counter.
void TestMainWindow::letterKeys_selectModeAndCaption()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    for (int k : keys)
        key(*window, Qt::Key(k));
    QCOMPARE(activeModeIndex(*window), mode);
    QCOMPARE(window->practice().engine().state().modeIndex(), mode);
    QCOMPARE(counter(*window), caption);
}

void TestMainWindow::modifiers_areIgnored()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    // A letter with Ctrl or Shift must act as the bare letter: Ctrl+C selects mode 5 and Shift+B
    // mode 6.
    key(*window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(activeModeIndex(*window), 5);
    key(*window, Qt::Key_B, Qt::ShiftModifier);
    QCOMPARE(activeModeIndex(*window), 6);
    // Only the keypad's plus changes the font size.
    const int size = window->practice().fontSize();
    key(*window, Qt::Key_Plus);
    QCOMPARE(window->practice().fontSize(), size);
    key(*window, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(window->practice().fontSize(), size + 1);
}

void TestMainWindow::leftRight_clampAmount()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    key(*window, Qt::Key_C);
    const AmountTrackBar *bar = window->practicePanel()->bottomBar()->trackBar();
    // The amount starts at 1, the lowest value, so Left must leave it there and not go to 0 or
    // wrap round.
    key(*window, Qt::Key_Left);
    QCOMPARE(bar->value(), 1);
    // Nine presses take the amount from 1 to 10, and the other three must change nothing.
    for (int i = 0; i < 12; ++i)
        key(*window, Qt::Key_Right);
    QCOMPARE(bar->value(), 10);
    QCOMPARE(window->practice().engine().state().amount(), 10);
    QCOMPARE(counter(*window), u"12/12 "_s);

    // At the top of the range nothing renders.
    QSignalSpy renders(window.get(), &MainWindow::rendered);
    // The spy was made after the twelve presses above, so it counts only what this one causes.
    key(*window, Qt::Key_Right);
    QCOMPARE(renders.count(), 0);

    // Beginnings narrows the range to the longest line's token count (4), and leaving it
    // gives back 10 without raising the amount again.
    key(*window, Qt::Key_B);
    // The maximum falls from 10 to 4 and pulls the value down with it. Going back to A widens the
    // range again but leaves the value at 4.
    QCOMPARE(bar->maximum(), 4);
    QCOMPARE(bar->value(), 4);
    key(*window, Qt::Key_A);
    QCOMPARE(bar->maximum(), 10);
    QCOMPARE(bar->value(), 4);
}

void TestMainWindow::upDown_wrapTheModeCycle()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    // Mode 1 is the first and 8 the last, so Up from 1 must land on 8 and Down from there on 1
    // again.
    key(*window, Qt::Key_Up);
    QCOMPARE(activeModeIndex(*window), 8);
    key(*window, Qt::Key_Down);
    QCOMPARE(activeModeIndex(*window), 1);
    // C jumps to mode 5, so the next Down tests an ordinary step, 5 to 6, away from the wrap.
    key(*window, Qt::Key_C);
    key(*window, Qt::Key_Down);
    QCOMPARE(activeModeIndex(*window), 6);
    // The arrows never scroll the view.
    QCOMPARE(window->practiceView()->topLine(), 0);
}

void TestMainWindow::panelsOpen_takeTheLetterKeysButNotEscapeOrF11()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    auto *editor = new QWidget;
    auto *help = new QWidget;
    window->setOverlay(MainWindow::Overlay::Editor, editor);
    window->setOverlay(MainWindow::Overlay::Help, help);
    // Both overlays are open at once and the editor was shown last, yet Escape further down must
    // still close the help.
    window->showOverlay(MainWindow::Overlay::Help);
    window->showOverlay(MainWindow::Overlay::Editor);
    QCOMPARE(editor->geometry(), window->practicePanelGeometry());

    // Neither key may reach the practice while an overlay is open: the mode stays 1 and Space
    // starts no quick reveal.
    key(*window, Qt::Key_C);
    key(*window, Qt::Key_Space);
    QCOMPARE(activeModeIndex(*window), 1);
    QVERIFY(!window->practice().isQuickRevealActive());

    key(*window, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    key(*window, Qt::Key_F11);
    QVERIFY(window->isFullScreenState());
    // Full screen changes the size of the practice panel, so the open editor must have followed it
    // to the new area.
    QCOMPARE(editor->geometry(), window->practicePanelGeometry());
    key(*window, Qt::Key_F11);
    QVERIFY(!window->isFullScreenState());

    // With the help closed by Escape and the editor hidden here, the letter keys work again, so C
    // now selects mode 5.
    window->hideOverlay(MainWindow::Overlay::Editor);
    key(*window, Qt::Key_C);
    QCOMPARE(activeModeIndex(*window), 5);
}

// An empty "shown" means that no bubble may appear. The place is stored as an int, so the local
// enum need not be known to Qt's type system.
void TestMainWindow::reveal_findsTheTokenUnderThePoint_data()
{
    QTest::addColumn<bool>("wholeLine");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("token");
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("shown");

    QTest::newRow("word mid-line") << false << 1 << 1 << int(Middle) << u"world"_s;
    QTest::newRow("first token keeps its blank and signs")
        << false << 1 << 0 << int(Middle) << u"Hello, "_s;
    QTest::newRow("leading blanks stay") << false << 2 << 0 << int(Middle) << u"  Leading "_s;
    // The pixel at x + width still counts as part of the token. A strict comparison at the right
    // end would break this row.
    QTest::newRow("exact right edge is still the token")
        << false << 1 << 1 << int(RightEdge) << u"world"_s;
    QTest::newRow("right of the last token") << false << 1 << 0 << int(AfterLine) << QString();
    QTest::newRow("below the last line") << false << 0 << 0 << int(BelowText) << QString();
    QTest::newRow("whole line right of the last token")
        << true << 1 << 0 << int(AfterLine) << u"Hello, world and all"_s;
    QTest::newRow("whole line in the middle") << true << 3 << 1 << int(Middle) << u"last line"_s;
    // A blank line has nothing to reveal, so even whole-line mode shows no bubble.
    QTest::newRow("whole line, blank first line") << true << 0 << 0 << int(AfterLine) << QString();
}

void TestMainWindow::reveal_findsTheTokenUnderThePoint()
{
    QFETCH(bool, wholeLine);
    QFETCH(int, line);
    QFETCH(int, token);
    QFETCH(int, where);
    QFETCH(QString, shown);
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    // C renders an exercise, which fills the shown lines that the positions below are computed
    // from. W then switches the reveal from one token to the whole line.
    key(*window, Qt::Key_C);
    if (wholeLine)
        key(*window, Qt::Key_W);
    PracticeView *view = window->practiceView();
    const int h = view->lineHeight();
    const ShownLines &lines = window->practice().engine().result().shownLines;
    QPoint at;
    switch (where) {
    case Middle:
        at = tokenMiddle(*window, line, token);
        break;
    case RightEdge: {
        const ShownToken &t = lines.at(line).tokens.at(token);
        // The poem is not scrolled, so the line number is the row in the view and no top line has
        // to be subtracted.
        at = QPoint(PracticeView::margin + t.x + t.width, line * h + h / 2);
        break;
    }
    case AfterLine:
        at = QPoint(PracticeView::margin + lines.at(line).width + 3, line * h + h / 2);
        break;
    case BelowText:
        // Rows count from 0, so with n lines row n is the first one without text, and this point
        // is halfway down it.
        at = QPoint(PracticeView::margin + 5, int(lines.size()) * h + h / 2);
        break;
    }
    // The pointer goes to a spot two lines lower first, so the second move is a real change of
    // position.
    QTest::mouseMove(view, at + QPoint(0, 2 * h));
    QTest::mouseMove(view, at);
    const RevealBubble *bubble = window->practicePanel()->revealBubble();
    // Polls for a while, so the bubble need not appear at once. For a row that expects nothing,
    // the test ends after this check.
    QTRY_COMPARE(bubble->isVisible(), !shown.isEmpty());
    if (shown.isEmpty())
        return;
    QCOMPARE(bubble->text(), shown);
    // The bubble's text lies over the token (or the line start) in the view.
    const QPoint textTopLeft = bubble->pos() + QPoint(RevealBubble::padding, RevealBubble::padding);
    // The integer division drops the part within the line: with a line height of 20, a y of 30
    // gives a line top of 20.
    const int lineTop = (at.y() / h) * h;
    // A widget's position is relative to its parent, while lineTop is measured inside the view, so
    // the view's own offset is added before comparing.
    QCOMPARE(textTopLeft.y(), view->y() + lineTop);
    if (!wholeLine) {
        const ShownToken &t = lines.at(line).tokens.at(token);
        QCOMPARE(textTopLeft.x(), view->x() + PracticeView::margin + t.x);
    } else {
        QCOMPARE(textTopLeft.x(), view->x() + PracticeView::margin);
    }

    // A release hides it; a press in hover mode does nothing.
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QVERIFY(!bubble->isVisible());
}

// H switches from revealing on hover to revealing on click. Moving over a word then shows nothing,
// pressing shows it and releasing hides it.
void TestMainWindow::reveal_clickModeShowsOnlyWhilePressed()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    key(*window, Qt::Key_C);
    key(*window, Qt::Key_H);
    QVERIFY(window->practice().revealOnClick());
    PracticeView *view = window->practiceView();
    const RevealBubble *bubble = window->practicePanel()->revealBubble();
    const QPoint at = tokenMiddle(*window, 1, 1);
    QTest::mouseMove(view, at);
    QVERIFY(!bubble->isVisible());
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QVERIFY(bubble->isVisible());
    QCOMPARE(bubble->text(), u"world"_s);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    QVERIFY(!bubble->isVisible());
}

// Holds Space down in the middle of a scrolled exercise. The plain text must appear without
// scrolling, and the release must bring back the same exercise and not a newly rendered one.
void TestMainWindow::quickReveal_showsPlainTextAndRestoresTheExercise()
{
    DataHome home;
    const QString longText =
        numberedLines(u"line number %1 of words to keep"_s, 1, 120).join(u"\r\n"_s) + u"\r\n"_s;
    home.writeCollection({{u"Long"_s, longText}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    key(*window, Qt::Key_L);
    // Four presses raise the amount from 1 to 5.
    for (int i = 0; i < 4; ++i)
        key(*window, Qt::Key_Right);
    PracticeView *view = window->practiceView();
    view->setTopLine(40);
    const QList<bool> mask = window->practice().engine().mask();
    const QString exercise = window->practice().engine().result().linesToShow().at(45);
    const QString caption = counter(*window);

    // Press and release are sent separately, since the quick reveal lasts only as long as Space is
    // held.
    QTest::keyPress(window->windowHandle(), Qt::Key_Space);
    QVERIFY(window->practice().isQuickRevealActive());
    QCOMPARE(view->lines().at(45).tokens.value(0).text,
             window->practice().engine().displayLines().at(45));
    // Nothing is hidden during the reveal, so the second number is 0, while the first is still the
    // size of the word list.
    QCOMPARE(counter(*window),
             QString::number(window->practice().engine().result().wordList.size()) + u"/0 "_s);
    QCOMPARE(view->topLine(), 40);
    // The auto-repeat of a held key starts nothing new.
    QTest::keyPress(window->windowHandle(), Qt::Key_Space, {}, -1);
    QTest::keyRelease(window->windowHandle(), Qt::Key_Space);
    QVERIFY(!window->practice().isQuickRevealActive());
    QCOMPARE(view->topLine(), 40);
    QCOMPARE(window->practice().engine().mask(), mask);
    // The exercise line is split into tokens again, so they are joined before the comparison with
    // the engine's line.
    QString shownAgain;
    for (const ShownToken &token : view->lines().at(45).tokens)
        shownAgain += token.text;
    QCOMPARE(shownAgain, exercise);
    QCOMPARE(counter(*window), caption);
}

// A larger font wraps the text into other lines, so the old top line number would point at
// different words. The view has to find the line that now holds the word that was first at the
// top.
void TestMainWindow::fontSize_keepsTheAnchorWordAndStaysInRange()
{
    DataHome home;
    const QString longText =
        numberedLines(u"w%1 alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu"_s,
                      1, 150)
            .join(u"\r\n"_s) +
        u"\r\n"_s;
    home.writeCollection({{u"Long"_s, longText}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    key(*window, Qt::Key_A);
    PracticeView *view = window->practiceView();
    view->setTopLine(60);
    const QString anchorWord = view->lines().at(60).tokens.at(0).text;

    key(*window, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(window->practice().fontSize(), 11);
    // The first word of the former top line is on the new top line.
    QString top;
    for (const ShownToken &token : view->lines().at(view->topLine()).tokens)
        top += token.text;
    // The token carries its trailing blank, which is trimmed off for the search. The word may
    // stand anywhere in the new top line, since the wrap can put other words before it.
    QVERIFY2(top.contains(anchorWord.trimmed()), qPrintable(top + u" / "_s + anchorWord));

    // From 11, twelve steps would reach 23, so the size must stop at 20.
    for (int i = 0; i < 12; ++i)
        key(*window, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(window->practice().fontSize(), 20);
    QCOMPARE(view->font().pointSize(), 20);
    key(*window, Qt::Key_Asterisk, Qt::KeypadModifier);
    QCOMPARE(window->practice().fontSize(), 12);
    // The asterisk has set the size to 12, from which twelve steps down would reach 0; the size
    // must stop at 5.
    for (int i = 0; i < 12; ++i)
        key(*window, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(window->practice().fontSize(), 5);
    // The line numbers follow the view's font.
    QCOMPARE(window->practicePanel()->lineNumberColumn()->font().pointSize(), 5);
}

void TestMainWindow::scrollBar_followsTheViewAndTheViewTheBar()
{
    DataHome home;
    const QString longText = numberedLines(u"row %1"_s, 1, 200).join(u"\r\n"_s) + u"\r\n"_s;
    home.writeCollection({{u"Long"_s, longText}, {u"Short"_s, u"one line"_s}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    // On a first start only plain lines are shown and nothing is rendered; the key makes the
    // result that tokenMiddle() reads further down.
    key(*window, Qt::Key_A);
    PracticeView *view = window->practiceView();
    LineScrollBar *bar = window->practicePanel()->scrollBar();
    QVERIFY(bar->isVisible());
    // The one extra line lets the view scroll one row past the end of the text: 100 lines with 20
    // fitting give a maximum of 81, so rows 81 to 100 are shown and row 100 is empty.
    QCOMPARE(bar->maximum(), view->lineCount() + 1 - view->linesThatFit());

    // The bar moves the view, and the line numbers must move with it, or they would stand beside
    // the wrong lines.
    bar->setValue(50);
    QCOMPARE(view->topLine(), 50);
    QCOMPARE(window->practicePanel()->lineNumberColumn()->topLine(), 50);

    // A shown reveal bubble goes as soon as the view scrolls.
    const RevealBubble *bubble = window->practicePanel()->revealBubble();
    QTest::mouseMove(view, tokenMiddle(*window, 52, 0) + QPoint(0, view->lineHeight()));
    QTest::mouseMove(view, tokenMiddle(*window, 52, 0));
    QVERIFY(bubble->isVisible());
    QCOMPARE(bubble->text(),
             window->practice().engine().displayLines().at(52).section(u' ', 0, 0) + u' ');

    // One wheel notch scrolls three whole lines, and the bar follows.
    const QPointF inside(50, 50);
    QWheelEvent wheel(inside, view->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QCOMPARE(view->topLine(), 53);
    QCOMPARE(bar->value(), 53);
    QVERIFY(!bubble->isVisible());
    QCOMPARE(window->practicePanel()->lineNumberColumn()->topLine(), 53);

    // The bar never takes the view past the last reachable top line.
    bar->setValue(bar->maximum());
    QCOMPARE(view->topLine(), bar->maximum());

    // A text shorter than the view hides the bar.
    window->loadItem(1);
    QVERIFY(!bar->isVisible());
    QCOMPARE(view->topLine(), 0);
}

// Changes each setting away from its first-start value, closes the window, and expects a second
// window on the same files to come up with all of them.
void TestMainWindow::restart_restoresModeAmountFontColoursAndGeometry()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}, {u"Second"_s, u"second text here"_s}});
    // Larger than the 600 x 600 minimum in both directions, so the window takes these bounds
    // unchanged.
    const QRect bounds(10, 20, 640, 610);
    const qint32 ink = 0x2D2D2D;
    // Three different bytes, unlike ink's three equal ones, so a swap of red and blue would be
    // noticed.
    const qint32 paper = 0x7296B4;
    {
        auto window = startWindow(7, logged);
        QVERIFY(window);
        window->loadItem(1);
        key(*window, Qt::Key_C);
        // Two presses raise the amount from 1 to 3. After them E turns on even spreading, the
        // keypad's plus takes the font from 10 to 11, and Return hides the bottom bar.
        key(*window, Qt::Key_Right);
        key(*window, Qt::Key_Right);
        key(*window, Qt::Key_E);
        key(*window, Qt::Key_Plus, Qt::KeypadModifier);
        key(*window, Qt::Key_Return);
        window->practice().setColors(ink, paper, -1);
        window->setGeometry(bounds);
        // Closing writes the settings. The end of the block then destroys this window before the
        // next one opens the same files.
        window->close();
    }
    auto window = startWindow(7, logged);
    QVERIFY(window);
    QCOMPARE(activeModeIndex(*window), 5);
    QCOMPARE(window->practice().engine().state().amount(), 3);
    QCOMPARE(window->practicePanel()->bottomBar()->trackBar()->value(), 3);
    QVERIFY(window->practice().engine().state().spreadEvenly());
    QVERIFY(window->practicePanel()->bottomBar()->spreadLabel()->isChecked());
    QCOMPARE(window->practice().fontSize(), 11);
    QCOMPARE(window->practiceView()->font().pointSize(), 11);
    QCOMPARE(window->practice().fontColor(), ink);
    QCOMPARE(window->practice().backgroundColor(), paper);
    QVERIFY(window->practiceView()->backgroundPicture().isNull());
    // The settings keep red in the lowest byte: 0x7296B4 has B4 for red, 96 for green and 72 for
    // blue, whereas QColor takes red first.
    QCOMPARE(window->practiceView()->backgroundColor(), QColor(0xB4, 0x96, 0x72));
    QVERIFY(!window->isBottomBarShown());
    QCOMPARE(window->geometry(), bounds);
    QCOMPARE(window->practice().currentTitle(), u"Second"_s);
    // Rendered at once in the restored mode: the counter is filled.
    QCOMPARE(counter(*window).isEmpty(), false);
}

// A text over a certain size is laid out only after the window has appeared. The test checks that
// this delay loses neither the mode, the amount nor the line breaks.
void TestMainWindow::restartWithALongText_showsTheWindowFirstThenTheTextAsRestored()
{
    QString longText;
    // Adds whole lines until the text has at least twice the size at which the window is shown
    // first, so it is well past that limit.
    for (int i = 0; longText.size() < 2 * PracticeSession::visibleFirstSize; ++i)
        longText += u"Line %1 of a long text to learn, with words enough to wrap it\n"_s.arg(i);
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}, {u"Long"_s, longText}});
    QStringList shownBefore;
    {
        auto window = startWindow(7, logged);
        QVERIFY(window);
        window->loadItem(1);
        key(*window, Qt::Key_C);
        key(*window, Qt::Key_Right);
        shownBefore = window->practice().engine().displayLines();
        window->close();
    }
    auto window = startWindow(7, logged);
    QVERIFY(window);
    // Its layout waits for the window's first paint, then the text comes as it was left.
    QTRY_COMPARE(window->practice().currentTitle(), u"Long"_s);
    QCOMPARE(activeModeIndex(*window), 5);
    QCOMPARE(window->practice().engine().state().amount(), 2);
    // Font and window size are the same as before, so the wrap must give exactly the same lines.
    QCOMPARE(window->practice().engine().displayLines(), shownBefore);
    QVERIFY(!window->practice().showsPlainLines());
    QCOMPARE(window->practiceView()->lineCount(), shownBefore.size());
    QCOMPARE(counter(*window).isEmpty(), false);
}

void TestMainWindow::failedSettingsSave_isReported()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    // Built by hand and not by startWindow(), so that a handler collecting the messages is in
    // place before the window is shown.
    auto window = std::make_unique<MainWindow>();
    QStringList messages;
    window->setMessageHandler([&messages](const QString &message) { messages.append(message); });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A folder where the file should go makes every write fail.
    QVERIFY(QFile::remove(home.settings()));
    // The settings path itself becomes a folder. The subfolder keeps it from being empty, so it
    // can be neither opened as a file nor removed like an empty folder.
    QVERIFY(QDir().mkpath(home.settings() + u"/blocked"_s));
    window->close();
    // Exactly one message: a failed save must neither stay silent nor be reported twice.
    QCOMPARE(messages.size(), 1);
    QVERIFY(!messages.first().isEmpty());
}

void TestMainWindow::backgroundDrag_resizesRightOfTheMiddleAndMovesElsewhere()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    key(*window, Qt::Key_A);
    const QRect start = window->geometry();

    // Beside the side toolbar, below the panel's top edge: the bottom-right corner follows.
    const QPoint grip(window->width() - 20, window->height() - 20);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(window.get(), grip + QPoint(60, 40));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, grip + QPoint(60, 40));
    QCOMPARE(window->size(), start.size() + QSize(60, 40));
    QCOMPARE(window->pos(), start.topLeft());
    // The text was wrapped anew at the new width.
    QCOMPARE(window->practice().engine().displayLines(),
             DisplayLayout::wrapDisplayLines(window->practice().currentText(),
                                             window->practiceView()->font(),
                                             window->practiceView()->textWidth()));

    // Never below 600 x 600.
    const QPoint corner(window->width() - 20, window->height() - 20);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, corner);
    // From 860 x 640 this drag asks for 360 x 140, so both directions run into the minimum.
    QTest::mouseMove(window.get(), corner - QPoint(500, 500));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, corner - QPoint(500, 500));
    QCOMPARE(window->size(), QSize(600, 600));

    // The title area moves the window.
    const QRect before = window->geometry();
    const QPoint title(window->width() / 2, 20);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, title);
    QTest::mouseMove(window.get(), title + QPoint(30, 25));
    // Points are relative to the window, so once it has moved, the same point lies further along
    // on the screen. The release must still not move the window a second time.
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, title + QPoint(30, 25));
    QCOMPARE(window->geometry(), before.translated(30, 25));

    // A press on the bottom bar's ground does nothing to the window.
    BottomBar *bar = window->practicePanel()->bottomBar();
    const QRect still = window->geometry();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() - 5, 40));
    QTest::mouseMove(bar, QPoint(bar->width() - 50, 10));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() - 50, 10));
    QCOMPARE(window->geometry(), still);
}

// Hiding the bottom bar gives its height to the view. More lines then fit, so the scroll bar's
// maximum must fall, and showing the bar again must restore both numbers exactly.
void TestMainWindow::bottomBarToggle_lengthensTheView()
{
    DataHome home;
    const QString longText = numberedLines(u"row %1"_s, 1, 100).join(u"\r\n"_s) + u"\r\n"_s;
    home.writeCollection({{u"Long"_s, longText}});
    auto window = startWindow(7, logged);
    QVERIFY(window);
    key(*window, Qt::Key_A);
    PracticeView *view = window->practiceView();
    const int height = view->height();
    const int maximum = window->practicePanel()->scrollBar()->maximum();
    key(*window, Qt::Key_Return);
    QVERIFY(!window->isBottomBarShown());
    QCOMPARE(view->height(), height + BottomBar::barHeight);
    QVERIFY(window->practicePanel()->scrollBar()->maximum() < maximum);
    // Return and the keypad's Enter are different keys to Qt, and both must switch the bar.
    key(*window, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(window->isBottomBarShown());
    QCOMPARE(view->height(), height);
    QCOMPARE(window->practicePanel()->scrollBar()->maximum(), maximum);
}

// Three windows run in turn on the same files: the first saves normal bounds, the second closes in
// full screen, and the third must start in full screen and still know the bounds to return to.
void TestMainWindow::restartInFullScreen_restoresTheNormalBoundsUnderneath()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}});
    const QRect bounds(15, 25, 620, 600);
    {
        auto window = startWindow(7, logged);
        QVERIFY(window);
        window->setGeometry(bounds);
        window->close();
    }
    {
        auto window = startWindow(7, logged);
        QVERIFY(window);
        key(*window, Qt::Key_F11);
        QVERIFY(window->isFullScreenState());
        window->close();
    }
    // The file is read directly, to show that closing in full screen stored the normal bounds and
    // not the screen's. The full-screen state is kept apart in its own flag, and a missing
    // geometry would fail the comparison too.
    QCOMPARE(SettingsStore::load(home.settings()).settings.geometry, std::optional<QRect>(bounds));
    QVERIFY(SettingsStore::load(home.settings()).settings.maximized);

    auto window = startWindow(7, logged);
    QVERIFY(window);
    QVERIFY(window->isFullScreenState());
    key(*window, Qt::Key_F11);
    QVERIFY(!window->isFullScreenState());
    QCOMPARE(window->geometry(), bounds);
}

// Starts from a settings file whose values fit neither the collection nor the controls. The window
// must fall back to usable values and still render.
void TestMainWindow::settingsOutOfRange_stillStartAndRender()
{
    DataHome home;
    home.writeCollection({{u"Poem"_s, poem}, {u"Second"_s, u"two words"_s}});
    Settings odd;
    // The collection has two texts, so item 99 does not exist, and label 9 is past the last mode,
    // 8. The start must fall back to the first text and to mode 1.
    odd.item = 99;
    odd.currentLabel = 9;
    // A range that ends at 0 with a position of 40 contradicts itself. The check below asks only
    // that the value lies within the bar's limits, not for a certain number.
    odd.trackMax = 0;
    odd.trackPosition = 40;
    odd.fontSize = 300;
    QVERIFY(SettingsStore::save(home.settings(), odd).ok());

    auto window = startWindow(7, logged);
    QVERIFY(window);
    QCOMPARE(window->practice().currentTitle(), u"Poem"_s);
    QCOMPARE(activeModeIndex(*window), 1);
    QVERIFY(!window->practice().engine().state().renderSuspended());
    const AmountTrackBar *bar = window->practicePanel()->bottomBar()->trackBar();
    QVERIFY(bar->value() >= bar->minimum() && bar->value() <= bar->maximum());
    // A filled counter shows that the text was rendered at the start, unlike a first start, where
    // it stays empty.
    QVERIFY(!counter(*window).isEmpty());
    key(*window, Qt::Key_C);
    QCOMPARE(activeModeIndex(*window), 5);
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so the moc output has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
