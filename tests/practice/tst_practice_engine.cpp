/*
 * Renders small texts through the practice engine and compares the shown lines, per-line word
 * lists, mask and captions with values worked out by hand. Many cases go through renderWith, which
 * makes one render on a fresh engine; cases about what carries over between renders keep an engine
 * of their own. A text's entries are its tokens plus one marker ahead of each line after the
 * first, and both the mask and the counter run over these entries. Fixed character widths and
 * seeded or scripted random sources keep the results the same from run to run.
 */
#include "fixed_pitch_measure.h"
#include "practice/practice_engine.h"
#include "practice/random_source.h"
#include "practice/string_manager.h"
#include "practice/word_transforms.h"
#include "storage/utf8_codec.h"

#include "scripted_random.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The render: what each mode shows, the per-line lists the reveal reads, the word counter,
// the amount's range, which renders keep the hidden words, and inputs that must not break it.
class TstPracticeEngine : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a test with its table by name: modes() runs once per row of modes_data(), so the
    // two must be renamed together.
    void modes_data();
    void modes();
    void perLineLists_haveTheirFormats();
    void shownTokens_standAtTheMeasuredOffsets();
    void emptyText_showsOneBlankLine();
    void oneLineText_maskCountsTheMarker();
    void keepHiddenWords_keepsMaskButScramblesAnew();
    void suspended_rendersNothing();
    void beginnings_clampsAmountToLongestLine();
    void beginnings_amountThirtyDashesNothing();
    void leavingBeginnings_dropsAmountToTen();
    void lineReadingLikeTheMarker_isShown();
    void badInput_data();
    void badInput();
};

namespace {
// Cover mode puts this character on both sides of a covered word and leaves separators outside the
// pair, so the comma and space after Hello follow the second mark.
const QChar mark(char16_t(3));
// Ends each token in the per-line word lists, which makes it a delimiter that must not reach the
// lines on show.
const QChar zero(char16_t(0));

// Each line has its own edge: an empty first line, separators after words, a line of separators
// only, which gives no tokens and is shown blank, and leading spaces with a hyphen that splits one
// word pair into two tokens.
const QStringList poem{QString(), u"Hello, world!"_s, u"..."_s, u"  one two-three"_s};

// Returns the result by value, because the engine it came from ends with this call.
RenderResult renderWith(const QStringList &lines, Mode mode, int amount, quint32 seed = 1)
{
    PracticeEngine engine;
    engine.setDisplayLines(lines);
    engine.state().selectMode(mode);
    // Raised before the amount is set so that 30 and 31 are within range at that point. The render
    // works out its own maximum afterwards, for example 35 in beginnings mode when the longest
    // line has 35 words.
    engine.state().setAmountMaximum(100);
    engine.state().setAmount(amount);
    SeededRandomSource random(seed);
    // The first argument asks for a newly drawn mask; false would keep the engine's present one. A
    // pitch of 10 makes each width ten times the number of characters.
    engine.render(true, FixedPitchMeasure(10), random);
    return engine.result();
}

// Lets expected lists be written with a visible bar where the real ones hold the zero character.
// The text itself must therefore contain no bar.
QString withZeros(QString s)
{
    return s.replace(u'|', zero);
}
} // namespace

