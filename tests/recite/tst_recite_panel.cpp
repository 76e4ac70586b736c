/*
 * Runs a real main window over a one-text collection and drives the recite panel with simulated
 * keys and clicks. Each test calls startWith first, which writes the collection and then creates
 * the window, and next presses T. From there a test follows the controller from typing panel to
 * result view and on to retry, another try or closing, and compares the panel, the practice engine
 * and the window's settings along the way. The window and its data home are shared through members
 * and rebuilt for each test. Focus moves asynchronously, so tests wait for it before they send
 * keys through the window.
 */
#include "app/ui/main_window.h"
#include "app/ui/practice_panel.h"
#include "collection/collection_store.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "recite/ui/recitation_result_view.h"
#include "recite/ui/recite_controller.h"
#include "recite/ui/recite_panel.h"
#include "widgets/caption_label.h"
#include "widgets/object_names.h"

#include "data_home.h"
#include "start_window.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

// The recite panel in the main window: it keeps every key, checks what was recited, shows the
// result and retries the misses in Blanks.
class TstRecitePanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Also protects m_messages: the message callback given to the window writes to that list,
    // which as the last member would be destroyed before the window if the window were still alive
    // then.
    void cleanup();

    void typingEveryKey_changesNoModeOptionOrPanel();
    void freeTyping_checkShowsResult_retryHidesExactlyTheMisses();
    void firstLetters_eachKeyCheckedAtOnce();
    void textWithoutWords_isReportedAndDoesNotOpen();
    void retryAfterAnotherTextCameOnScreen_hidesNothing();

private:
    void startWith(const QString &text);
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Usable only between startWith and cleanup, since m_window is null outside that span.
    ReciteController &recite() { return *m_window->recite(); }

    std::unique_ptr<DataHome> m_dataHome;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;
};

namespace {
// The tests count on these lines having 7, 8 and 9 words, 24 together, and on "the" occurring in
// each of them. Changing the wording changes the expected scores and hidden words below.
const QString poem = u"The tide comes in along the shore,\r\n"
                     "it fills the pools and covers every stone;\r\n"
                     "the gulls fly low and cry a little more."_s;
}

void TstRecitePanel::init()
{
    m_dataHome = std::make_unique<DataHome>();
    m_messages.clear();
}

void TstRecitePanel::cleanup()
{
    // The window goes before the data home, so that it never outlives the data it was started on.
    m_window.reset();
    m_dataHome.reset();
}

void TstRecitePanel::startWith(const QString &text)
{
    // Written before the window starts, so that the text is there to be found at startup.
    m_dataHome->writeCollection({{u"Tide"_s, text}});
    m_window = startWindow(7, [this](const QString &message) { m_messages.append(message); });
    QVERIFY(m_window);
}

// The event goes to the window and not to a chosen widget, so a shortcut may take it, or else the
// widget with focus gets it. Wait for the expected focus before calling this.
void TstRecitePanel::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    // Through the native window, as the keyboard delivers it.
    QTest::keyClick(m_window->windowHandle(), k, modifiers);
}

