/*
 * Drives CollectionPanels inside a small host window, without the main window, over a
 * CollectionStore saved in a temporary folder. Tests fill the store, act through the panels, the
 * list or the editor, and then compare three things that have to agree: the store, the rows of the
 * list and the file read back from disk. A signal spy records the texts handed out for loading,
 * and queued keys answer the message dialogs. Some tests block the data folder to see that a
 * failed save loses nothing.
 */
#include "collection/collection_store.h"
#include "collection/list_click_gesture.h"
#include "collection/ui/collection_browser.h"
#include "collection/ui/collection_panels.h"
#include "collection/ui/text_editor.h"
#include "dialog_answerer.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"
#include "widgets/object_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

namespace {
// A stand-in for the main window: the panels cover its practice panel.
struct Host
{
    explicit Host(CollectionStore &store)
    {
        window.resize(800, 600);
        practicePanel = new QWidget(&window);
        // The offset from the window's corner makes a panel placed at 0, 0 show up in the geometry
        // checks.
        practicePanel->setGeometry(46, 43, 706, 509);
        panels = std::make_unique<CollectionPanels>(store, &window, practicePanel);
        window.show();
    }

    QWidget window;
    QWidget *practicePanel = nullptr;
    // Declared after the window, so it is destroyed before the window and the practice panel it
    // was given.
    std::unique_ptr<CollectionPanels> panels;
};
} // namespace

// The browser and the editor driven as the user drives them, against a collection in a
// temporary data folder, with the real clipboard and message dialog.
class TstCollectionPanels : public QObject
{
    Q_OBJECT

private:
    QString textsPath() const { return m_dir->filePath(u"versalo/texts.dat"_s); }

    // Titles "One" to "Five" (or fewer), in that order, saved to texts.dat.
    void makeCollection(int count = 5)
    {
        static const QStringList names{u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s, u"Five"_s};
        // Each add puts its text at the front, so the names are added backwards: for a count of 3
        // it adds Three, Two, One, which leaves One, Two, Three.
        for (int i = count - 1; i >= 0; --i)
            QVERIFY(m_store->add(names.at(i), u"Text "_s % names.at(i).toLower()).ok());
        // The texts went straight into the store, past the panels, so the list has to be told.
        m_host->panels->refill();
    }

    // Reads the file with a fresh store. A file that cannot be opened gives a marker title, so it
    // is never mistaken for an empty collection.
    QStringList storedTitlesOnDisk() const
    {
        CollectionStore reread;
        if (!reread.open(textsPath()).ok())
            return {u"<unreadable>"_s};
        return reread.titles();
    }

    QListView *list() const { return m_host->panels->browser()->list(); }
    // The point is in viewport coordinates, so clicks that use it have to be sent to the list's
    // viewport and not to the list itself.
    QPoint itemCentre(int row) const
    {
        return list()->visualRect(list()->model()->index(row, 0)).center();
    }

