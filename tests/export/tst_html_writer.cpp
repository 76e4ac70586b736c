/*
 * Checks the page that HtmlWriter::document builds from view lines and an HtmlStyle, and how
 * HtmlWriter::save puts such bytes on disk. Inputs are written as readable strings, turned into
 * the writer's form by shownLines, and the UTF-16 result is cut back into lines by documentLines,
 * so that a failure names a line instead of a byte. Table-driven tests cover golden files, single
 * paragraphs and colour schemes. The save tests work in temporary folders and look at what is left
 * there after a replacement, a bad path or a full disk.
 */
#include "export/html_style.h"
#include "export/html_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/file_size_limit.h"

#include "fixtures.h"

using namespace Qt::StringLiterals;

class TestHtmlWriter : public QObject
{
    Q_OBJECT

private slots:
    void view_matchesGoldenFile_data();
    void view_matchesGoldenFile();
    void paragraph_isEscapedAndFormatted_data();
    void paragraph_isEscapedAndFormatted();
    void scheme_givesBodyAndBaseFont_data();
    void scheme_givesBodyAndBaseFont();
    void document_startsWithMarkAndEndsEveryLineWithCrLf();
    void save_replacesExistingFileWhole();
    void save_toUnwritablePath_fails();
    void save_onFullDisk_keepsTheOldFile_data();
    void save_onFullDisk_keepsTheOldFile();
};

namespace {
// Opening tags as the writer must spell them, byte for byte. A digit inside a cover has a tag of
// its own that joins the digit's colour with the cover's background, so elements are not nested.
const QString highlight = u"<FONT STYLE=\"color: #8B8B8B; background-color: #808080\">"_s;
const QString digit = u"<FONT STYLE=\"color: #0080FF\">"_s;
const QString coveredDigit = u"<FONT STYLE=\"color: #0080FF; background-color: #808080\">"_s;
const QString closeTag = u"</FONT>"_s;

QString cat(std::initializer_list<QString> parts)
{
    QString result;
    for (const QString &part : parts)
        result += part;
    return result;
}

// Test texts write the cover mark (character 3) as '|'.
QStringList shownLines(const QStringList &lines)
{
    // The loop takes each line by value because replace() changes it in place; "|ab|" becomes
    // character 3, "ab", character 3. A literal bar therefore cannot appear in a test text.
    QStringList result;
    for (QString line : lines)
        result << line.replace(u'|', QChar(3));
    return result;
}

// Font face, bold and italic keep the defaults of HtmlStyle. The "Courier New" in the expected
// base fonts below comes from there, so a changed default breaks those rows.
HtmlStyle scheme(QColor text, QColor background, int points)
{
    HtmlStyle style;
    style.textColor = text;
    style.backgroundColor = background;
    style.fontSizePoints = points;
    return style;
}

const HtmlStyle white = scheme(Qt::black, Qt::white, 10);
const HtmlStyle black = scheme(Qt::white, Qt::black, 12);
const HtmlStyle text2 = scheme(QColor(242, 242, 242), QColor(61, 69, 87), 14);

// The document's lines, after checking its byte-order mark and its even length.
QStringList documentLines(const QByteArray &bytes)
{
    // An empty list means the bytes are no valid document, while a valid one gives at least one
    // entry.
    if (bytes.size() < 2 || bytes.size() % 2 || bytes.left(2) != QByteArrayLiteral("\xFF\xFE"))
        return {};
    QString text;
    // The low byte comes first: E9 00 gives U+00E9. The casts to uchar keep bytes from 80 up from
    // being sign-extended into the high half. Surrogates are appended one by one and form their
    // pair again in the string.
    for (qsizetype i = 2; i < bytes.size(); i += 2)
        text += QChar(char16_t(uchar(bytes[i]) | uchar(bytes[i + 1]) << 8));
    // Text that ends with CR LF leaves an empty last entry, which the line counts in the tests
    // include.
    return text.split(u"\r\n"_s);
}
} // namespace

Q_DECLARE_METATYPE(HtmlStyle)

void TestHtmlWriter::view_matchesGoldenFile_data()
{
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<HtmlStyle>("style");

    QTest::newRow("show all, White")
        << u"show_all.htm"_s
        << QStringList{u""_s, u"    Roses are red,  <b> & \"blue\""_s,
                       u"\tCafé straße ab1c — Ωmega"_s, u"Year 2026"_s, u"The end"_s}
        << white;
    QTest::newRow("first letter, Black")
        << u"first_letter.htm"_s
        << QStringList{u""_s, u"    R a r,  <b> & \"b\""_s, u"\tC s a — Ω"_s, u"Y 2"_s, u"T e"_s}
        << black;
    QTest::newRow("cover text at 10, Text2")
        << u"cover_text_10.htm"_s
        << QStringList{u""_s, u"    |Roses| |are| |red|,  <|b|> & \"|blue|\""_s,
                       u"\t|Café| |straße| |ab1c| |—| |Ωmega|"_s, u"|Year| |2026|"_s,
                       u"|The| |end|"_s}
        << text2;
}

