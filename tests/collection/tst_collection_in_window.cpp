/*
 * Runs a real MainWindow against a temporary data folder and drives it with key presses, mouse
 * clicks and clipboard texts. Before each test init() builds the folder, the dialog answerer and
 * the window, and cleanup() takes them down in the opposite sense, window first. A test queues the
 * answers to expected message dialogs before the step that raises them, then checks the practice
 * view, the collection in memory and often the file on disk. Several tests close or replace the
 * window themselves to check what happens on exit and on the next start.
 */
#include "app/ui/main_window.h"
#include "app/ui/practice_panel.h"
#include "app/ui/title_strip.h"
#include "collection/collection_store.h"
#include "collection/list_click_gesture.h"
#include "collection/ui/collection_browser.h"
#include "collection/ui/collection_panels.h"
#include "collection/ui/text_editor.h"
#include "practice/mode.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"
#include "widgets/object_names.h"

#include "data_home.h"
#include "dialog_answerer.h"
#include "start_window.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

// The browser and the editor inside the real main window: the toolbar pictures, the keys that
// the panels take from the window, and the text they hand to the practice view.
class TstCollectionInWindow : public QObject
{
    Q_OBJECT

private:
    QString textsPath() const { return m_home->texts(); }

    // The panels pointer is fetched anew for each window, so a test that resets m_window has to
    // call start() before it uses m_panels again.
    void start()
    {
        m_window = startWindow();
        QVERIFY(m_window);
        m_panels = m_window->collectionPanels();
        QVERIFY(m_panels);
    }

    // The key goes to the native window instead of a chosen widget, so Qt passes it on to whatever
    // has the focus, as with a real key press.
    void key(Qt::Key k) { QTest::keyClick(m_window->windowHandle(), k); }
    void clickPicture(const QString &name)
    {
        // The pictures are looked up by object name; a missing one fails with that name in the
        // message.
        auto *picture = m_window->findChild<QWidget *>(name);
        QVERIFY2(picture, qPrintable(name));
        QTest::mouseClick(picture, Qt::LeftButton);
    }
    QListView *list() const { return m_panels->browser()->list(); }

    std::unique_ptr<DataHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    CollectionPanels *m_panels = nullptr;
    std::unique_ptr<DialogAnswerer> m_answerer;

private slots:
    void init()
    {
        // The data folder comes first because the window reads from it, and the answerer is
        // already polling when the window starts, so a dialog raised during the start gets an
        // answer instead of holding up the test.
        m_home = std::make_unique<DataHome>();
        m_answerer = std::make_unique<DialogAnswerer>();
        QGuiApplication::clipboard()->clear();
        start();
    }

    void cleanup()
    {
        // The window goes first, while the answerer can still close a dialog and the data folder
        // still exists.
        m_window.reset();
        m_answerer.reset();
        m_home.reset();
    }

    void addFromClipboard_showsTheTextInThePracticeView()
    {
        QCOMPARE(m_panels->browser()->count(), 2); // the default collection
        QGuiApplication::clipboard()->setText(u"Roses are red\nViolets are blue"_s);
        clickPicture(MainForm::addTextPicture);
        QVERIFY(m_panels->isEditorOpen());
        // The editor covers the practice panel exactly.
        QCOMPARE(m_panels->editor()->geometry(), m_window->practicePanel()->geometry());

        QTest::mouseClick(
            m_panels->editor()->findChild<QWidget *>(SecondaryForm::Editor::acceptButton),
            Qt::LeftButton);
        QCOMPARE(m_window->practice().currentTitle(), u"Untitled"_s);
        // The clipboard text had a bare LF; the loaded text has CR LF.
        QCOMPARE(m_window->practice().currentText(), u"Roses are red\r\nViolets are blue"_s);
        QCOMPARE(m_window->practicePanel()->titleStrip()->caption(), u" Untitled"_s);
        QVERIFY(m_window->practice().engine().displayLines().contains(u"Violets are blue"_s));
        QCOMPARE(m_window->currentItem(), 0);

        // A separate store reads the file again, so this checks what was saved and not what the
        // window holds in memory. The new text goes to the front: 2 default texts plus 1 make 3,
        // with the new one at position 0.
        CollectionStore reread;
        QVERIFY(reread.open(textsPath()).ok());
        QCOMPARE(reread.count(), 3);
        QCOMPARE(reread.title(0), u"Untitled"_s);
    }