// Letters, arrows, signs and F11 must all end in the typing area and not act as commands. Mode and
// settings are taken once the panel is open and compared again after the keys.
void TstRecitePanel::typingEveryKey_changesNoModeOptionOrPanel()
{
    startWith(poem);
    key(Qt::Key_T);
    QTRY_VERIFY(recite().panel()->textArea()->hasFocus());
    QCOMPARE(m_window->openPanels(), CommandTable::OpenPanels(CommandTable::Panel::Recite));
    // The key that opened the panel is not typed into it.
    QCOMPARE(recite().panel()->typedText(), QString());

    const Settings before = m_window->currentSettings();
    const Mode mode = m_window->practice().engine().state().activeMode();
    QString expected;
    for (char c = 'a'; c <= 'z'; ++c) {
        // Sends both cases of each letter, so expected grows as aAbBcC up to zZ, 52 characters.
        for (char typed : {c, char(c - 'a' + 'A')}) {
            QTest::keyClick(m_window->windowHandle(), typed);
            expected += QLatin1Char(typed);
        }
    }
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                      Qt::Key_Right, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_F11})
        key(k);
    // The keypad plus differs from the main one only by its modifier, so it needs its own key
    // press.
    key(Qt::Key_Plus, Qt::KeypadModifier);
    // Only the beginning is compared, because Space, Return and the signs add further text behind
    // the 52 letters.
    QVERIFY2(recite().panel()->typedText().startsWith(expected),
             qPrintable(recite().panel()->typedText()));
    QCOMPARE(m_window->practice().engine().state().activeMode(), mode);
    QCOMPARE(m_window->currentSettings(), before);
    QCOMPARE(m_window->openPanels(), CommandTable::OpenPanels(CommandTable::Panel::Recite));
    QVERIFY(!m_window->isFullScreenState());

    // The first-letter style takes the keys the same way.
    recite().panel()->setStyle(ReciteStyle::FirstLetters);
    // A to J are ten keys, and each moves on by one word whether or not it fits, so the position
    // is 10. The poem has 24 words, so the recitation is not finished by this.
    for (int k = Qt::Key_A; k <= Qt::Key_J; ++k)
        key(Qt::Key(k));
    QCOMPARE(recite().panel()->firstLetters()->position(), 10);
    QCOMPARE(m_window->currentSettings(), before);

    key(Qt::Key_Escape);
    QVERIFY(!recite().isOpen());
    QCOMPARE(m_window->openPanels(), CommandTable::OpenPanels());
}

// The recitation leaves out "comes" and the whole second line: 1 + 8 = 9 words missing, 15 of 24
// right. The counter, the rows, the copied JSON and the retry must all agree with those numbers.
void TstRecitePanel::freeTyping_checkShowsResult_retryHidesExactlyTheMisses()
{
    startWith(poem);
    key(Qt::Key_T);
    QTRY_VERIFY(recite().panel()->textArea()->hasFocus());
    QPlainTextEdit *area = recite().panel()->textArea();
    QTest::keyClicks(area, u"the tide in along the shore"_s);
    // Return alone starts a new line in the typing area, while Ctrl+Return below ends the typing
    // and checks it.
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, u"the gulls fly low and cry a little more"_s);
    key(Qt::Key_Return, Qt::ControlModifier);
    RecitationResultView *view = recite().resultView();
    QTRY_VERIFY(view->isVisible());
    QVERIFY(!recite().panel()->isVisible());
    // The result view takes the typing panel's place but still counts as the recite panel being
    // open.
    QCOMPARE(m_window->openPanels(), CommandTable::OpenPanels(CommandTable::Panel::Recite));
    QCOMPARE(view->result().count(WordOutcome::Missing), 9);
    // 15 / 24 is 0.625, which the counter shows rounded as 63%. The blank at the end belongs to
    // the caption.
    QCOMPARE(m_window->findChild<QLabel *>(MainForm::wordCounter)->text(), u"Score 63% "_s);
    // The rows show the missing words covered and mark the missed line's number.
    int missingPieces = 0;
    for (const ResultRow &row : view->rows()) {
        for (const ResultPiece &piece : row.pieces)
            missingPieces += piece.kind == ResultPiece::Kind::Missing;
    }
    // Nine words give nine pieces, so neighbouring missing words are not joined into one.
    QCOMPARE(missingPieces, 9);

    // Ctrl+C copies the result as the command line prints it.
    QTRY_VERIFY(view->hasFocus());
    key(Qt::Key_C, Qt::ControlModifier);
    const QJsonObject copied =
        QJsonDocument::fromJson(QGuiApplication::clipboard()->text().toUtf8()).object();
    // The copied score is the unrounded 0.625, unlike the 63% in the counter. Text that is not a
    // JSON object would read as 0 here and fail.
    QCOMPARE(copied.value(u"score"_s).toDouble(), 15.0 / 24);

    // Enter retries the misses: Blanks with exactly the nine words hidden.
    key(Qt::Key_Return);
    QVERIFY(!recite().isOpen());
    const PracticeEngine &engine = m_window->practice().engine();
    QCOMPARE(engine.state().activeMode(), Mode::Blanks);
    const WordList &list = engine.result().wordList;
    QStringList hidden;
    // Mask and word list share their index: a set entry k means that word k is hidden. The words
    // are trimmed because only their text matters here, while punctuation such as in "stone;"
    // stays.
    for (qsizetype k = 0; k < list.size(); ++k) {
        if (engine.mask().at(k))
            hidden.append(list.at(k).trimmed());
    }
    // A single "the" is expected, the one from the second line. Those recited in the first and
    // third lines must stay visible, so misses are matched by position and not by spelling.
    QCOMPARE(hidden, (QStringList{u"comes"_s, u"it"_s, u"fills"_s, u"the"_s, u"pools"_s, u"and"_s,
                                  u"covers"_s, u"every"_s, u"stone;"_s}));
    QCOMPARE(m_window->findChild<QLabel *>(MainForm::wordCounter)->text(),
             engine.wordCounterCaption());
}