void TstPracticeEngine::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("counter");
    // poem: 2 + 0 + 3 tokens and 3 markers: 8 entries

    QTest::newRow("show all") << 1 << 10
                              << QStringList{QString(), u"Hello, world!"_s, QString(),
                                             u"  one two-three"_s}
                              << u"8/0 "_s;
    // The amount is only 1, yet each word is cut to its first letter and the counter reports all 8
    // entries as hidden, so this mode does not depend on the mask.
    QTest::newRow("first letter, whatever the mask")
        << 2 << 1 << QStringList{QString(), u"H, w!"_s, QString(), u"  o t-t"_s} << u"8/8 "_s;
    // The hyphen of two-three is a separator and stays as it is: t--, the hyphen, then t---- read
    // together as t---t----.
    QTest::newRow("first letter & blanks, all masked")
        << 3 << 10 << QStringList{QString(), u"H----, w----!"_s, QString(), u"  o-- t---t----"_s}
        << u"8/8 "_s;
    // Amount 10 masks all 8 entries. Only letters turn into dashes; commas, spaces and the
    // exclamation mark stay.
    QTest::newRow("blanks, all masked")
        << 4 << 10 << QStringList{QString(), u"-----, -----!"_s, QString(), u"  --- ---------"_s}
        << u"8/8 "_s;
    QTest::newRow("cover, all masked")
        << 5 << 10
        << QStringList{QString(),
                       mark + u"Hello"_s + mark + u", "_s + mark + u"world"_s + mark + u"!"_s,
                       QString(),
                       u"  "_s + mark + u"one"_s + mark + u" "_s + mark + u"two"_s + mark + u"-"_s +
                           mark + u"three"_s + mark}
        << u"8/8 "_s;
    // One token per line stays readable, so world!, two- and three are dashed and the counter says
    // 3. Markers are not counted as dashed.
    QTest::newRow("beginnings 1") << 6 << 1
                                  << QStringList{QString(), u"Hello, -----!"_s, QString(),
                                                 u"  one ---------"_s}
                                  << u"8/3 "_s;
    // With two tokens kept per line only three is left to dash, which gives 8/1.
    QTest::newRow("beginnings 2") << 6 << 2
                                  << QStringList{QString(), u"Hello, world!"_s, QString(),
                                                 u"  one two------"_s}
                                  << u"8/1 "_s;
}

void TstPracticeEngine::modes()
{
    QFETCH(int, mode);
    QFETCH(int, amount);
    QFETCH(QStringList, shown);
    QFETCH(QString, counter);
    const RenderResult r = renderWith(poem, Modes::fromIndex(mode), amount);
    QCOMPARE(r.linesToShow(), shown);
    QCOMPARE(r.wordCounterCaption, counter);
    // The caption for quick reveal reports nothing hidden, whatever the mode and amount of the
    // row.
    QCOMPARE(r.quickRevealCaption, u"8/0 "_s);
    for (const QString &line : r.linesToShow())
        QVERIFY(!line.contains(zero));
}

void TstPracticeEngine::perLineLists_haveTheirFormats()
{
    // Cover text at amount 10: the line words carry the marks, the widths are the plain
    // tokens' widths.
    const RenderResult r = renderWith(poem, Mode::CoverText, 10);
    // Widths at 10 per character, separators included: "Hello, " has 7 characters and gives 70,
    // "world!" gives 60, and "  one " gives 60 with its leading spaces. The cover marks add
    // nothing.
    QCOMPARE(r.lineWordWidths(), (QStringList{QString(), u"70,60,"_s, QString(), u"60,40,50,"_s}));
    QCOMPARE(r.lineWords().at(1),
             withZeros(mark + u"Hello"_s + mark + u", |"_s + mark + u"world"_s + mark + u"!|"_s));
    QCOMPARE(r.beginningsLineWords(), r.lineWords());
    // The other lists are made from the covered tokens.
    QCOMPARE(r.firstLetterLineWords().at(1),
             withZeros(mark + u"H"_s + mark + u", |"_s + mark + u"w"_s + mark + u"!|"_s));
    QCOMPARE(r.scrambledLineWords().size(), 4);
    // One zero character per token, so the count of 3 shows that scrambling the last line kept its
    // three tokens apart.
    QCOMPARE(StringManager::countCharacters(r.scrambledLineWords().at(3), QStringView(&zero, 1)),
             3);

    // In the first-letter modes the widths are those of what is shown.
    const RenderResult f = renderWith(poem, Mode::FirstLetter, 1);
    // Now "H, " gives 30 and "w!" gives 20, while the line words below still hold the full text.
    QCOMPARE(f.lineWordWidths().at(1), u"30,20,"_s);
    QCOMPARE(f.lineWords().at(1), withZeros(u"Hello, |world!|"_s));

    // Only the beginnings list carries the dashes; the plain line words keep world! so that both
    // forms are at hand for the same line.
    const RenderResult b = renderWith(poem, Mode::Beginnings, 1);
    QCOMPARE(b.beginningsLineWords().at(1), withZeros(u"Hello, |-----!|"_s));
    QCOMPARE(b.lineWords().at(1), withZeros(u"Hello, |world!|"_s));
    QCOMPARE(b.dashedCount, 3);
}