    // Replaces the data folder with a plain file, so every save into it fails.
    void blockDataFolder()
    {
        // The folder goes with all it holds, including the texts.dat saved so far.
        QVERIFY(QDir(m_dir->filePath(u"versalo"_s)).removeRecursively());
        QFile blocker(m_dir->filePath(u"versalo"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Puts back an empty folder. The earlier texts.dat is gone, so a file found there later was
    // written by a save made after this call.
    void unblockDataFolder()
    {
        QVERIFY(QFile::remove(m_dir->filePath(u"versalo"_s)));
        QVERIFY(QDir(m_dir->path()).mkdir(u"versalo"_s));
    }

    // Row i of the list must show record i of the store; otherwise a click would load or delete
    // the wrong text.
    void verifyListMatchesStore()
    {
        QCOMPARE(m_host->panels->browser()->count(), m_store->count());
        for (int i = 0; i < m_store->count(); ++i)
            QCOMPARE(list()->model()->index(i, 0).data().toString(), m_store->title(i));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CollectionStore> m_store;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<DialogAnswerer> m_answerer;
    // Records each textLoaded signal; argument 0 is the title and argument 1 the text.
    std::unique_ptr<QSignalSpy> m_loaded;

private slots:
    // The order follows the dependencies: the folder before the store that saves into it, the
    // store before the host that refers to it, and the panels before the spy that listens to them.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkdir(u"versalo"_s));
        m_store = std::make_unique<CollectionStore>();
        QVERIFY(m_store->open(textsPath()).ok());
        m_host = std::make_unique<Host>(*m_store);
        m_answerer = std::make_unique<DialogAnswerer>();
        m_loaded =
            std::make_unique<QSignalSpy>(m_host->panels.get(), &CollectionPanels::textLoaded);
        QGuiApplication::clipboard()->clear();
    }

    // Undoes init() from the end, so the panels are gone before the store they refer to, and the
    // store before its folder.
    void cleanup()
    {
        m_loaded.reset();
        m_answerer.reset();
        m_host.reset();
        m_store.reset();
        m_dir.reset();
    }

    void addFromClipboard_accept_storesFirstRecordAndLoadsIt()
    {
        makeCollection(3);
        QGuiApplication::clipboard()->setText(u"First line\nSecond line"_s);
        m_host->panels->addFromClipboard();
        TextEditor *editor = m_host->panels->editor();
        QVERIFY(editor->isVisible());
        // The editor lies exactly over the practice panel.
        QCOMPARE(editor->geometry(), m_host->practicePanel->geometry());
        QCOMPARE(editor->textArea()->toPlainText(), u"First line\nSecond line"_s);
        QCOMPARE(editor->titleText(), u"Untitled"_s);

        QTest::mouseClick(editor->findChild<QWidget *>(SecondaryForm::Editor::acceptButton),
                          Qt::LeftButton);
        QVERIFY(!editor->isVisible());
        QCOMPARE(m_store->count(), 4);
        QCOMPARE(m_store->title(0), u"Untitled"_s);
        // Line ends are stored as CR LF, though the clipboard and the editor had LF.
        QCOMPARE(m_store->text(0), u"First line\r\nSecond line"_s);
        QCOMPARE(m_store->title(1), u"One"_s);
        QCOMPARE(storedTitlesOnDisk(),
                 (QStringList{u"Untitled"_s, u"One"_s, u"Two"_s, u"Three"_s}));
        // One accept gives exactly one load, carrying the title and text as stored.
        QCOMPARE(m_loaded->size(), 1);
        QCOMPARE(m_loaded->at(0).at(0).toString(), u"Untitled"_s);
        QCOMPARE(m_loaded->at(0).at(1).toString(), u"First line\r\nSecond line"_s);
        QCOMPARE(m_host->panels->currentItem(), 0);
        verifyListMatchesStore();
    }

    void accept_titleRules_data()
    {
        // A title made up of nothing but blanks or tabs becomes "Untitled". One with a word in it
        // is kept exactly as typed, with its outer blanks.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("three blanks") << u"   "_s << u"Untitled"_s;
        QTest::newRow("empty") << QString() << u"Untitled"_s;
        QTest::newRow("tab and blank") << u"\t "_s << u"Untitled"_s;
        QTest::newRow("blanks around a word") << u" Ode "_s << u" Ode "_s;
    }
    void accept_titleRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        m_host->panels->addFromClipboard();
        m_host->panels->editor()->setTitleText(typed);
        m_host->panels->acceptEdit();
        QCOMPARE(m_store->title(0), stored);
        QCOMPARE(storedTitlesOnDisk(), QStringList{stored});
    }

    void titleField_refusesTyping26thCharacter()
    {
        m_host->panels->addFromClipboard();
        QLineEdit *field = m_host->panels->editor()->titleField();
        field->clear();
        // 30 characters are typed and 25 kept, so the last to get in is "y".
        QTest::keyClicks(field, u"abcdefghijklmnopqrstuvwxyz0123"_s);
        QCOMPARE(field->text(), u"abcdefghijklmnopqrstuvwxy"_s);
    }

    void longStoredTitle_isShownAndKeptWhole()
    {
        // Longer than the 25 characters that typing allows, so the limit must not cut a title that
        // is already stored.
        const QString longTitle = u"A title of forty characters, all of it."_s;
        QVERIFY(m_store->add(longTitle, u"Body"_s).ok());
        m_host->panels->refill();
        m_host->panels->editCurrent();
        QLineEdit *field = m_host->panels->editor()->titleField();
        QCOMPARE(field->text(), longTitle);
        // Typing cannot make it longer, but it can be shortened.
        field->end(false);
        // The cursor is at the end with nothing selected, so these letters would lengthen the
        // title, and the field must take none of them.
        QTest::keyClicks(field, u"xyz"_s);
        QCOMPARE(field->text(), longTitle);
        m_host->panels->acceptEdit();
        QCOMPARE(m_store->title(0), longTitle);
        QCOMPARE(storedTitlesOnDisk(), QStringList{longTitle});

        m_host->panels->editCurrent();
        field->end(false);
        // One character goes and the rest stays: shortening a long title must not cut it down to
        // the typing limit.
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), longTitle.chopped(1));
    }

