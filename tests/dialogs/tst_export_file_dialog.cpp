/*
 * Tests how an export path is asked for, by operating the toolkit's own file dialog. Asking blocks
 * until the dialog ends, so each test first registers a callback that fills in or rejects the next
 * modal dialog, then asks and compares the returned path. The path last chosen is kept in the
 * asking object, which is why one test asks twice with the same object.
 */
#include "dialogs/ui/export_file_dialog.h"

#include "next_modal.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestExportFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialog_offersHtmFilesAndConfirmsOverwrite();
    void typedName_getsHtmAndIsOfferedAgain();
    void cancel_givesNoPath();
    void nameWithQuotes_staysWholeInTheChosenFolder_data();
    void nameWithQuotes_staysWholeInTheChosenFolder();
};

void TestExportFileDialog::initTestCase()
{
    // The dialog of the toolkit itself, so that the test can type into it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestExportFileDialog::dialog_offersHtmFilesAndConfirmsOverwrite()
{
    QFileDialog dialog;
    // Applies the settings to a plain dialog that is never run, so they can be read directly.
    ExportFileDialog::configure(dialog);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.nameFilters(), QStringList{u"Html files (*.htm)"_s});
    QCOMPARE(dialog.defaultSuffix(), u"htm"_s);
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
}

void TestExportFileDialog::typedName_getsHtmAndIsOfferedAgain()
{
    QTemporaryDir dir;
    ExportFileDialog asker;
    NextModal<QFileDialog> answer([&](QFileDialog *dialog) {
        // The typed name is resolved against this folder. It is new and empty, so accepting raises
        // no overwrite question.
        dialog->setDirectory(dir.path());
        dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"poem"_s);
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString expected = QDir(dir.path()).filePath(u"poem.htm"_s);
    QCOMPARE(asker.askPath(nullptr), expected);

    QString offered;
    NextModal<QFileDialog> readOffer([&](QFileDialog *dialog) {
        // Read before rejecting; value(0) gives an empty string if nothing is preselected.
        offered = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    QCOMPARE(asker.askPath(nullptr), QString());
    QCOMPARE(offered, expected);
    // The cancelled second round returned an empty path but left the remembered one as it was.
    QCOMPARE(asker.lastPath(), expected);
}

void TestExportFileDialog::nameWithQuotes_staysWholeInTheChosenFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // Qt's file dialog treats quotes in the name field as marks around separate file names, so a
    // quoted name could come back cut.
    QTest::newRow("quotes and extension") << u"say \"hi\" there.htm"_s << u"say \"hi\" there.htm"_s;
    // Without an extension the suffix goes after the closing quote.
    QTest::newRow("quotes, no extension") << u"\"quoted\""_s << u"\"quoted\".htm"_s;
}

void TestExportFileDialog::nameWithQuotes_staysWholeInTheChosenFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    ExportFileDialog asker;
    NextModal<QFileDialog> answer([&](QFileDialog *dialog) {
        dialog->setDirectory(dir.path());
        dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(typed);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(asker.askPath(nullptr), QDir(dir.path()).filePath(saved));
}

void TestExportFileDialog::cancel_givesNoPath()
{
    ExportFileDialog asker;
    NextModal<QFileDialog> answer([](QFileDialog *dialog) { dialog->reject(); });
    QCOMPARE(asker.askPath(nullptr), QString());
    // A cancel before any choice leaves nothing to offer next time.
    QVERIFY(asker.lastPath().isEmpty());
}

QTEST_MAIN(TestExportFileDialog)
#include "tst_export_file_dialog.moc"