void TestHtmlWriter::view_matchesGoldenFile()
{
    QFETCH(QString, golden);
    QFETCH(QStringList, lines);
    QFETCH(HtmlStyle, style);

    // A check that fails inside a helper ends only that helper, so the test has to ask for the
    // failure and stop by itself.
    const QByteArray expected = Fixtures::bytes(u"export/"_s + golden);
    if (QTest::currentTestFailed())
        return;
    const QByteArray actual = HtmlWriter::document(shownLines(lines), style);
    if (actual != expected) {
        // Line by line first: it names the line that differs.
        QCOMPARE(documentLines(actual), documentLines(expected));
        // Reached when the decoded lines agree but the bytes do not, for example when neither side
        // can be decoded and both lists are empty.
        QCOMPARE(actual, expected);
    }
}

void TestHtmlWriter::paragraph_isEscapedAndFormatted_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expectedBody"); // the paragraph lines and the closing line

    // The last blank of a run stays plain and the ones before it become &nbsp;, so three blanks
    // give two &nbsp; and one blank.
    QTest::newRow("blank runs") << QStringList{u"a b  c   d "_s}
                                << QStringList{u"a b&nbsp; c&nbsp;&nbsp; d <BR>"_s, u""_s};
    // A tab becomes eight &nbsp; and does not count as part of a blank run, so the single blanks
    // on both sides stay plain.
    QTest::newRow("blank before a tab stays a blank")
        << QStringList{u" \t x"_s}
        << QStringList{cat({u" "_s, u"&nbsp;"_s.repeated(8), u" x<BR>"_s}), u""_s};
    // The no-break space U+00A0 and the soft hyphen U+00AD stay characters; the other four get
    // their named entities.
    QTest::newRow("latin-1 edges")
        << QStringList{u"\u00A0\u00A1\u00AD\u00FF\u00F7\u00C6"_s}
        << QStringList{u"\u00A0&iexcl;\u00AD&yuml;&divide;&AElig;<BR>"_s, u""_s};
    QTest::newRow("letter between < and > is no element")
        << QStringList{u"<i>x</i>"_s} << QStringList{u"&lt;i&gt;x&lt;/i&gt;<BR>"_s, u""_s};
    QTest::newRow("above U+00FF as it is, surrogate pair included")
        << QStringList{u"’ \U0001F600"_s} << QStringList{u"’ \U0001F600<BR>"_s, u""_s};
    QTest::newRow("format markers 1, 2, 21 write nothing")
        << QStringList{u"a\u0001b\u0002c\u0015d"_s} << QStringList{u"abcd<BR>"_s, u""_s};
    QTest::newRow("cover around nothing writes no element")
        << QStringList{u"a|| b"_s} << QStringList{u"a b<BR>"_s, u""_s};
    QTest::newRow("digit run then letter in a cover")
        << QStringList{u"|12ab|."_s}
        << QStringList{
               cat({coveredDigit, u"12"_s, closeTag, highlight, u"ab"_s, closeTag, u".<BR>"_s}),
               u""_s};
    // The last digit's element is still open at the end of the paragraph, so its closing tag lands
    // on the closing line, which is empty in the other rows.
    QTest::newRow("digits across a cover edge change element")
        << QStringList{u"1|2|3"_s}
        << QStringList{
               cat({digit, u"1"_s, closeTag, coveredDigit, u"2"_s, closeTag, digit, u"3<BR>"_s}),
               closeTag};
    // A cover left open in one paragraph goes on into the next ones without a new opening tag.
    QTest::newRow("open element carries over an empty line")
        << QStringList{u"|a"_s, u""_s, u"b|c"_s}
        << QStringList{cat({highlight, u"a<BR>"_s}), u"<BR>"_s, cat({u"b"_s, closeTag, u"c<BR>"_s}),
                       u""_s};
    QTest::newRow("keycap mark stays in its digit's element")
        << QStringList{u"1\uFE0F\u20E3 a"_s}
        << QStringList{cat({digit, u"1\uFE0F\u20E3"_s, closeTag, u" a<BR>"_s}), u""_s};
    QTest::newRow("no paragraphs") << QStringList{} << QStringList{u""_s};
}

void TestHtmlWriter::paragraph_isEscapedAndFormatted()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expectedBody);

    const QStringList document = documentLines(HtmlWriter::document(shownLines(lines), white));
    // Eight lines come before the paragraphs and four entries after the closing line, the last
    // being the empty one behind the final CR LF. One paragraph gives 8 + 2 + 4 = 14.
    QCOMPARE(document.size(), 8 + expectedBody.size() + 4);
    QCOMPARE(document.mid(8, expectedBody.size()), expectedBody);
    QCOMPARE(document.mid(8 + expectedBody.size()),
             (QStringList{u"</DIV>"_s, u"</BODY>"_s, u"</HTML>"_s, u""_s}));
}

