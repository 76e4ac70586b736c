/*
 * Checks how titles become file names, how a list of titles becomes distinct paths in a folder,
 * and what save leaves on disk. Names and paths are compared as strings alone; the saving tests
 * work in a temporary folder of their own and read the bytes back. A failed save has to name the
 * file and the folder and leave nothing behind.
 */
#include "files/text_file_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Texts saved as files: names that every file system takes, twins told apart, the bytes
// written, and a folder that cannot be written.
class TstTextFileExport : public QObject
{
    Q_OBJECT

private:
    // A file that cannot be opened reads as empty, so a comparison with expected bytes fails for a
    // missing file too.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void fileNameFor_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"Ode to joy"_s << u"Ode to joy.txt"_s;
        // One underscore for each character: nine replaced, nine underscores.
        QTest::newRow("forbidden characters")
            << u"a<b>c:d\"e/f\\g|h?i*j"_s << u"a_b_c_d_e_f_g_h_i_j.txt"_s;
        QTest::newRow("control characters") << u"one\ttwo\nthree"_s << u"one_two_three.txt"_s;
        QTest::newRow("leading dot would hide it") << u".profile"_s << u"_profile.txt"_s;
        // Dots and blanks are cut together from the end, however they are mixed.
        QTest::newRow("trailing dots and blanks") << u"Wait...  "_s << u"Wait.txt"_s;
        QTest::newRow("leading dash kept") << u"-rf"_s << u"-rf.txt"_s;
        QTest::newRow("non-latin kept") << u"Стихи 詩"_s << u"Стихи 詩.txt"_s;
        // Windows reserves such names in any case and even with an extension, so "con.txt" would
        // not do.
        QTest::newRow("device name") << u"con"_s << u"con_.txt"_s;
        QTest::newRow("device name with dot") << u"LPT1.notes"_s << u"LPT1.notes_.txt"_s;
        QTest::newRow("not a device name") << u"CONSOLE"_s << u"CONSOLE.txt"_s;
        // The blanks at both ends go and the two question marks become underscores, so the name is
        // not empty and "Untitled" is not used.
        QTest::newRow("nothing left") << u" ?? "_s << u"__.txt"_s;
        QTest::newRow("blank") << u"   "_s << u"Untitled.txt"_s;
    }
    void fileNameFor()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(TextFileExport::fileNameFor(title), name);
    }

    void fileNameFor_longTitleFitsTheByteLimit()
    {
        // Three bytes per character in UTF-8, and a pair at the end that must not be split.
        const QString title = QString(200, QChar(u'詩')) % u"😀"_s;
        // The title takes 200 * 3 + 4 = 604 bytes. Within 249 bytes, four of them for ".txt", at
        // most 81 of the three-byte characters fit.
        const QString name = TextFileExport::fileNameFor(title);
        QVERIFY(name.endsWith(u".txt"_s));
        QVERIFY(name.toUtf8().size() <= 255 - 6);
        QVERIFY(!name.chopped(4).back().isHighSurrogate());
    }

    void targetPaths_tellTwinsApart()
    {
        // Names are compared without regard to case and after replacing: "Po?em" and "Po:em" both
        // become "Po_em". The first of a pair keeps its name, the next gets " (2)" before the
        // extension, and the paths stay in the order of the titles.
        const QStringList paths = TextFileExport::targetPaths(
            u"/some/folder"_s, {u"Poem"_s, u"poem"_s, u"Po?em"_s, u"Po:em"_s, u"Other"_s});
        QCOMPARE(paths, QStringList({u"/some/folder/Poem.txt"_s, u"/some/folder/poem (2).txt"_s,
                                     u"/some/folder/Po_em.txt"_s, u"/some/folder/Po_em (2).txt"_s,
                                     u"/some/folder/Other.txt"_s}));
    }

    void save_writesUtf8AsStored()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ode.txt"_s);
        // The line ends go out as they are, and no byte order mark is put in front.
        QVERIFY(TextFileExport::save(path, u"Götter\r\nfunken €"_s).ok());
        QCOMPARE(readFile(path), "G\xc3\xb6tter\r\nfunken \xe2\x82\xac"_ba);
        // Asked and answered elsewhere: here an existing file is replaced whole.
        QVERIFY(TextFileExport::save(path, u"short"_s).ok());
        QCOMPARE(readFile(path), "short"_ba);
    }

    void save_intoUnwritableFolder_reportsAndWritesNothing()
    {
        QTemporaryDir dir;
        QString folder = dir.filePath(u"locked"_s);
        QVERIFY(QDir().mkdir(folder));
        // The folder can still be listed and entered, but no file can be created in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Root writes anywhere it may; no one creates files in /proc.
        if (QFileInfo(folder).isWritable())
            folder = u"/proc"_s;
        const QString path = QDir(folder).filePath(u"ode.txt"_s);
        const FileResult result = TextFileExport::save(path, u"words"_s);
        QVERIFY(!result.ok());
        QVERIFY2(result.message().contains(u"“ode.txt”"_s), qPrintable(result.message()));
        QVERIFY(result.message().contains(QDir::toNativeSeparators(folder)));
        QVERIFY(!QFile::exists(path));
        // Hidden files are listed too, so a half-written temporary file with "ode" in its name
        // would show.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(u"ode"_s),
                 QStringList());
        // Names the locked folder anew, because folder may point to /proc by now.
        QFile::setPermissions(dir.filePath(u"locked"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TstTextFileExport)
#include "tst_text_file_export.moc"
