/*
 * Runs the worksheet command inside the test process and judges it by its exit code, the messages
 * it logs and the text of the PDF it writes. The helper run parses the arguments and catches the
 * messages, pagesOf turns the PDF into one string for each page, and wordsOf reduces a page to its
 * set of words. Comparing these sets with the words of the source text shows what is hidden and
 * what is not. The source text is written once before the first test and shared by the others.
 */
#include "files/worksheet_command.h"

#include "fixtures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Global because a Qt message handler is a plain function pointer and cannot carry an object. It
// holds the messages of the latest run only.
QStringList g_messages;
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}
} // namespace

// The --worksheet run: PDFs read back with pdftotext (no hidden word on the exercise pages,
// all of them on the answer page, the same seed the same sheet), and every refusal as exit
// code 2 with one line of reason.
class TstWorksheetCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_textPath;
    // The distinct words of the source text, against which the pages are measured.
    QStringList m_words;

    // Runs the command as the program's dispatcher would; the messages it logs are kept.
    int run(const QStringList &arguments)
    {
        QCommandLineParser parser;
        parser.addOptions(WorksheetCommand::options());
        // The first entry stands for the program's name, which the parser skips. parse reports an
        // error by its return value, where process would end the test program.
        if (!parser.parse(QStringList{u"versalo"_s} + arguments))
            qFatal("the test's arguments do not parse");
        g_messages.clear();
        // Installed only around the command, so that the test framework's own output before and
        // after does not land in g_messages.
        const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
        const int code = WorksheetCommand::run(parser);
        qInstallMessageHandler(previous);
        return code;
    }

    // The text of each page of the PDF.
    static QStringList pagesOf(const QString &pdf)
    {
        QProcess process;
        // The "-" sends the text to standard output, and -layout keeps the columns, so a line
        // number stays at the start of its line.
        process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        // No pages at all is the answer to a failure or a timeout, and the callers' checks on the
        // pages then fail.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return {};
        // pdftotext ends each page with a form feed, so two pages split into three pieces, the
        // last one empty. That piece is dropped below.
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    static QSet<QString> wordsOf(const QString &text)
    {
        QSet<QString> words;
        // Runs of letters only: digits, underscores and dashes never count as words, and
        // "summer's" gives "summer" and "s". Both the source and the pages go through this, so the
        // pieces match.
        static const QRegularExpression word(u"\\p{L}+"_s);
        for (auto it = word.globalMatch(text); it.hasNext();)
            words.insert(it.next().captured());
        return words;
    }

private slots:
    void initTestCase()
    {
        // When this fails, the framework runs none of the tests, instead of failing each for want
        // of the tool.
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(),
                 "pdftotext (poppler-utils) is part of the test set-up");
        // Every word once, none of them the title "sheet".
        const QString text = u"Shall I compare thee to a summer's day?\n"
                             u"Thou art more lovely and temperate:\n"
                             u"Rough winds do shake darling buds of May,\n"
                             u"And summer's lease hath all too short date."_s;
        // The base name becomes the title on the sheet, which is why "sheet" turns up among the
        // words of a page.
        m_textPath = m_dir.filePath(u"sheet.txt"_s);
        QFile file(m_textPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        m_words = wordsOf(text).values();
    }

    void cover_exercisePageHoldsNoWord_answerPageHoldsAll()
    {
        const QString pdf = m_dir.filePath(u"cover.pdf"_s);
        QCOMPARE(
            run({u"--worksheet"_s, m_textPath, u"--pdf"_s, pdf, u"--mode"_s, u"cover"_s,
                 u"--amount"_s, u"10"_s, u"--answers"_s, u"--line-numbers"_s, u"--seed"_s, u"3"_s}),
            0);
        QCOMPARE(g_messages, QStringList());
        const QStringList pages = pagesOf(pdf);
        QCOMPARE(pages.size(), 2);
        const QSet<QString> exercise = wordsOf(pages.at(0));
        // At amount 10 every word of the text is covered, and the title is all that is left in
        // letters.
        QCOMPARE(exercise, QSet<QString>({u"sheet"_s}));
        // The numbers of the four text lines stand at the start of their lines.
        static const QRegularExpression numbered(u"^ *[1-4] +_*"_s,
                                                 QRegularExpression::MultilineOption);
        int numberedLines = 0;
        // The header of the loop asks for the next match in hasNext and takes it in next, so the
        // body only counts.
        for (auto it = numbered.globalMatch(pages.at(0)); it.hasNext(); it.next())
            ++numberedLines;
        QCOMPARE(numberedLines, 4);
        const QSet<QString> answers = wordsOf(pages.at(1));
        // Asks for each word singly, since the answer page also holds the title and its heading
        // and the sets are not equal.
        for (const QString &word : std::as_const(m_words))
            QVERIFY2(answers.contains(word), qPrintable(word));
        QVERIFY(answers.contains(u"Answers"_s));
    }

    void sameSeed_sameHiddenWords()
    {
        auto exercise = [this](const QString &seed) {
            // The seed is part of the file name, so sheets of different seeds do not overwrite
            // each other.
            const QString pdf = m_dir.filePath(u"seed"_s % seed % u".pdf"_s);
            // An empty string stands for a failed run; the check for dashes on the first sheet
            // then fails.
            if (run({u"--worksheet"_s, m_textPath, u"--pdf"_s, pdf, u"--mode"_s, u"blanks"_s,
                     u"--seed"_s, seed}) != 0)
                return QString();
            return pagesOf(pdf).value(0);
        };
        const QString first = exercise(u"11"_s);
        QVERIFY(first.contains(u"--"_s));
        // Hidden, so not all of the words are there; the others are.
        const QSet<QString> shown = wordsOf(first);
        QVERIFY(shown.size() > 2 && shown.size() < m_words.size());
        // The text of the page is compared, not the bytes of the PDF, which can differ in such
        // things as the creation date.
        QCOMPARE(exercise(u"11"_s), first);
        QVERIFY(exercise(u"12"_s) != first);
    }

    void pagesPerAmount_givesFivePagesAndTheAnswers()
    {
        const QString pdf = m_dir.filePath(u"amounts.pdf"_s);
        QCOMPARE(run({u"--worksheet"_s, m_textPath, u"--pdf"_s, pdf, u"--pages-per-amount"_s,
                      u"--answers"_s, u"--spread"_s, u"--mode"_s, u"first-letter-blanks"_s}),
                 0);
        const QStringList pages = pagesOf(pdf);
        // Five exercise pages and a single answer page for them all.
        QCOMPARE(pages.size(), 6);
        // The pages go up in steps of two: p = 0 gives "Amount 2", p = 4 gives "Amount 10".
        for (int p = 0; p < 5; ++p)
            QVERIFY2(pages.at(p).contains(u"Amount %1"_s.arg(2 * (p + 1))),
                     qPrintable(pages.at(p)));
        // More hidden at a higher amount: fewer whole words are left.
        QVERIFY(wordsOf(pages.at(4)).size() < wordsOf(pages.at(0)).size());
        QVERIFY(pages.at(5).contains(u"Answers"_s));
    }

    void refusals_exitTwoWithOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        // A relative path: the test moves into its temporary folder first, so a PDF written by
        // mistake would be found there.
        const QString out = u"out.pdf"_s;
        // "T" stands for the path of the source text, which is not known to the table and is put
        // in by the test.
        QTest::newRow("no pdf") << QStringList{u"--worksheet"_s, u"T"_s} << u"--pdf"_s;
        QTest::newRow("unknown mode")
            << QStringList{u"--worksheet"_s, u"T"_s, u"--pdf"_s, out, u"--mode"_s, u"hide"_s}
            << u"--mode must be one of show-all, first-letter"_s;
        QTest::newRow("amount 0") << QStringList{u"--worksheet"_s, u"T"_s, u"--pdf"_s, out,
                                                 u"--amount"_s,    u"0"_s}
                                  << u"from 1 to 10"_s;
        QTest::newRow("amount 11")
            << QStringList{u"--worksheet"_s, u"T"_s, u"--pdf"_s, out, u"--amount"_s, u"11"_s}
            << u"from 1 to 10"_s;
        // The value has to be a number to its end; the leading 5 is not enough.
        QTest::newRow("amount not a number")
            << QStringList{u"--worksheet"_s, u"T"_s, u"--pdf"_s, out, u"--amount"_s, u"5x"_s}
            << u"--amount"_s;
        QTest::newRow("negative seed")
            << QStringList{u"--worksheet"_s, u"T"_s, u"--pdf"_s, out, u"--seed"_s, u"-1"_s}
            << u"--seed"_s;
        QTest::newRow("text missing")
            << QStringList{u"--worksheet"_s, u"missing.txt"_s, u"--pdf"_s, out}
            << u"“missing.txt” was not opened"_s;
        QTest::newRow("text is binary")
            << QStringList{u"--worksheet"_s, Fixtures::path(u"files/picture.png"_s), u"--pdf"_s,
                           out}
            << u"NUL bytes"_s;
        // Even root cannot create a file in /proc, so this row holds for every user.
        QTest::newRow("pdf folder unwritable")
            << QStringList{u"--worksheet"_s, u"T"_s, u"--pdf"_s, u"/proc/sheet.pdf"_s}
            << u"could not be saved as /proc/sheet.pdf"_s;
        QTest::newRow("stray argument")
            << QStringList{u"--worksheet"_s, u"T"_s, u"--pdf"_s, out, u"extra"_s} << u"extra"_s;
    }
    void refusals_exitTwoWithOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        // Replaces each capital T inside an argument, not only an argument that is just "T". A new
        // row must not use that letter elsewhere.
        arguments.replaceInStrings(u"T"_s, m_textPath);
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        const int code = run(arguments);
        // Put back before the comparisons, because a failing one leaves the function at once and
        // the later tests would start in the wrong folder.
        QDir::setCurrent(cwd);
        QCOMPARE(code, 2);
        // One message without a line break in it is what makes the reason a single line.
        QCOMPARE(g_messages.size(), 1);
        QVERIFY2(g_messages.first().contains(reason), qPrintable(g_messages.first()));
        QVERIFY(!g_messages.first().contains(u'\n'));
        QVERIFY(!QFile::exists(m_dir.filePath(u"out.pdf"_s)));
    }

    void oddFileNames_areTakenAsTheyStand()
    {
        // A leading dash, blanks, quotes and non-Latin letters, in and out.
        const QString text = m_dir.filePath(u"-n \"Ода\" it's.txt"_s);
        QVERIFY(QFile::copy(m_textPath, text));
        const QString pdf = m_dir.filePath(u"-o лист.pdf"_s);
        QCOMPARE(run({u"--worksheet"_s, text, u"--pdf"_s, pdf, u"--answers"_s}), 0);
        const QStringList pages = pagesOf(pdf);
        QCOMPARE(pages.size(), 2);
        // The title is the odd base name, unchanged but for the extension.
        QVERIFY2(pages.at(1).contains(u"-n \"Ода\" it's"_s), qPrintable(pages.at(1)));
    }

    void beginnings_takesAmountsPastTen()
    {
        const QString pdf = m_dir.filePath(u"beginnings.pdf"_s);
        // In this mode 12 is accepted, though the default mode refuses 11.
        QCOMPARE(run({u"--worksheet"_s, m_textPath, u"--pdf"_s, pdf, u"--mode"_s, u"beginnings"_s,
                      u"--amount"_s, u"12"_s}),
                 0);
        // No line has twelve words: nothing is dashed.
        QVERIFY(!pagesOf(pdf).value(0).contains(u"--"_s));
    }
};

// Laying out text with fonts needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(TstWorksheetCommand)
#include "tst_worksheet_command.moc"