// Checks that each token's offset is the sum of the widths before it on its line, and that a line
// knows where its tokens start in the entry list.
void TstPracticeEngine::shownTokens_standAtTheMeasuredOffsets()
{
    const RenderResult r = renderWith(poem, Mode::Blanks, 10);
    const ShownLine &line = r.shownLines.at(3);
    QCOMPARE(line.tokens.size(), 3);
    // Entries 0 to 4 are a marker, Hello, world and the two markers for the third and fourth
    // lines, so the fourth line's first token is entry 5.
    QCOMPARE(line.firstEntry, 5);
    QCOMPARE(line.width, 150);
    // "  one " is 60 wide and "two-" is 40, which puts the tokens at 0, 60 and 100; "three" adds
    // 50 for the line width of 150.
    const QList<int> xs{0, 60, 100};
    const QStringList texts{u"  --- "_s, u"----"_s, u"-----"_s};
    for (qsizetype j = 0; j < 3; ++j) {
        QCOMPARE(line.tokens.at(j).x, xs.at(j));
        QCOMPARE(line.tokens.at(j).text, texts.at(j));
    }
    // The line of dots has no tokens but keeps its place, so line indexes still match the display
    // lines.
    QVERIFY(r.shownLines.at(2).tokens.isEmpty());
}

// A single line has no line before it and so no marker: there are no entries, the mask is empty
// and the counter reads 0/0 even at amount 10.
void TstPracticeEngine::emptyText_showsOneBlankLine()
{
    const RenderResult r = renderWith({QString()}, Mode::CoverText, 10);
    QCOMPARE(r.linesToShow(), QStringList{QString()});
    QCOMPARE(r.wordCounterCaption, u"0/0 "_s);
    QVERIFY(r.mask.isEmpty());
}

void TstPracticeEngine::oneLineText_maskCountsTheMarker()
{
    // Half of the 3 entries is 1.5 and the mask must hold 2. The seeds vary which entries are
    // drawn, the marker included, but the number has to stay the same.
    for (quint32 seed = 1; seed < 20; ++seed) {
        const RenderResult r = renderWith({QString(), u"Hello world"_s}, Mode::Blanks, 5, seed);
        QCOMPARE(r.wordList.entries(), (QStringList{u"#return#"_s, u"Hello "_s, u"world"_s}));
        QCOMPARE(r.mask.count(true), 2);
        QCOMPARE(r.wordCounterCaption, u"3/2 "_s);
    }
}

void TstPracticeEngine::keepHiddenWords_keepsMaskButScramblesAnew()
{
    QStringList lines{QString()};
    // Twenty lines of four words give 80 tokens and 20 markers. With 100 entries at amount 5, two
    // separate draws are very unlikely to agree, which the inequality checks below depend on.
    for (int i = 0; i < 20; ++i)
        lines.append(u"alphabet question mountain wonderful"_s);
    PracticeEngine engine;
    engine.setDisplayLines(lines);
    engine.state().selectMode(Mode::ScrambleWords);
    engine.state().setAmount(5);
    // One generator serves all the renders, so its sequence moves on and the second scramble gets
    // other numbers than the first.
    SeededRandomSource random(4);
    const FixedPitchMeasure measure;
    QVERIFY(engine.render(true, measure, random));
    // Held as a copy, to compare with the engine's mask after later renders.
    const QList<bool> mask = engine.mask();
    const QStringList first = engine.result().linesToShow();
    QVERIFY(engine.render(false, measure, random));
    QCOMPARE(engine.mask(), mask);
    QVERIFY(engine.result().linesToShow() != first);
    QVERIFY(engine.render(true, measure, random));
    QVERIFY(engine.mask() != mask);

    // Fewer display lines: the kept mask follows by position.
    engine.setDisplayLines(lines.mid(0, 3));
    QVERIFY(engine.render(false, measure, random));
    // Two text lines remain, which is 8 tokens and 2 markers, so the kept mask has to shrink from
    // 100 entries to 10.
    QCOMPARE(engine.mask().size(), engine.result().wordList.size());
}

