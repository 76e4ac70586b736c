/*
 * Checks a worksheet from the text to its pages. WorksheetMaker::render turns the lines and
 * options into one section per amount, plus one for the answers if asked for, and
 * WorksheetLayout::layOut then places each section's pieces on pages. The tests compare the
 * printed pieces, line numbers, captions and page counts. Both steps are given the same lines, and
 * the display lines start with an empty one numbered 0 that does not reach the page.
 */
#include "files/worksheet_layout.h"
#include "files/worksheet_maker.h"
#include "fixed_pitch_measure.h"
#include "practice/random_source.h"

#include <QFont>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// Lets Mode be a column of test data, which QTest stores and fetches by its meta type.
Q_DECLARE_METATYPE(Mode)

// Which words print how in each mode, the numbers of the text's own lines, and the pages of
// "one page per amount" and the answers, measured in a fixed pitch of 10 per character.
class TstWorksheetLayout : public QObject
{
    Q_OBJECT

private:
    // "x:text" for printed text, "x:_width" for a blank; pieces joined by '|'.
    static QString describe(const QList<WorksheetPiece> &pieces)
    {
        // With 10 per character, "Hello, world!" with both words covered reads "0:_50|50:,
        // |70:_50|120:!": five letters take 50, the comma and blank 20, the next five letters 50,
        // so the exclamation mark starts at 120.
        QStringList out;
        for (const WorksheetPiece &piece : pieces) {
            out.append(QString::number(piece.x) % u':' %
                       (piece.blank ? u'_' % QString::number(piece.width) : piece.text));
        }
        return out.join(u'|');
    }

    // The two lists run in parallel, one number per display line. Number 0 stands both for the
    // empty line in front and for a line that continues the one above, so four entries here give
    // three printed lines.
    static PaperLines poem()
    {
        // The last display line continues text line 2 as if wrapped there.
        return PaperLines{{QString(), u"Hello, world!"_s, u"..."_s, u"  one two-three"_s},
                          {0, 1, 2, 0}};
    }