    // While the editor is open, keys that mean something to the window have to arrive as plain
    // typing. M, for one, opens the browser when the practice view is showing.
    void editorOpen_lettersReachTheTextArea_browserRefused()
    {
        const Mode before = m_window->practice().engine().state().activeMode();
        clickPicture(MainForm::addTextPicture);
        QPlainTextEdit *area = m_panels->editor()->textArea();
        QVERIFY(area->hasFocus());
        // Emptied first, so that the area afterwards holds only what the three keys typed.
        area->clear();
        key(Qt::Key_C);
        key(Qt::Key_M);
        key(Qt::Key_Return);
        QCOMPARE(area->toPlainText(), u"cm\n"_s);
        QCOMPARE(m_window->practice().engine().state().activeMode(), before);
        QVERIFY(m_window->isBottomBarShown());
        QVERIFY(!m_panels->isBrowserOpen());
        QVERIFY(m_answerer->seen.isEmpty());

        // The toolbar still works and is refused politely.
        m_answerer->queue(Qt::Key_Return);
        clickPicture(MainForm::collectionPicture);
        QCOMPARE(m_answerer->seen, QStringList{u"Accesible from main screen only"_s});
        QVERIFY(!m_panels->isBrowserOpen());
    }

    // Releasing Space normally ends a quick reveal. With the editor open the release must leave it
    // running, and once the edit is cancelled the same release ends it.
    void spaceReleasedWithEditorOpen_keepsTheQuickReveal()
    {
        m_window->practice().startQuickReveal();
        clickPicture(MainForm::addTextPicture);
        QTest::keyRelease(m_window->windowHandle(), Qt::Key_Space);
        QVERIFY(m_window->practice().isQuickRevealActive());
        m_panels->cancelEdit();
        QTest::keyRelease(m_window->windowHandle(), Qt::Key_Space);
        QVERIFY(!m_window->practice().isQuickRevealActive());
    }

    void keyM_opensTheBrowser_enterLoadsWithoutTouchingTheBottomBar()
    {
        key(Qt::Key_M);
        QVERIFY(m_panels->isBrowserOpen());
        QVERIFY(list()->hasFocus());
        QCOMPARE(m_panels->currentItem(), 0);
        const Mode before = m_window->practice().engine().state().activeMode();
        // Down moves from item 0 to item 1. C then goes to the browser, so the practice mode must
        // stay as it was.
        key(Qt::Key_Down);
        key(Qt::Key_C);
        QCOMPARE(m_window->practice().engine().state().activeMode(), before);
        key(Qt::Key_Return);
        // The load need not happen within the key press, so this polls until the browser has
        // closed. The checks after it depend on that.
        QTRY_VERIFY(!m_panels->isBrowserOpen());
        QVERIFY(m_window->isBottomBarShown());
        QCOMPARE(m_window->practice().currentTitle(), m_window->session().collection().title(1));
        QCOMPARE(m_window->currentItem(), 1);
        // The settings must name the loaded item too, since the next start selects its item from
        // what was remembered.
        QCOMPARE(m_window->currentSettings().item, 1);

        // Escape closes the browser; nothing is loaded.
        key(Qt::Key_M);
        QCOMPARE(m_panels->currentItem(), 1);
        key(Qt::Key_Escape);
        QVERIFY(!m_panels->isBrowserOpen());
    }

    void editCurrent_changesTheLoadedText()
    {
        m_window->loadItem(1);
        clickPicture(MainForm::editTextPicture);
        QVERIFY(m_panels->isEditorOpen());
        QCOMPARE(m_panels->editor()->titleText(), m_window->session().collection().title(1));
        m_panels->editor()->titleField()->setText(u"Changed"_s);
        m_panels->acceptEdit();
        QCOMPARE(m_window->session().collection().title(1), u"Changed"_s);
        QCOMPARE(m_window->practice().currentTitle(), u"Changed"_s);
        // Accepting an edit replaces the record, so the count stays at 2.
        QCOMPARE(m_window->session().collection().count(), 2);
    }

