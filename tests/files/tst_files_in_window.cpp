/*
 * Starts a whole main window for each test, acts on it with drag, key and mouse events, and checks
 * the text store, the collected messages and the files on disk. The set-up makes a fresh data home
 * and a folder for test files before the window, and the clean-up takes the window down first.
 * Dropped files are read after the drop has returned, so those tests wait until the file opener is
 * no longer busy. Dialogs are either answered by a NextModal prepared before the key press or
 * replaced by functions handed to the saver.
 */
#include "app/ui/main_window.h"
#include "collection/collection_store.h"
#include "collection/ui/collection_browser.h"
#include "collection/ui/collection_panels.h"
#include "collection/ui/text_editor.h"
#include "files/ui/text_file_opener.h"
#include "files/ui/text_file_saver.h"
#include "practice/practice_session.h"
#include "widgets/object_names.h"

#include "data_home.h"
#include "next_modal.h"
#include "start_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

// Files in the running window: drops of files and of text, the open dialog of O, the browser's
// Save as files, and the worksheet preview of P.
class TstFilesInWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataHome> m_home;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;

    CollectionStore &store() { return m_window->session().collection(); }

    // The file is flushed and closed when the QFile goes out of scope, so the caller gets a path
    // that is ready to read. A failure ends the program through qFatal, since QVERIFY returns
    // without a value and cannot stand in a function that has to return one.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write a test file");
        return path;
    }

    // Drags the data over the window and drops it in the middle of the practice view.
    bool drop(QMimeData *data)
    {
        const QPointF at = QPointF(m_window->practicePanelGeometry().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &enter);
        // A refused drag never turns into a drop, so no drop event is sent and the caller gets
        // false, just as for a refused drop.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropEvent(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &dropEvent);
        return dropEvent.isAccepted();
    }

    bool dropFiles(const QStringList &paths)
    {
        // Lives only until drop returns, while the files are read later: the window has to take
        // the paths out of it during the drop event.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        return drop(&data);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<DataHome>();
        m_files = std::make_unique<QTemporaryDir>();
        m_messages.clear();
        // The callback appends through this, so the window must not outlive the test object.
        m_window = startWindow(std::nullopt,
                               [this](const QString &message) { m_messages.append(message); });
        QVERIFY(m_window);
    }

    void cleanup()
    {
        // The window goes first, so that it never runs without the data home and the files it was
        // started with.
        m_window.reset();
        m_home.reset();
        m_files.reset();
    }

    void dropOfTwoFiles_addsBothAndLoadsTheLast()
    {
        // Counts are taken relative to this one, so the test does not depend on how many texts a
        // new window starts with.
        const qsizetype before = store().count();
        const QString first = writeFile(u"first poem.txt"_s, "one\ntwo\n"_ba);
        const QString second = writeFile(u"Ода.md"_s, "\xff\xfe" + u"три\r\n"_s.toUtf8());
        QVERIFY(dropFiles({first, second}));
        // Runs the event loop while it waits; without it the opener would get no turn to read the
        // files.
        QTRY_VERIFY(!m_window->fileOpener()->isBusy());

        QCOMPARE(store().count(), before + 2);
        // Each text goes in at the front, so the file dropped last is at 0 and the one before it
        // at 1.
        QCOMPARE(store().title(0), u"Ода"_s);
        QCOMPARE(store().title(1), u"first poem"_s);
        // The file held bare LF ends; the store holds CR LF.
        QCOMPARE(store().text(1), u"one\r\ntwo\r\n"_s);
        QCOMPARE(m_window->practice().currentTitle(), u"Ода"_s);
        QCOMPARE(
            m_window->collectionPanels()->browser()->list()->model()->index(0, 0).data().toString(),
            u"Ода"_s);
        QCOMPARE(m_messages, QStringList());
        // Saved: a fresh store reads them back.
        CollectionStore reread;
        QVERIFY(reread.open(store().path()).ok());
        QCOMPARE(reread.titles(), store().titles());
    }

    void dropWithRefusals_tellsThemAndAddsTheRest()
    {
        const qsizetype before = store().count();
        const QString good = writeFile(u"good.txt"_s, "words\n"_ba);
        // The length is passed because the constructor would otherwise stop at the zero byte and
        // leave a plain "a", which is no binary file.
        const QString binary = writeFile(u"bad.bin"_s, QByteArray("a\0b", 3));
        // The good file comes last, so it is added only if the opener goes on past both refusals.
        QVERIFY(dropFiles({binary, m_files->path(), good}));
        QTRY_VERIFY(!m_window->fileOpener()->isBusy());
        QCOMPARE(store().count(), before + 1);
        // Two refusals make one message, which names the binary file and mentions the folder.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().contains(u"“bad.bin”"_s), qPrintable(m_messages.first()));
        QVERIFY(m_messages.first().contains(u"folder"_s));
    }

    void dropOf200Files_addsAllWithoutHoldingTheWindow()
    {
        const qsizetype before = store().count();
        QStringList paths;
        // 47 bytes repeated 400 times are 18,800 bytes a file, about 3.8 MB for the 200 files.
        const QByteArray body =
            QByteArray("A line of a longer text to be learnt by heart.\n").repeated(400);
        for (int i = 0; i < 200; ++i)
            paths.append(
                writeFile(u"text %1.txt"_s.arg(QString::number(i).rightJustified(3, u'0')), body));
        QVERIFY(dropFiles(paths));
        // The drop returned before the files were read: they are read between events.
        QVERIFY(m_window->fileOpener()->isBusy());
        QCOMPARE(store().count(), before);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->fileOpener()->isBusy(), 30000);
        QCOMPARE(store().count(), before + 200);
        // The last path of the list ends up at the front: "text 199" at 0, "text 000" at 199.
        QCOMPARE(store().title(0), u"text 199"_s);
        QCOMPARE(store().title(199), u"text 000"_s);
        QVERIFY(!store().hasUnsavedChanges());
    }

    void dropOfText_opensTheEditorWithIt()
    {
        QMimeData data;
        data.setText(u"Dragged from a browser\nsecond line"_s);
        QVERIFY(drop(&data));
        // No wait is needed here: dropped text opens the editor within the drop event itself.
        TextEditor *editor = m_window->collectionPanels()->editor();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->findChild<QPlainTextEdit *>()->toPlainText(),
                 u"Dragged from a browser\nsecond line"_s);
    }

    void keyO_asksForSeveralFiles()
    {
        bool asked = false;
        // Has to exist before the key is sent, so that it is there when the dialog comes up.
        // Rejecting the dialog closes it without opening a file.
        NextModal<QFileDialog> answer([&asked](QFileDialog *dialog) {
            asked = dialog->fileMode() == QFileDialog::ExistingFiles;
            dialog->reject();
        });
        QTest::keyClick(m_window->windowHandle(), Qt::Key_O);
        QTRY_VERIFY(asked);
    }

    void saveAsFiles_writesTheSelectedTextsAndAsksBeforeReplacing()
    {
        const QString folder = m_files->path();
        TextFileSaver *saver = m_window->fileSaver();
        // Stands in for the folder dialog, so the click on the button runs through without a user.
        saver->setFolderChooser([folder] { return folder; });
        QStringList questions;
        bool replace = false;
        // Holds replace by reference: setting it to true further down changes the answer for the
        // third click.
        saver->setAsker([&](const QString &question, const QString &, const QString &) {
            questions.append(question);
            return replace;
        });
        QVERIFY(store().count() >= 2);
        m_window->collectionPanels()->openBrowser();
        QListView *list = m_window->collectionPanels()->browser()->list();
        // Leaves exactly rows 0 and 1 selected, which is what the numbers in the messages below
        // count.
        list->clearSelection();
        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        auto *button = m_window->findChild<QWidget *>(SecondaryForm::Collection::saveAsFilesButton);
        QVERIFY(button);

        QTest::mouseClick(button, Qt::LeftButton);
        // Takes the title as the file name unchanged, so the first text's title must hold no
        // character that the export replaces.
        const QString firstPath = m_files->filePath(store().title(0) % u".txt"_s);
        QFile first(firstPath);
        QVERIFY2(first.open(QIODevice::ReadOnly), qPrintable(firstPath));
        QCOMPARE(QString::fromUtf8(first.readAll()), store().text(0));
        first.close();
        // Neither file existed yet, so there was nothing to ask about.
        QVERIFY(questions.isEmpty());
        QCOMPARE(m_messages.last(), u"2 texts saved."_s);

        // The second time both are there: kept unless the answer is to replace them.
        QVERIFY(first.open(QIODevice::WriteOnly));
        // Content that differs from the stored text shows afterwards whether the file was replaced
        // or left alone.
        first.write("changed by hand");
        first.close();
        QTest::mouseClick(button, Qt::LeftButton);
        // One question covers both files; it is not asked once for each.
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.first().startsWith(u"2 of these files"_s));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), "changed by hand"_ba);
        first.close();
        QCOMPARE(m_messages.last(), u"0 texts saved. 2 files kept as they were."_s);

        replace = true;
        // Third click, now with the answer to replace: the stored text is back in place of the
        // change made by hand.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(first.readAll()), store().text(0));
    }

    void keyP_previewsTheWorksheetWithItsOptions()
    {
        int pages = 0;
        int pagesWithAnswers = 0;
        NextModal<QPrintPreviewDialog> answer([&](QPrintPreviewDialog *dialog) {
            auto *preview = dialog->findChild<QPrintPreviewWidget *>();
            pages = preview->pageCount();
            // The box is found by its label. If the label changes, no box is ticked, both counts
            // stay equal and the last comparison fails.
            for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
                if (box->text() == u"answer page"_s)
                    box->setChecked(true);
            }
            // Read straight after the box is ticked, so the preview has to be laid out anew within
            // setChecked.
            pagesWithAnswers = preview->pageCount();
            dialog->reject();
        });
        QTest::keyClick(m_window->windowHandle(), Qt::Key_P);
        QTRY_VERIFY(pages > 0);
        // Each exercise page brings one answer page, so one page becomes two and three become six.
        QCOMPARE(pagesWithAnswers, 2 * pages);
    }
};

QTEST_MAIN(TstFilesInWindow)
#include "tst_files_in_window.moc"