void TstRecitePanel::firstLetters_eachKeyCheckedAtOnce()
{
    startWith(poem);
    key(Qt::Key_T);
    QTRY_VERIFY(recite().panel()->textArea()->hasFocus());
    RecitePanel *panel = recite().panel();
    QTest::mouseClick(panel->findChild<CaptionLabel *>(Recite::firstLettersLabel), Qt::LeftButton);
    QCOMPARE(panel->style(), ReciteStyle::FirstLetters);
    panel->findChild<QSpinBox *>(Recite::toLineBox)->setValue(1);
    QTRY_VERIFY(panel->textArea()->hasFocus());

    // The t fits "The", and the x is wrong for "tide". The word appears in the area all the same
    // and is marked wrong.
    QTest::keyClicks(panel->textArea(), u"tx"_s);
    QCOMPARE(panel->textArea()->toPlainText(), u"The tide"_s);
    QCOMPARE(panel->firstLetters()->word(1).outcome, WordOutcome::Wrong);
    // Backspace takes back the wrong word with its outcome, so the next key is again checked
    // against "tide".
    key(Qt::Key_Backspace);
    QCOMPARE(panel->textArea()->toPlainText(), u"The"_s);
    // The rest of the line: the last key checks the recitation.
    QTest::keyClicks(panel->textArea(), u"tciats"_s);
    QTRY_VERIFY(recite().resultView()->isVisible());
    const RecitationResult &result = recite().resultView()->result();
    QCOMPARE(result.style, ReciteStyle::FirstLetters);
    QCOMPARE(result.words.size(), 7);
    // The x that was taken back leaves no trace: seven words, all right.
    QCOMPARE(result.score(), 1.0);

    // T goes back to the panel for another try.
    QTRY_VERIFY(recite().resultView()->hasFocus());
    key(Qt::Key_T);
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->firstLetters()->position(), 0);
}

void TstRecitePanel::textWithoutWords_isReportedAndDoesNotOpen()
{
    // Only asterisks, dashes and blanks, so there is nothing to recite.
    startWith(u"* * *\r\n— —"_s);
    key(Qt::Key_T);
    QVERIFY(!recite().isOpen());
    // The list is emptied only in init, so the count also shows that startup itself reported
    // nothing.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_window->openPanels(), CommandTable::OpenPanels());
}

// The misses belong to the poem, and their positions mean nothing in a text loaded later. Enter
// then only closes the result and leaves the practice mode as it was.
void TstRecitePanel::retryAfterAnotherTextCameOnScreen_hidesNothing()
{
    startWith(poem);
    const Mode mode = m_window->practice().engine().state().activeMode();
    key(Qt::Key_T);
    QTRY_VERIFY(recite().panel()->textArea()->hasFocus());
    QTest::keyClicks(recite().panel()->textArea(), u"the tide"_s);
    key(Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(recite().resultView()->hasFocus());
    // Replaces the text while the result of the poem is still on screen.
    m_window->loadText(u"Other"_s, u"other words altogether"_s);
    key(Qt::Key_Return);
    QVERIFY(!recite().isOpen());
    QCOMPARE(m_window->practice().engine().state().activeMode(), mode);
}

QTEST_MAIN(TstRecitePanel)
#include "tst_recite_panel.moc"