    void close_retriesAFailedSave_data()
    {
        // The answers are the keys given to the dialogs that come up while closing, and questions
        // is how many of those are expected. In the last row Return tries again and fails, which
        // brings a second question, and Escape then closes without saving.
        QTest::addColumn<bool>("freedBeforeClose");
        QTest::addColumn<QList<Qt::Key>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("saved");
        QTest::newRow("space freed before closing") << true << QList<Qt::Key>{} << 0 << true;
        QTest::newRow("space freed, then Try again")
            << false << QList<Qt::Key>{Qt::Key_Return} << 1 << true;
        QTest::newRow("Try again, still failing, then Close")
            << false << QList<Qt::Key>{Qt::Key_Return, Qt::Key_Escape} << 2 << false;
    }
    void close_retriesAFailedSave()
    {
        QFETCH(bool, freedBeforeClose);
        QFETCH(QList<Qt::Key>, answers);
        QFETCH(int, questions);
        QFETCH(bool, saved);
        // Something that is not a file stands where texts.dat goes: its saves fail, while
        // settings.dat beside it is still written.
        QVERIFY(QFile::remove(textsPath()));
        // A directory under the file's own name makes the save fail without touching the rest of
        // the folder.
        QVERIFY(QDir().mkdir(textsPath()));
        // rmdir removes only an empty directory, so this also fails if something was written
        // inside it.
        const auto unblock = [this] { QVERIFY(QDir().rmdir(textsPath())); };
        QGuiApplication::clipboard()->setText(u"Keep these lines"_s);
        clickPicture(MainForm::addTextPicture);
        // Answers the report of the failed save that Accept brings up. The text must still be
        // added and loaded.
        m_answerer->queue(Qt::Key_Return);
        m_panels->acceptEdit();
        QCOMPARE(m_answerer->seen.size(), 1);
        QCOMPARE(m_window->session().collection().title(0), u"Untitled"_s);
        QCOMPARE(m_window->practice().currentText(), u"Keep these lines"_s);

        // In the first row the path is free before closing starts. In the second it is freed while
        // the question is on screen, just before Return is pressed, so the retry succeeds; one
        // question means one call, and a second rmdir would fail. In the third row the path stays
        // blocked.
        if (freedBeforeClose)
            unblock();
        else if (saved)
            m_answerer->onMessage = [&](const QString &) { unblock(); };
        for (Qt::Key answer : answers)
            m_answerer->queue(answer);
        QVERIFY(m_window->close());
        // The first message came from Accept, so it is left out of the count.
        const QStringList asked = m_answerer->seen.mid(1);
        QCOMPARE(asked.size(), questions);
        for (const QString &question : asked)
            QVERIFY2(question.contains(u"texts.dat"_s) && question.contains(u"not an ordinary"_s) &&
                         question.contains(u"Try again"_s),
                     qPrintable(question));
        QVERIFY(m_answerer->cutOff.isEmpty());

        MemTable reread;
        reread.setActive(true);
        const FileResult read = TableFile::load(textsPath(), reread);
        // In the last row the path is still a directory, so loading has to fail just as the save
        // did.
        QCOMPARE(read.ok(), saved);
        if (saved) {
            QCOMPARE(reread.recordCount(), 3); // the default collection and the new text
            QCOMPARE(reread.rows().at(0).at(1), QByteArray("Keep these lines"));
        }
    }

    // Closing with a text in the editor that was never accepted asks first: the first answer
    // keeps the window and the text, the second closes without it.
    void close_withUnacceptedText_asks_data()
    {
        // A new text counts as unaccepted even when it is exactly what the clipboard held. An
        // edited text counts only once it differs from the stored one.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("asked");
        QTest::newRow("new text") << false << false << true;
        QTest::newRow("edited text, changed") << true << true << true;
        QTest::newRow("edited text, unchanged") << true << false << false;
    }