void TestHtmlWriter::scheme_givesBodyAndBaseFont_data()
{
    QTest::addColumn<HtmlStyle>("style");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("baseFont");

    QTest::newRow("Black, 10pt") << scheme(Qt::white, Qt::black, 10)
                                 << u"<BODY BGCOLOR=#000000 TEXT=#FFFFFF>"_s
                                 << u"<BASEFONT  FACE=\"Courier New\" STYLE=\"color: #FFFFFF; "
                                    u"font-size: 10pt\">"_s;
    HtmlStyle sepia = scheme(QColor(45, 45, 45), QColor(180, 150, 114), 20);
    sepia.fontFace = u"Arial"_s;
    sepia.bold = true;
    sepia.italic = true;
    // Bold and italic are set to show that they leave the base font line unchanged. The colours
    // are hexadecimal in red, green, blue order: 180, 150, 114 is B49672.
    QTest::newRow("Sepia, bold italic Arial 20pt")
        << sepia << u"<BODY BGCOLOR=#B49672 TEXT=#2D2D2D>"_s
        << u"<BASEFONT  FACE=\"Arial\" STYLE=\"color: #2D2D2D; font-size: 20pt\">"_s;
    QTest::newRow("Text2, 5pt") << scheme(QColor(242, 242, 242), QColor(61, 69, 87), 5)
                                << u"<BODY BGCOLOR=#3D4557 TEXT=#F2F2F2>"_s
                                << u"<BASEFONT  FACE=\"Courier New\" STYLE=\"color: #F2F2F2; "
                                   u"font-size: 5pt\">"_s;
}

void TestHtmlWriter::scheme_givesBodyAndBaseFont()
{
    QFETCH(HtmlStyle, style);
    QFETCH(QString, body);
    QFETCH(QString, baseFont);

    const QStringList document = documentLines(HtmlWriter::document({u""_s}, style));
    // value() gives an empty string past the end, so a document that is too short fails the
    // comparison instead of stopping the program.
    QCOMPARE(document.value(5), body);
    QCOMPARE(document.value(6), baseFont);
}

void TestHtmlWriter::document_startsWithMarkAndEndsEveryLineWithCrLf()
{
    const QByteArray bytes = HtmlWriter::document({u""_s, u"x"_s}, white);
    // The lengths are passed because the literals contain zero bytes, at which a plain C string
    // would end.
    QCOMPARE(bytes.left(4), QByteArray("\xFF\xFE<\0", 4));
    QVERIFY(bytes.endsWith(QByteArray(">\0\r\0\n\0", 6)));
    const QStringList lines = documentLines(bytes);
    // 8 lines of head, 2 paragraphs, the closing line and 4 entries at the end.
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.last(), QString()); // the last line, too, ends with CR LF
    // Splitting took out the CR LF pairs, so a line feed found here would be one without its
    // carriage return.
    QCOMPARE(lines.join(u'|').count(u'\n'), 0);
}

void TestHtmlWriter::save_replacesExistingFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"view.htm"_s);
    // Longer than the document saved next, so that leftovers of the old content would show up in
    // the comparison.
    QVERIFY(HtmlWriter::save(path, QByteArray(5000, 'x')));
    const QByteArray bytes = HtmlWriter::document({u""_s, u"short"_s}, white);
    QString error;
    QVERIFY(HtmlWriter::save(path, bytes, &error));
    QVERIFY(error.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void TestHtmlWriter::save_toUnwritablePath_fails()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!HtmlWriter::save(dir.filePath(u"missing/view.htm"_s), "abc", &error));
    QVERIFY(error.contains(u"missing/view.htm"_s));

    // A folder where the file should be: it stays as it is.
    QVERIFY(QDir(dir.path()).mkdir(u"taken.htm"_s));
    // Cleared so that the message checked below can only come from the second attempt.
    error.clear();
    QVERIFY(!HtmlWriter::save(dir.filePath(u"taken.htm"_s), "abc", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath(u"taken.htm"_s)).isDir());
}

void TestHtmlWriter::save_onFullDisk_keepsTheOldFile_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("limit");
    // The limits are in bytes. A small export can sit in a write buffer until the final flush,
    // while a large one can meet the limit earlier; both must leave the old file alone.
    QTest::newRow("4 KB export, room for 1 KB") << 40 << 1'024;
    QTest::newRow("60 KB export, room for 20 KB") << 600 << 20'000;
}

// A cut export used to be reported as saved when it fit QSaveFile's buffer.
void TestHtmlWriter::save_onFullDisk_keepsTheOldFile()
{
    QFETCH(int, lines);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"view.htm"_s);
    // Saved before the limit applies, so there is an old file to lose.
    QVERIFY(HtmlWriter::save(path, "old"));
    const QByteArray bytes =
        HtmlWriter::document(QStringList(lines, u"a line of the view, forty characters"_s), white);
    // If the document fitted under the limit, nothing would be cut and the test would prove
    // nothing.
    QVERIFY(bytes.size() > limit);
    QCOMPARE(runWithFileSizeLimit(rlim_t(limit), [&] { return HtmlWriter::save(path, bytes); }), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

// Colours and files need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestHtmlWriter)
#include "tst_html_writer.moc"