void TstPracticeEngine::suspended_rendersNothing()
{
    PracticeEngine engine;
    engine.setDisplayLines(poem);
    engine.state().setRenderSuspended(true);
    ScriptedRandom random;
    // A suspended render returns false and leaves no result behind, hence the empty caption rather
    // than 0/0.
    QVERIFY(!engine.render(true, FixedPitchMeasure(), random));
    QVERIFY(!engine.hasRendered());
    QVERIFY(engine.wordCounterCaption().isEmpty());
    engine.state().setRenderSuspended(false);
    QVERIFY(engine.render(true, FixedPitchMeasure(), random));
    QCOMPARE(engine.wordCounterCaption(), u"8/0 "_s);
}

void TstPracticeEngine::beginnings_clampsAmountToLongestLine()
{
    PracticeEngine engine;
    engine.setDisplayLines(poem);
    // The longest line has 3 tokens, so the render must lower 8 to 3, flag the change and write 3
    // back to the state.
    engine.state().setAmount(8);
    engine.state().selectMode(Mode::Beginnings);
    ScriptedRandom random;
    QVERIFY(engine.render(true, FixedPitchMeasure(), random));
    const RenderResult &r = engine.result();
    QCOMPARE(r.amountMaximum, 3);
    QCOMPARE(r.amount, 3);
    QVERIFY(r.amountChanged);
    QCOMPARE(engine.state().amount(), 3);
    QCOMPARE(r.dashedCount, 0);
    QCOMPARE(r.wordCounterCaption, u"8/0 "_s);
    QCOMPARE(r.linesToShow(),
             (QStringList{QString(), u"Hello, world!"_s, QString(), u"  one two-three"_s}));
    // The amount is already 3 by now, so a second render must not report a change again.
    QVERIFY(engine.render(false, FixedPitchMeasure(), random));
    QVERIFY(!engine.result().amountChanged);
}

// Amount 30 is a special case in beginnings mode. With 35 words a plain count would dash 5, but 30
// dashes none, while 31 dashes the remaining 35 - 31 = 4.
void TstPracticeEngine::beginnings_amountThirtyDashesNothing()
{
    QString longLine;
    for (int i = 0; i < 35; ++i)
        longLine += u"w "_s;
    const RenderResult r30 = renderWith({QString(), longLine}, Mode::Beginnings, 30);
    QCOMPARE(r30.amountMaximum, 35);
    QCOMPARE(r30.dashedCount, 0);
    QCOMPARE(r30.linesToShow().at(1), longLine);
    const RenderResult r31 = renderWith({QString(), longLine}, Mode::Beginnings, 31);
    QCOMPARE(r31.dashedCount, 4);
}

void TstPracticeEngine::leavingBeginnings_dropsAmountToTen()
{
    QString longLine;
    for (int i = 0; i < 25; ++i)
        longLine += u"w "_s;
    PracticeEngine engine;
    engine.setDisplayLines({QString(), longLine});
    engine.state().selectMode(Mode::Beginnings);
    SeededRandomSource random(5);
    // This first render raises the maximum to fit the 25-word line; without it the 20 set next
    // would lie above the usual top of 10.
    engine.render(true, FixedPitchMeasure(), random);
    engine.state().setAmount(20);
    engine.render(true, FixedPitchMeasure(), random);
    QCOMPARE(engine.result().amount, 20);
    // Outside beginnings mode the top is 10 again, so the render has to bring the amount down from
    // 20 and flag it.
    engine.state().selectMode(Mode::Blanks);
    engine.render(true, FixedPitchMeasure(), random);
    QCOMPARE(engine.result().amount, 10);
    QCOMPARE(engine.result().amountMaximum, 10);
    QVERIFY(engine.result().amountChanged);
    QCOMPARE(engine.mask().count(true), 26); // amount 10 hides every entry
}