    void editInTheMiddle_keepsPlaceAndLoadsChangedText()
    {
        makeCollection();
        // Position 2 of five is "Three", with neighbours on both sides that must not move.
        QVERIFY(m_host->panels->selectItem(2));
        m_host->panels->editCurrent();
        TextEditor *editor = m_host->panels->editor();
        QCOMPARE(editor->titleText(), u"Three"_s);
        QCOMPARE(editor->text(), u"Text three"_s);
        editor->setTitleText(u"Third"_s);
        editor->setText(u"New\nwords"_s);
        m_host->panels->acceptEdit();

        QCOMPARE(m_store->count(), 5);
        QCOMPARE(m_store->titles(),
                 (QStringList{u"One"_s, u"Two"_s, u"Third"_s, u"Four"_s, u"Five"_s}));
        QCOMPARE(storedTitlesOnDisk(), m_store->titles());
        QCOMPARE(m_host->panels->currentItem(), 2);
        // The edited row has to be selected in the list as well as current in the store.
        QVERIFY(list()->selectionModel()->isSelected(list()->model()->index(2, 0)));
        QCOMPARE(m_loaded->size(), 1);
        QCOMPARE(m_loaded->at(0).at(0).toString(), u"Third"_s);
        QCOMPARE(m_loaded->at(0).at(1).toString(), u"New\r\nwords"_s);
    }