    void close_withUnacceptedText_asks()
    {
        QFETCH(bool, edit);
        QFETCH(bool, change);
        QFETCH(bool, asked);
        QGuiApplication::clipboard()->setText(u"Not yet accepted"_s);
        clickPicture(edit ? MainForm::editTextPicture : MainForm::addTextPicture);
        if (change)
            m_panels->editor()->textArea()->appendPlainText(u"more"_s);
        m_answerer->queue(Qt::Key_Return); // Keep editing
        // close() returns false when the window refuses. For the unchanged edit no dialog comes
        // up, the queued key stays unused and the window closes at once.
        QCOMPARE(m_window->close(), !asked);
        QCOMPARE(m_answerer->seen.size(), asked ? 1 : 0);
        if (!asked)
            return;
        QVERIFY(m_answerer->seen.first().contains(u"not been accepted"_s));
        QVERIFY(m_window->isVisible());
        QVERIFY(m_panels->isEditorOpen());
        QVERIFY(m_window->close()); // Escape: discard
        QCOMPARE(m_answerer->seen.size(), 2);
        // Discarding the text must leave the saved collection readable.
        QCOMPARE(CollectionStore().open(textsPath()).ok(), true);
    }

    // Without a data folder the texts of a run live in memory; closing asks before they go.
    void close_withoutDataFolder_asksBeforeLosingTexts()
    {
        // The window made by init() has to go before the data location changes, because a new one
        // is started on the blocked location below.
        m_window.reset();
        // An ordinary file stands where the data home should be, so no folder can be created
        // beneath it.
        QFile blocker(m_home->path(u"blocked"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", m_home->path(u"blocked"_s).toLocal8Bit());
        // Queued before start(), because the message comes up while the window is being started.
        m_answerer->queue(Qt::Key_Return); // the start message
        start();
        QGuiApplication::clipboard()->setText(u"Only in memory"_s);
        clickPicture(MainForm::addTextPicture);
        m_answerer->queue(Qt::Key_Return); // the refused save
        m_panels->acceptEdit();
        QCOMPARE(m_window->session().collection().title(0), u"Untitled"_s);

        // Return refuses the first close. The second close finds no queued key, so the answerer
        // presses Escape and the window goes.
        m_answerer->queue(Qt::Key_Return); // Keep open
        QVERIFY(!m_window->close());
        QVERIFY(m_answerer->seen.last().contains(u"lost"_s));
        QVERIFY(m_answerer->cutOff.isEmpty());
        QVERIFY(m_window->close()); // Escape: close
    }

    // A second copy on the same data folder asks before it reads anything.
    void secondCopy_asksToOpenReadOnlyOrQuit_data()
    {
        QTest::addColumn<Qt::Key>("answer");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read only") << Qt::Key_Return << true;
        QTest::newRow("quit") << Qt::Key_Escape << false;
    }

    void secondCopy_asksToOpenReadOnlyOrQuit()
    {
        QFETCH(Qt::Key, answer);
        QFETCH(bool, readOnly);
        // The question comes up inside the MainWindow constructor, so its answer has to be queued
        // before the second window is declared.
        m_answerer->queue(answer);
        MainWindow second;
        QCOMPARE(m_answerer->seen.size(), 1);
        QVERIFY(m_answerer->seen.first().contains(u"open in another copy"_s));
        QCOMPARE(second.session().isQuitChosen(), !readOnly);
        QCOMPARE(second.session().isReadOnly(), readOnly);
        // Whatever the second copy is told, the first one keeps its right to write.
        QVERIFY(!m_window->session().isReadOnly());
    }

    void restart_selectsTheRememberedItem()
    {
        m_window->loadItem(1);
        const QString title = m_window->practice().currentTitle();
        // Closed and destroyed, then started again on the same data folder, so item 1 can only
        // come from what was stored there.
        m_window->close();
        m_window.reset();
        start();
        QCOMPARE(m_panels->currentItem(), 1);
        QCOMPARE(m_window->practice().currentTitle(), title);
        key(Qt::Key_M);
        QCOMPARE(m_panels->browser()->selectedItems(), QList<int>{1});
    }
};

QTEST_MAIN(TstCollectionInWindow)
#include "tst_collection_in_window.moc"