    // The default of 40 lines per page keeps the three lines of the poem on one page, and the
    // fixed seed makes each run hide and scramble the same way.
    static Worksheet sheetOf(const PaperLines &lines, const WorksheetOptions &options,
                             int linesPerPage = 40, quint32 seed = 1)
    {
        // Rendering and layout share this measure, so widths from either step are in the same
        // pitch.
        const FixedPitchMeasure measure(10);
        SeededRandomSource random(seed);
        return WorksheetLayout::layOut(u"Poem"_s, lines,
                                       WorksheetMaker::render(lines, options, measure, random),
                                       measure, linesPerPage, options.lineNumbers);
    }

private slots:
    void modes_printTheirForm_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("show all") << Mode::ShowAll << 10
                                  << QStringList{u"0:Hello, world!"_s, u"0:..."_s,
                                                 u"0:  one two-three"_s};
        // Amount 1 would leave most words alone if it counted here, yet all five words are cut to
        // their first letter.
        QTest::newRow("first letter, whatever the amount")
            << Mode::FirstLetter << 1 << QStringList{u"0:H, w!"_s, u"0:..."_s, u"0:  o t-t"_s};
        // Each letter after the first becomes a hyphen. In "t---t----" the third hyphen is the
        // text's own, between "t--" for "two" and "t----" for "three".
        QTest::newRow("first letter and blanks")
            << Mode::FirstLetterBlanks << 10
            << QStringList{u"0:H----, w----!"_s, u"0:..."_s, u"0:  o-- t---t----"_s};
        // The nine hyphens at the end are three for "two", the text's own one, and five for
        // "three". Punctuation and leading blanks stay, so "..." prints unchanged.
        QTest::newRow("blanks") << Mode::Blanks << 10
                                << QStringList{u"0:-----, -----!"_s, u"0:..."_s,
                                               u"0:  --- ---------"_s};
        // A covered word is a blank of its own width; the separators around it stay text.
        QTest::newRow("cover") << Mode::CoverText << 10
                               << QStringList{u"0:_50|50:, |70:_50|120:!"_s, u"0:..."_s,
                                              u"0:  |20:_30|50: |60:_30|90:-|100:_50"_s};
        QTest::newRow("beginnings keeps the first word of each line")
            << Mode::Beginnings << 1
            << QStringList{u"0:Hello, -----!"_s, u"0:..."_s, u"0:  one ---------"_s};
    }
    void modes_printTheirForm()
    {
        QFETCH(Mode, mode);
        QFETCH(int, amount);
        QFETCH(QStringList, lines);
        WorksheetOptions options;
        options.mode = mode;
        options.amount = amount;
        const Worksheet sheet = sheetOf(poem(), options);
        // Checked before first() is called, because a failing QCOMPARE leaves the test function
        // and an empty list has no first page.
        QCOMPARE(sheet.pages.size(), 1);
        QStringList printed;
        for (const WorksheetLine &line : sheet.pages.first().lines)
            printed.append(describe(line.pieces));
        QCOMPARE(printed, lines);
    }

    void scramble_printsTheLettersMoved_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("words") << Mode::ScrambleWords;
        QTest::newRow("inside") << Mode::ScrambleInside;
    }
    void scramble_printsTheLettersMoved()
    {
        QFETCH(Mode, mode);
        WorksheetOptions options;
        options.mode = mode;
        options.amount = 10;
        const PaperLines lines{{QString(), u"remembering everything"_s}, {0, 1}};
        const WorksheetLine line = sheetOf(lines, options).pages.first().lines.first();
        // Scrambled words are printed as text, not as blanks, so the whole line is a single piece.
        QCOMPARE(line.pieces.size(), 1);
        const QString printed = line.pieces.first().text;
        // The seed is fixed, so this comparison cannot pass in one run and fail in the next.
        QVERIFY(printed != lines.displayLines.at(1));
        // Sorting both strings compares their characters regardless of order: a lost, added or
        // changed letter would show, a moved one does not.
        QString sortedPrinted = printed;
        QString sortedPlain = lines.displayLines.at(1);
        std::sort(sortedPrinted.begin(), sortedPrinted.end());
        std::sort(sortedPlain.begin(), sortedPlain.end());
        QCOMPARE(sortedPrinted, sortedPlain);
        if (mode == Mode::ScrambleInside) {
            // The first and last letter of each word must stay put: "r" opens the line, "g e" is
            // the end of the first word against the start of the second, and "g" closes the line.
            QVERIFY(printed.startsWith(u'r') && printed.contains(u"g e"_s) &&
                    printed.endsWith(u'g'));
        }
    }

    void cover_leavesNoLetterOnThePage()
    {
        // The mode is left at the default of the options, so this also requires that default to
        // print no letter.
        WorksheetOptions options;
        options.amount = 10;
        const Worksheet sheet = sheetOf(poem(), options);
        for (const WorksheetLine &line : sheet.pages.first().lines) {
            for (const WorksheetPiece &piece : line.pieces) {
                // Only letters are looked for, since punctuation and blanks between covered words
                // are still printed as text.
                QVERIFY(!std::any_of(piece.text.begin(), piece.text.end(),
                                     [](QChar c) { return c.isLetter(); }));
                // A blank carries a width but no text, so the covered word does not travel along
                // with the piece to be printed.
                QVERIFY(!piece.blank || piece.text.isEmpty());
            }
        }
    }

    void lineNumbers_countTheTextsOwnLines_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("on") << true << QList<int>{1, 2, 0};
        QTest::newRow("off") << false << QList<int>{0, 0, 0};
    }
    void lineNumbers_countTheTextsOwnLines()
    {
        QFETCH(bool, shown);
        QFETCH(QList<int>, numbers);
        WorksheetOptions options;
        options.mode = Mode::ShowAll;
        options.lineNumbers = shown;
        QList<int> printed;
        const Worksheet sheet = sheetOf(poem(), options);
        for (const WorksheetLine &line : sheet.pages.first().lines)
            printed.append(line.number);
        QCOMPARE(printed, numbers);
    }

    void wrap_numbersTheFirstPieceOfEachTextLine()
    {
        QFont font(u"Liberation Mono"_s);
        font.setPixelSize(10);
        const QStringList paragraphs{u"alpha beta gamma delta epsilon"_s, QString(),
                                     u"zeta\teta"_s};
        // The text ends with a line break, which must not add a fourth text line: the rebuilt list
        // below has three entries.
        const PaperLines lines =
            WorksheetMaker::wrap(paragraphs.join(u"\r\n"_s) % u"\r\n"_s, font, 60);
        QCOMPARE(lines.displayLines.size(), lines.textLineNumbers.size());
        QCOMPARE(lines.displayLines.first(), QString());
        QCOMPARE(lines.textLineNumbers.first(), 0);
        // Without wrapping there would be four display lines, the empty one in front and three for
        // the text.
        QVERIFY2(lines.displayLines.size() > 4, "the first text line must wrap");
        // Joined from each numbered line to the next, the pieces give the text lines back.
        QStringList rebuilt;
        // Starts at 1 to pass over the empty line in front, which belongs to no text line.
        for (qsizetype i = 1; i < lines.displayLines.size(); ++i) {
            if (lines.textLineNumbers.at(i) != 0) {
                // Numbers must rise by one without gaps. The first numbered line finds the list
                // empty and must be 1, and it adds the entry that the append below needs.
                QCOMPARE(lines.textLineNumbers.at(i), rebuilt.size() + 1);
                rebuilt.append(QString());
            }
            rebuilt.last().append(lines.displayLines.at(i));
        }
        // The empty paragraph keeps its own number and line, and the tab comes back as four
        // blanks.
        QCOMPARE(rebuilt, QStringList({paragraphs.at(0), QString(), u"zeta    eta"_s}));
    }

    void pagePerAmount_givesEachAmountItsPages()
    {
        WorksheetOptions options;
        options.mode = Mode::Blanks;
        options.pagePerAmount = true;
        options.answerPage = true;
        const FixedPitchMeasure measure(10);
        SeededRandomSource random(5);
        const QList<WorksheetSection> sections =
            WorksheetMaker::render(poem(), options, measure, random);
        // Five amounts and the answers.
        QCOMPARE(sections.size(), 6);
        for (qsizetype s = 0; s < 5; ++s) {
            const int amount = WorksheetOptions::pageAmounts.at(std::size_t(s));
            const RenderResult &result = sections.at(s).result;
            QCOMPARE(sections.at(s).caption, u"Amount %1"_s.arg(amount));
            QCOMPARE(result.amount, amount);
            // The mask holds one flag per word, true where the word is hidden.
            const qsizetype hidden = std::count(result.mask.begin(), result.mask.end(), true);
            // The amount counts tenths of the words, rounded to the nearest whole word: 5 words at
            // amount 3 would give 1.5, so 2. Dividing by 10.0 keeps the fraction that integer
            // division would drop before the rounding.
            QCOMPARE(hidden, qRound(result.wordList.size() * amount / 10.0));
        }
        QCOMPARE(sections.last().caption, u"Answers"_s);
        // The answers show everything, although the options ask for blanks.
        QCOMPARE(sections.last().result.mode, Mode::ShowAll);

        // Three lines at two a page: two pages per section, numbered through.
        const Worksheet sheet =
            WorksheetLayout::layOut(u"Poem"_s, poem(), sections, measure, 2, false);
        // Six sections of two pages each. If sections shared pages, the 18 lines would fill only
        // nine.
        QCOMPARE(sheet.pages.size(), 12);
        // Even pages open a section with two lines and odd ones hold its third, so p / 2 is the
        // section a page belongs to, while the page number runs on across sections.
        for (qsizetype p = 0; p < sheet.pages.size(); ++p) {
            QCOMPARE(sheet.pages.at(p).number, p + 1);
            QCOMPARE(sheet.pages.at(p).lines.size(), p % 2 == 0 ? 2 : 1);
            QCOMPARE(sheet.pages.at(p).caption, sections.at(p / 2).caption);
        }
        // Page index 10 is the first page of section 5, the answers, so its line is printed in
        // full.
        QCOMPARE(describe(sheet.pages.at(10).lines.at(0).pieces), u"0:Hello, world!"_s);
    }

    void longText_stopsAtTheMostPages()
    {
        PaperLines lines{{QString()}, {0}};
        // At one line per page this needs one page more than the limit, even before the answers
        // are added.
        for (int i = 1; i <= WorksheetLayout::maximumPages + 1; ++i) {
            lines.displayLines.append(u"line"_s);
            lines.textLineNumbers.append(i);
        }
        WorksheetOptions options;
        options.answerPage = true;
        const Worksheet sheet = sheetOf(lines, options, 1);
        // The pages stop at the limit and the sheet reports that something was left out. The poem
        // below needs only six pages, three for each of its two sections, and stays complete.
        QVERIFY(!sheet.complete);
        QCOMPARE(sheet.pages.size(), WorksheetLayout::maximumPages);
        QVERIFY(sheetOf(poem(), options, 1).complete);
    }

    void emptyText_givesOneEmptyPagePerSection()
    {
        WorksheetOptions options;
        options.answerPage = true;
        const Worksheet sheet = sheetOf(PaperLines{{QString()}, {0}}, options);
        // One page for the worksheet and one for the answers. A section without lines still gets
        // its page, so the title is not lost on an empty text.
        QCOMPARE(sheet.pages.size(), 2);
        QVERIFY(sheet.pages.at(0).lines.isEmpty());
        QCOMPARE(sheet.title, u"Poem"_s);
    }
};

// Sets up the application object, which QFont needs before the wrapping test can use it.
QTEST_MAIN(TstWorksheetLayout)
#include "tst_worksheet_layout.moc"