    void plainClick_loadsAfterDelay()
    {
        makeCollection();
        m_host->panels->openBrowser();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, itemCentre(3));
        // A single click could be the start of a double click, so nothing loads at once; the load
        // follows after a delay.
        QCOMPARE(m_loaded->size(), 0);
        QTRY_COMPARE(m_loaded->size(), 1);
        QCOMPARE(m_loaded->at(0).at(0).toString(), u"Four"_s);
        QCOMPARE(m_loaded->at(0).at(1).toString(), u"Text four"_s);
        QVERIFY(!m_host->panels->isBrowserOpen());
        QCOMPARE(m_store->currentPosition(), 3);
    }

    // Closing the browser right after a click must not cancel the load that the click has already
    // started.
    void close_letsAClickedLoadRunItsCourse()
    {
        makeCollection();
        m_host->panels->openBrowser();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, itemCentre(2));
        m_host->panels->browser()
            ->findChild<QAbstractButton *>(SecondaryForm::Collection::closeButton)
            ->click();
        QVERIFY(!m_host->panels->isBrowserOpen());
        QTRY_COMPARE(m_loaded->size(), 1);
        QCOMPARE(m_loaded->at(0).at(0).toString(), u"Three"_s);
    }

    void doubleClick_opensEditorAndDoesNotLoad()
    {
        makeCollection();
        m_host->panels->openBrowser();
        QWidget *viewport = list()->viewport();
        // The first click starts the delayed load, and the double click that follows has to cancel
        // it and open the editor instead.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, itemCentre(1));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, itemCentre(1));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, itemCentre(1));
        QVERIFY(m_host->panels->isEditorOpen());
        QCOMPARE(m_host->panels->editor()->titleText(), u"Two"_s);
        // Twice the load delay is long enough for a load that was still pending to show up.
        QTest::qWait(2 * ListClickGesture::loadDelayMs);
        QCOMPARE(m_loaded->size(), 0);
        QVERIFY(m_host->panels->isBrowserOpen());

        // Accepting over the open browser refreshes the list and loads nothing.
        m_host->panels->editor()->setTitleText(u"Second"_s);
        m_host->panels->acceptEdit();
        QVERIFY(m_host->panels->isBrowserOpen());
        QCOMPARE(list()->model()->index(1, 0).data().toString(), u"Second"_s);
        QCOMPARE(m_host->panels->browser()->selectedItems(), QList<int>{1});
        QCOMPARE(m_loaded->size(), 0);
    }

    void selectingClicksAndArrows_loadNothing_enterLoadsCurrent()
    {
        makeCollection();
        m_host->panels->openBrowser();
        QWidget *viewport = list()->viewport();
        // None of these is a plain left click: one uses the right button and the others hold Ctrl
        // or Shift, so they only change the selection.
        QTest::mouseClick(viewport, Qt::RightButton, {}, itemCentre(4));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, itemCentre(1));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, itemCentre(3));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, itemCentre(0));
        // The last click made row 0 current. Down goes to row 1 and Up returns to row 0, so the
        // Return below loads "One".
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Up);
        QTest::qWait(2 * ListClickGesture::loadDelayMs);
        QCOMPARE(m_loaded->size(), 0);
        QVERIFY(m_host->panels->isBrowserOpen());

        QTest::keyClick(list(), Qt::Key_Return);
        QTRY_COMPARE(m_loaded->size(), 1);
        QCOMPARE(m_loaded->at(0).at(0).toString(), u"One"_s);
        QVERIFY(!m_host->panels->isBrowserOpen());
    }

    void openBrowser_selectsTheTableCursorsRecord()
    {
        makeCollection();
        // Right after a refill the cursor is on the last record.
        m_host->panels->openBrowser();
        QCOMPARE(m_host->panels->currentItem(), 4);
        QCOMPARE(m_host->panels->browser()->selectedItems(), QList<int>{4});

        // Loading record 1 closes the matter of which text is current, so the reopened browser has
        // to select that one and no longer the last.
        QVERIFY(m_host->panels->selectItem(1));
        m_host->panels->loadCurrentItem();
        m_host->panels->openBrowser();
        QCOMPARE(m_host->panels->currentItem(), 1);
        QCOMPARE(m_host->panels->browser()->selectedItems(), QList<int>{1});

        QTest::keyClick(list(), Qt::Key_Escape);
        QVERIFY(!m_host->panels->isBrowserOpen());
    }

    void deleteSelected_asksFirst_data()
    {
        QTest::addColumn<Qt::Key>("answer");
        QTest::addColumn<QStringList>("left");
        // Return confirms and Escape cancels. The test selects rows 0 and 2, so confirming removes
        // "One" and "Three".
        QTest::newRow("Yes") << Qt::Key_Return << QStringList{u"Two"_s, u"Four"_s, u"Five"_s};
        QTest::newRow("Cancel") << Qt::Key_Escape
                                << QStringList{u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s,
                                               u"Five"_s};
    }
    void deleteSelected_asksFirst()
    {
        QFETCH(Qt::Key, answer);
        QFETCH(QStringList, left);
        makeCollection();
        m_host->panels->openBrowser();
        QWidget *viewport = list()->viewport();
        // Opening the browser has already selected row 4, where the cursor stands after the
        // refill. Ctrl+click adds row 0, takes row 4 out again and adds row 2, which leaves 0 and
        // 2.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, itemCentre(0));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, itemCentre(4));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, itemCentre(2));
        QCOMPARE(m_host->panels->browser()->selectedItems(), (QList<int>{0, 2}));

        m_answerer->queue(answer);
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(m_answerer->seen, QStringList{u"Delete selected items?"_s});
        QCOMPARE(m_store->titles(), left);
        // The deletion is saved at once, and a cancelled one leaves the file as it was.
        QCOMPARE(storedTitlesOnDisk(), left);
        verifyListMatchesStore();
        QVERIFY(m_host->panels->isBrowserOpen());
        QCOMPARE(m_loaded->size(), 0);
        // After a delete the first text is current, whatever is on screen.
        if (answer == Qt::Key_Return)
            QCOMPARE(m_host->panels->currentItem(), 0);
    }

    void deleteWithNothingSelected_asksNothing()
    {
        makeCollection(2);
        m_host->panels->openBrowser();
        // Opening the browser selects the current record, so the selection has to be cleared to
        // reach this case.
        list()->clearSelection();
        m_answerer->queue(Qt::Key_Return);
        m_host->panels->browser()
            ->findChild<QAbstractButton *>(SecondaryForm::Collection::deleteButton)
            ->click();
        QCOMPARE(m_answerer->seen, QStringList{u"Please select something first !"_s});
        QCOMPARE(m_store->count(), 2);
    }

    void deleteAll_thenOpeningTheBrowserSaysTheListIsEmpty()
    {
        makeCollection(3);
        m_host->panels->openBrowser();
        list()->selectAll();
        // Space presses the button that has the focus, so this also checks that the confirming
        // button is the one focused.
        m_answerer->queue(Qt::Key_Space);
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(m_store->count(), 0);
        QCOMPARE(QFile(textsPath()).size(), 39);

        // Hidden directly, so that openBrowser() starts from a closed browser and its refusal can
        // be seen.
        m_host->panels->browser()->hide();
        m_answerer->queue(Qt::Key_Return);
        m_host->panels->openBrowser();
        QCOMPARE(m_answerer->seen,
                 (QStringList{u"Delete selected items?"_s, u"There are no texts in the list."_s}));
        QVERIFY(!m_host->panels->isBrowserOpen());
        // Loading from an empty list does nothing.
        m_host->panels->loadCurrentItem();
        QCOMPARE(m_loaded->size(), 0);
    }

    void openBrowser_isRefusedWhileEditorIsOpen()
    {
        makeCollection(2);
        m_host->panels->addFromClipboard();
        // Queued first, because openBrowser() shows its refusal in a dialog.
        m_answerer->queue(Qt::Key_Return);
        m_host->panels->openBrowser();
        QCOMPARE(m_answerer->seen, QStringList{u"Accesible from main screen only"_s});
        QVERIFY(!m_host->panels->isBrowserOpen());
        QVERIFY(m_host->panels->isEditorOpen());
    }

    // With no record to edit, the editor opens blank and Accept adds a record instead of replacing
    // one. The blank title then becomes "Untitled".
    void editOnEmptyCollection_addsTheOnlyText()
    {
        m_host->panels->editCurrent();
        TextEditor *editor = m_host->panels->editor();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->titleText(), QString());
        QCOMPARE(editor->text(), QString());
        editor->setText(u"Alone"_s);
        m_host->panels->acceptEdit();
        QCOMPARE(m_store->titles(), QStringList{u"Untitled"_s});
        QCOMPARE(m_store->text(0), u"Alone"_s);
        QCOMPARE(m_loaded->size(), 1);
    }

    void failedSaveOnAccept_keepsTextAndNextChangeSavesIt_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("titles");
        // The titles are those expected after Accept: an added text stands in front of the two
        // others, while an edited one keeps its place at position 1.
        QTest::newRow("add") << false << QStringList{u"Keep me"_s, u"One"_s, u"Two"_s};
        QTest::newRow("edit") << true << QStringList{u"One"_s, u"Keep me"_s};
    }
    void failedSaveOnAccept_keepsTextAndNextChangeSavesIt()
    {
        QFETCH(bool, editing);
        QFETCH(QStringList, titles);
        makeCollection(2);
        QGuiApplication::clipboard()->setText(u"Precious words"_s);
        if (editing) {
            QVERIFY(m_host->panels->selectItem(1));
            m_host->panels->editCurrent();
            m_host->panels->editor()->setText(u"Precious words"_s);
        } else {
            m_host->panels->addFromClipboard();
        }
        m_host->panels->editor()->setTitleText(u"Keep me"_s);
        // Blocked only now, so that the collection was saved normally before and just the save
        // made by Accept fails.
        blockDataFolder();
        m_answerer->queue(Qt::Key_Return);
        m_host->panels->acceptEdit();

        // Reported, and otherwise as after a successful Accept.
        QCOMPARE(m_answerer->seen.size(), 1);
        QVERIFY2(m_answerer->seen.at(0).contains(u"texts.dat could not be saved"_s),
                 qPrintable(m_answerer->seen.at(0)));
        QVERIFY(m_answerer->cutOff.isEmpty());
        QVERIFY(!m_host->panels->isEditorOpen());
        QCOMPARE(m_store->titles(), titles);
        verifyListMatchesStore();
        const int position = editing ? 1 : 0;
        QCOMPARE(m_host->panels->currentItem(), position);
        QCOMPARE(m_loaded->size(), 1);
        QCOMPARE(m_loaded->at(0).at(0).toString(), u"Keep me"_s);
        QCOMPARE(m_loaded->at(0).at(1).toString(), u"Precious words"_s);
        // The store has to remember that it is ahead of the file, or the kept text would never be
        // written.
        QVERIFY(m_store->hasUnsavedChanges());

        // Once the folder can be written again, the next change writes the kept text too.
        unblockDataFolder();
        QGuiApplication::clipboard()->setText(u"Later"_s);
        m_host->panels->addFromClipboard();
        m_host->panels->acceptEdit();
        // Still one message in all, so the second Accept saved without a report.
        QCOMPARE(m_answerer->seen.size(), 1);
        QVERIFY(!m_store->hasUnsavedChanges());
        MemTable reread;
        reread.setActive(true);
        QVERIFY(TableFile::load(textsPath(), reread).ok());
        // The later text adds one record: 3 + 1 = 4 when adding, 2 + 1 = 3 when editing.
        QCOMPARE(reread.recordCount(), titles.size() + 1);
        QCOMPARE(reread.rows().at(0).at(1), QByteArray("Later"));
        // "Later" went in at the front and pushed the kept text down by one, to row 1 when adding
        // and row 2 when editing. Column 0 holds the title and column 1 the text.
        QCOMPARE(reread.rows().at(position + 1).at(0), QByteArray("Keep me"));
        QCOMPARE(reread.rows().at(position + 1).at(1), QByteArray("Precious words"));
    }

    void failedSaveOnDelete_listPositionsKeepMatchingRecords()
    {
        makeCollection();
        m_host->panels->openBrowser();
        QWidget *viewport = list()->viewport();
        // Row 4 is already selected from opening the browser, so the second click deselects it and
        // rows 0 and 2 remain.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, itemCentre(0));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, itemCentre(4));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, itemCentre(2));
        blockDataFolder();
        // Two dialogs will follow: the question whether to delete, then the report of the failed
        // save.
        m_answerer->queue(Qt::Key_Return);
        m_answerer->queue(Qt::Key_Return);
        QTest::keyClick(list(), Qt::Key_Delete);

        QCOMPARE(m_answerer->seen.size(), 2);
        QVERIFY2(m_answerer->seen.at(1).contains(u"texts.dat could not be saved"_s),
                 qPrintable(m_answerer->seen.at(1)));
        QVERIFY(m_answerer->cutOff.isEmpty());
        // The deleted texts are gone from the list and from the table alike.
        const QStringList left{u"Two"_s, u"Four"_s, u"Five"_s};
        QCOMPARE(m_store->titles(), left);
        verifyListMatchesStore();
        QVERIFY(m_host->panels->isBrowserOpen());
        // List position 1 is record 2, so loading it gives that text.
        QVERIFY(m_host->panels->selectItem(1));
        m_host->panels->loadCurrentItem();
        QCOMPARE(m_loaded->size(), 1);
        QCOMPARE(m_loaded->at(0).at(0).toString(), u"Four"_s);
        QCOMPARE(m_loaded->at(0).at(1).toString(), u"Text four"_s);

        unblockDataFolder();
        // Saving again without a further change must write the deletion that could not be saved
        // before.
        QVERIFY(m_store->saveUnsaved().ok());
        QCOMPARE(storedTitlesOnDisk(), left);
    }

    void emptyClipboard_keepsLastContentAllSelected()
    {
        QGuiApplication::clipboard()->setText(u"Old text"_s);
        m_host->panels->addFromClipboard();
        // The change is cancelled and so not stored, yet the editor still holds it for the next
        // time.
        m_host->panels->editor()->textArea()->appendPlainText(u"changed"_s);
        m_host->panels->cancelEdit();
        QCOMPARE(m_store->count(), 0);

        QGuiApplication::clipboard()->clear();
        m_host->panels->addFromClipboard();
        QPlainTextEdit *area = m_host->panels->editor()->textArea();
        QCOMPARE(area->toPlainText(), u"Old text\nchanged"_s);
        // Only the lengths are compared, 16 characters each, because selectedText() gives a
        // paragraph separator where the plain text has a line feed.
        QCOMPARE(area->textCursor().selectedText().size(), area->toPlainText().size());
    }

    void editedText_isStoredWhole()
    {
        // No-break spaces, tabs, characters outside the basic plane and a line separator
        // pasted from elsewhere all survive the editor.
        const QString text = u"a\u00a0b\tc \U0001F600\nsecond\u2028line\n\nlast "_s;
        QGuiApplication::clipboard()->setText(text);
        m_host->panels->addFromClipboard();
        m_host->panels->acceptEdit();
        QString expected = text;
        // Only the line feeds change on the way into the store; the line separator U+2028 stays a
        // character within its line.
        expected.replace(u"\n"_s, u"\r\n"_s);
        QCOMPARE(m_store->text(0), expected);
    }

    void largeClipboardText_isStoredWhole()
    {
        QString big;
        big.reserve(3'200'000);
        // This makes about 2.57 million characters in 60,000 lines; the CR LF line ends later add
        // 60,000 more.
        for (int i = 0; i < 60'000; ++i)
            big += u"Line "_s % QString::number(i) % u" of a long text with a few words\n"_s;
        QGuiApplication::clipboard()->setText(big);
        m_host->panels->addFromClipboard();
        m_host->panels->acceptEdit();
        big.replace(u"\n"_s, u"\r\n"_s);
        QCOMPARE(m_store->text(0).size(), big.size());
        // Compared with QVERIFY after the sizes, so a mismatch does not try to print texts of this
        // length.
        QVERIFY(m_store->text(0) == big);
        CollectionStore reread;
        QVERIFY(reread.open(textsPath()).ok());
        QVERIFY(reread.text(0) == big);
    }

    void panels_followThePracticePanel()
    {
        makeCollection(1);
        m_host->panels->openBrowser();
        m_host->practicePanel->setGeometry(46, 43, 900, 700);
        QCOMPARE(m_host->panels->browser()->geometry(), QRect(46, 43, 900, 700));
        // The editor has not been opened here, but must follow too, so that it already covers the
        // panel when it is shown.
        QCOMPARE(m_host->panels->editor()->geometry(), QRect(46, 43, 900, 700));
    }
};

QTEST_MAIN(TstCollectionPanels)
#include "tst_collection_panels.moc"