// The entries are marker, #return#, marker, x. The typed word equals the marker's text but must
// count as a token, or x would land on the wrong line.
void TstPracticeEngine::lineReadingLikeTheMarker_isShown()
{
    const RenderResult r = renderWith({QString(), u"#return#"_s, u"x"_s}, Mode::ShowAll, 1);
    QCOMPARE(r.linesToShow(), (QStringList{QString(), u"#return#"_s, u"x"_s}));
    QCOMPARE(r.shownLines.at(2).tokens.at(0).text, u"x"_s);
    QCOMPARE(r.wordCounterCaption, u"4/0 "_s);
}

void TstPracticeEngine::badInput_data()
{
    QTest::addColumn<QStringList>("lines");
    // The expected size of the word list; -1 means that it is not checked for that row.
    QTest::addColumn<int>("entries");

    QTest::newRow("no lines at all") << QStringList{} << 0;
    // The 1 is the marker ahead of the second line, which has no tokens of its own.
    QTest::newRow("separators only") << QStringList{QString(), u"*** --- ... !!!"_s} << 1;
    QString loneSurrogates = u"a"_s;
    loneSurrogates.append(QChar(char16_t(0xD800)));
    loneSurrogates.append(u" b"_s);
    loneSurrogates.append(QChar(char16_t(0xDC00)));
    // A stray surrogate does not split a word: one marker and two tokens.
    QTest::newRow("lone surrogates") << QStringList{QString(), loneSurrogates} << 3;
    QByteArray garbage;
    for (int b = 0; b < 256; ++b)
        garbage.append(char(b));
    // Ends the bytes in the middle of a four-byte sequence, so the decoder also meets input that
    // is cut short.
    garbage.append("\xF0\x9F");
    QTest::newRow("malformed UTF-8") << QStringList{QString(), Utf8Codec::decode(garbage)} << -1;
    QString twoMegabytes;
    twoMegabytes.reserve(2 * 1024 * 1024);
    while (twoMegabytes.size() < 2 * 1024 * 1024)
        twoMegabytes += u"lorem ipsum, dolor sit amet; "_s;
    QTest::newRow("2 MB on one line") << QStringList{QString(), twoMegabytes} << -1;
    QTest::newRow("100 000 empty lines") << QStringList(100000, QString()) << 99999;
}

// Runs each input through all eight modes and checks the sizes that must agree: one shown line and
// one word list per display line, and one mask flag per entry.
void TstPracticeEngine::badInput()
{
    QFETCH(QStringList, lines);
    QFETCH(int, entries);
    for (int mode = 1; mode <= 8; ++mode) {
        PracticeEngine engine;
        engine.setDisplayLines(lines);
        engine.state().selectMode(Modes::fromIndex(mode));
        // Mode 6 is beginnings, where the amount counts the words kept per line; 1 makes it dash
        // the rest. In the other modes 7 masks only some of the entries.
        engine.state().setAmount(mode == 6 ? 1 : 7);
        SeededRandomSource random(mode);
        QVERIFY(engine.render(true, FixedPitchMeasure(), random));
        const RenderResult &r = engine.result();
        if (entries >= 0)
            QCOMPARE(r.wordList.size(), qsizetype(entries));
        QCOMPARE(r.linesToShow().size(), lines.size());
        QCOMPARE(r.lineWords().size(), lines.size());
        QCOMPARE(r.mask.size(), r.wordList.size());
    }
}

// No GUI application is needed, since widths come from the fixed-pitch measure and not from a
// font.
QTEST_GUILESS_MAIN(TstPracticeEngine)
#include "tst_practice_engine.moc"
