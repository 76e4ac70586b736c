/*
 * Reads files through TextFileImport::read and, for lists of files, through TextImportBatch, and
 * checks the title and text or the refusal that comes back. A result holds either a text or a
 * sentence saying why there is none; a batch sorts its results into texts and refusals and keeps
 * the order of the paths. Input comes partly from fixtures and partly from files written into one
 * temporary folder. Named pipes and /proc tie some of the tests to a Unix-like system.
 */
#include "files/text_file_import.h"
#include "files/text_import_batch.h"

#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Reading text files for the collection: each encoding and line end, the title, odd file
// names, every refusal with the file's name and reason, and a batch that goes on past a refusal.
class TstTextFileImport : public QObject
{
    Q_OBJECT

private:
    // Gives the path back so that the call can stand where a path is needed. The file is closed by
    // then, so the bytes are on their way to the reader and not in a buffer.
    static QString writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write a test file");
        return path;
    }

    // One folder serves the whole run and is not emptied between tests, so every test has to use
    // file names of its own.
    QTemporaryDir m_dir;

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        // Shared by three rows whose files differ in encoding and line ends: the text always comes
        // out with CR LF.
        const QString ode = u"Freude, schöner\r\nGötterfunken"_s;
        QTest::newRow("utf-16 le, cr lf")
            << Fixtures::path(u"files/ode_utf16le.txt"_s) << u"ode_utf16le"_s << ode % u"\r\n"_s;
        QTest::newRow("utf-16 be, lf")
            << Fixtures::path(u"files/ode_utf16be.txt"_s) << u"ode_utf16be"_s << ode;
        QTest::newRow("utf-8 mark, cr")
            << Fixtures::path(u"files/ode_utf8_mark.txt"_s) << u"ode_utf8_mark"_s << ode;
        QTest::newRow("windows-1252") << Fixtures::path(u"files/legacy_1252.txt"_s)
                                      << u"legacy_1252"_s << u"Café “au lait”\r\ncosts 3 €\r\n"_s;
        // Nothing of the markup is interpreted: the "#" and the asterisks stay in the text.
        QTest::newRow("markdown as text") << Fixtures::path(u"files/notes.md"_s) << u"notes"_s
                                          << u"# Heading\r\n*one*\r\ntwo\r\nthree\r\n"_s;
    }
    void read()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const TextFileImport::Result result = TextFileImport::read(path);
        QVERIFY2(result.ok(), qPrintable(result.refusal));
        QCOMPARE(result.text.title, title);
        QCOMPARE(result.text.text, text);
    }

    // The title is the file name without its last extension. Only the last dot counts, so "act
    // 1.scene 2.txt" gives "act 1.scene 2".
    void oddNames_giveTheirBaseNameAsTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("spaces") << u"my  old poem.txt"_s << u"my  old poem"_s;
        QTest::newRow("quotes") << u"\"Ode\" to 'joy'.md"_s << u"\"Ode\" to 'joy'"_s;
        QTest::newRow("non-latin") << u"Стихи — 詩.txt"_s << u"Стихи — 詩"_s;
        QTest::newRow("leading dash") << u"-n.txt"_s << u"-n"_s;
        QTest::newRow("two dots") << u"act 1.scene 2.txt"_s << u"act 1.scene 2"_s;
        QTest::newRow("no extension") << u"monologue"_s << u"monologue"_s;
        // Nothing stands before the dot, so the whole name is kept rather than an empty title.
        QTest::newRow("all extension") << u".poem"_s << u".poem"_s;
        // Here the base name exists but is blank, and the title falls back to "Untitled".
        QTest::newRow("blank base name") << u"  .txt"_s << u"Untitled"_s;
    }
    void oddNames_giveTheirBaseNameAsTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        const QString path = writeFile(m_dir.filePath(name), "words\n"_ba);
        const TextFileImport::Result result = TextFileImport::read(path);
        QVERIFY2(result.ok(), qPrintable(result.refusal));
        QCOMPARE(result.text.title, title);
        QCOMPARE(result.text.text, u"words\r\n"_s);
    }

    void refusals_nameFileAndReason_data()
    {
        // The reason is only a part of the refusal; the test looks for it and for the file's name
        // separately.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nul bytes") << Fixtures::path(u"files/picture.png"_s) << u"NUL bytes"_s;
        QTest::newRow("no encoding fits") << Fixtures::path(u"files/no_encoding.txt"_s)
                                          << u"not text in UTF-8, UTF-16 or Windows-1252"_s;
        QTest::newRow("folder") << Fixtures::path(u"files"_s) << u"it is a folder"_s;
        QTest::newRow("missing") << Fixtures::path(u"files/missing.txt"_s) << u"does not exist"_s;
        // Reading the own memory at offset 0 fails even for root.
        QTest::newRow("unreadable") << u"/proc/self/mem"_s << u"cannot be read"_s;
    }
    void refusals_nameFileAndReason()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // A system without /proc skips that row. The "missing" row is let through, because its
        // path is meant not to exist.
        if (!QFileInfo::exists(path) && !path.endsWith(u"missing.txt"_s))
            QSKIP("no such file on this system");
        const TextFileImport::Result result = TextFileImport::read(path);
        QVERIFY(!result.ok());
        QVERIFY2(result.refusal.contains(reason), qPrintable(result.refusal));
        QVERIFY2(result.refusal.contains(QFileInfo(path).fileName()), qPrintable(result.refusal));
        // A refused file must not hand over a part of its text.
        QVERIFY(result.text.text.isEmpty());
    }

    void overLimit_isRefusedUnread()
    {
        const QString path = m_dir.filePath(u"huge.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sparse: the size is there without 20 MB on the disk.
        QVERIFY(file.resize(TextFileImport::maximumBytes + 1));
        file.close();
        const TextFileImport::Result result = TextFileImport::read(path);
        QVERIFY(result.refusal.contains(u"“huge.txt”"_s));
        QVERIFY2(result.refusal.contains(u"larger than 20 MB"_s), qPrintable(result.refusal));

        // Exactly at the limit is still a text.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the file. It is filled with letters because the zero
        // bytes left by a resize would be refused as binary, whatever the size.
        QVERIFY(file.write(QByteArray(TextFileImport::maximumBytes, 'a')) ==
                TextFileImport::maximumBytes);
        // Closing writes out the buffer; before that the file could look shorter than the limit.
        file.close();
        QVERIFY(TextFileImport::read(path).ok());
    }

    void pipe_isRefusedWithoutBlocking()
    {
        const QString path = m_dir.filePath(u"pipe"_s);
        // Opening a pipe for reading waits until someone opens it for writing, and here no one
        // does. The kind of file has to be checked before it is opened, or this test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const TextFileImport::Result result = TextFileImport::read(path);
        QVERIFY2(result.refusal.contains(u"not a regular file"_s), qPrintable(result.refusal));
    }

    void batch_goesOnPastRefusals()
    {
        // Two readable files stand around two refused ones, so the second text is reached only if
        // neither refusal ends the run.
        TextImportBatch batch({Fixtures::path(u"files/notes.md"_s),
                               Fixtures::path(u"files/picture.png"_s), m_dir.path(),
                               Fixtures::path(u"files/legacy_1252.txt"_s)});
        QCOMPARE(batch.size(), 4);
        // Takes exactly one file; this is the step that lets a caller do other work between files.
        batch.readNext();
        QCOMPARE(batch.done(), 1);
        QVERIFY(!batch.atEnd());
        // Goes on from the second path. Starting over would put "notes" into the texts twice.
        batch.readAll();
        QVERIFY(batch.atEnd());
        QCOMPARE(batch.texts().size(), 2);
        // The texts close ranks: the fourth path is the second text.
        QCOMPARE(batch.texts().at(0).title, u"notes"_s);
        QCOMPARE(batch.texts().at(1).title, u"legacy_1252"_s);
        QCOMPARE(batch.refusals().size(), 2);
        QVERIFY(batch.refusals().at(0).contains(u"picture.png"_s));
        QVERIFY(batch.refusals().at(1).contains(u"folder"_s));
    }

    void batch_refusesWhatPassesTheTotal()
    {
        const QString a = writeFile(m_dir.filePath(u"a.txt"_s), QByteArray(600, 'a'));
        const QString b = writeFile(m_dir.filePath(u"b.txt"_s), QByteArray(600, 'b'));
        const QString c = writeFile(m_dir.filePath(u"c.txt"_s), QByteArray(300, 'c'));
        // With a total of 1000 bytes, a.txt takes 600. b.txt would make it 1200 and is refused.
        // Its size is not counted, so c.txt still fits with 600 + 300 = 900.
        TextImportBatch batch({a, b, c}, 1000);
        batch.readAll();
        QCOMPARE(batch.texts().size(), 2);
        // The batch does not stop at the first file that is too much; a smaller one after it is
        // still taken.
        QCOMPARE(batch.texts().at(1).title, u"c"_s);
        QCOMPARE(batch.refusals().size(), 1);
        QVERIFY(batch.refusals().at(0).contains(u"“b.txt”"_s));
    }
};

QTEST_GUILESS_MAIN(TstTextFileImport)
#include "tst_text_file_import.moc"
