/*
 * Drives a practice session through its commands and checks its signals, the lines and caption it
 * offers, the limits on amount and font size, and what it restores and records. Tests of commands
 * start from startedSession and attach their signal spies afterwards, so that setup is not
 * counted. Tests that depend on rendering being held build the session by hand, because the hold
 * must be in place before text or settings arrive. The HTML export is checked through the same
 * session state that decides which lines are shown.
 */
#include "export/html_writer.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "practice/view_metrics.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Four lines with 22 words in all. The engine counts 4 line markers besides, which gives the 26 in
// the captions below.
const QString sampleText = u"Twinkle, twinkle, little star,\nHow I wonder what you are!\n"
                           u"Up above the world so high,\nLike a diamond in the sky."_s;

// A session with a fixed width and a seeded generator, showing the sample text.
std::unique_ptr<PracticeSession> startedSession()
{
    // The width and the generator are set before the text, so that its first layout and render
    // already use them.
    auto session = std::make_unique<PracticeSession>();
    session->setTextWidthSource([] { return 600; });
    session->setRandomSource(std::make_unique<SeededRandomSource>(7));
    session->showText(u"Star"_s, sampleText);
    session->markReady();
    return session;
}

// The session's signals, counted while one action runs.
struct SignalCounts
{
    explicit SignalCounts(PracticeSession &session)
        : layouts(&session, &PracticeSession::displayLinesChanged)
        , renders(&session, &PracticeSession::rendered)
        , fonts(&session, &PracticeSession::fontChanged)
        , modes(&session, &PracticeSession::activeModeChanged)
        , lineNumbers(&session, &PracticeSession::lineNumbersChanged)
        , quickReveals(&session, &PracticeSession::quickRevealChanged)
    {}
    QSignalSpy layouts;
    QSignalSpy renders;
    QSignalSpy fonts;
    QSignalSpy modes;
    QSignalSpy lineNumbers;
    QSignalSpy quickReveals;
};

using Action = std::function<void(PracticeSession &)>;

// The export is UTF-16 with a byte-order mark.
QString utf16Document(const PracticeSession &session)
{
    const QByteArray bytes = HtmlWriter::document(session);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()) + 1,
                              bytes.size() / 2 - 1);
}

} // namespace

// Makes Action known to the meta-type system, which the test table uses to hold and fetch its
// column. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

// The practice session without a widget: what each command changes and announces, the lines it
// says to show, the amount and the font size in their ranges, and the stored settings.
class TestPracticeSession final : public QObject
{
    Q_OBJECT

private slots:
    void command_announcesItsChanges_data();
    void command_announcesItsChanges();
    void linesToShow_plainUntilRenderedAndWhileRevealed_data();
    void linesToShow_plainUntilRenderedAndWhileRevealed();
    void amount_staysInRangeAndRendersOnlyOnChange_data();
    void amount_staysInRangeAndRendersOnlyOnChange();
    void modeCycle_wrapsRound_data();
    void modeCycle_wrapsRound();
    void fontSize_staysInRangeAndLaysOutAnew_data();
    void fontSize_staysInRangeAndLaysOutAnew();
    void boldAndItalic_arePlainValuesOfTheFont();
    void settings_roundTrip();
    void settings_badModeIndex_fallsBackToShowAll();
    void htmlDocument_followsTheShownLinesAndTheLook();
};

// Each row gives one command and the exact number of each signal it may send, zeros included, so a
// needless layout or render fails as surely as a missing one.
void TestPracticeSession::command_announcesItsChanges_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("layouts");
    QTest::addColumn<int>("renders");
    QTest::addColumn<int>("fonts");
    QTest::addColumn<int>("modes");
    QTest::addColumn<int>("lineNumbers");
    QTest::addColumn<int>("quickReveals");

    // clang-format off
    QTest::newRow("select mode") << Action([](PracticeSession &s) { s.selectMode(Mode::Blanks); }) << 0 << 1 << 0 << 1 << 0 << 0;
    QTest::newRow("spread evenly") << Action([](PracticeSession &s) { s.toggleSpread(); }) << 0 << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("new text") << Action([](PracticeSession &s) { s.showText(u"T"_s, u"a b c"_s); }) << 1 << 1 << 0 << 0 << 0 << 0;
    // Switching line numbers lays out the lines again, and the session announces the switch itself
    // as well.
    QTest::newRow("line numbers") << Action([](PracticeSession &s) { s.setLineNumbers(false); }) << 1 << 1 << 0 << 0 << 1 << 0;
    // Bold and italic announce the font and render once but keep the present line layout; a change
    // of font size below lays out anew.
    QTest::newRow("bold") << Action([](PracticeSession &s) { s.setBold(true); }) << 0 << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("italic") << Action([](PracticeSession &s) { s.setItalic(true); }) << 0 << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("reveal whole line") << Action([](PracticeSession &s) { s.setRevealWholeLine(true); }) << 0 << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("reveal on click") << Action([](PracticeSession &s) { s.setRevealOnClick(true); }) << 0 << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("font size") << Action([](PracticeSession &s) { s.enlargeFont(); }) << 1 << 1 << 1 << 0 << 0 << 0;
    QTest::newRow("window resized") << Action([](PracticeSession &s) { s.refresh(PracticeEvent::WindowResized); }) << 1 << 1 << 0 << 0 << 0 << 0;
    // The command is given twice and announced once, so starting a reveal that is already running
    // is silent. Neither call renders.
    QTest::newRow("quick reveal") << Action([](PracticeSession &s) { s.startQuickReveal(); s.startQuickReveal(); }) << 0 << 0 << 0 << 0 << 0 << 1;
    // Ending a reveal that was never started must change nothing and send nothing.
    QTest::newRow("quick reveal end alone") << Action([](PracticeSession &s) { s.endQuickReveal(); }) << 0 << 0 << 0 << 0 << 0 << 0;
    // Colours leave the lines, the font and the mode alone, so none of the six signals is sent.
    QTest::newRow("colours") << Action([](PracticeSession &s) { s.setColors(0xFF, 0xFFFFFF, -1); }) << 0 << 0 << 0 << 0 << 0 << 0;
    // clang-format on
}

void TestPracticeSession::command_announcesItsChanges()
{
    QFETCH(Action, action);
    auto session = startedSession();
    SignalCounts counts(*session);
    action(*session);
    // QTEST compares with the column of that name and needs the column's type, so the spy's count
    // is cast to int.
    QTEST(int(counts.layouts.count()), "layouts");
    QTEST(int(counts.renders.count()), "renders");
    QTEST(int(counts.fonts.count()), "fonts");
    QTEST(int(counts.modes.count()), "modes");
    QTEST(int(counts.lineNumbers.count()), "lineNumbers");
    QTEST(int(counts.quickReveals.count()), "quickReveals");
}

void TestPracticeSession::linesToShow_plainUntilRenderedAndWhileRevealed_data()
{
    // True holds rendering back from the start, as while a session is still being set up.
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("reveal");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("counter");

    // Every word blanked: the counter shows the hidden words, while revealed none of them.
    QTest::newRow("rendered") << false << false << false << u"26/26 "_s;
    QTest::newRow("revealed") << false << true << true << u"26/0 "_s;
    // Nothing has been rendered, so there is no caption at all; with a reveal on top, the next row
    // expects 0/0 instead.
    QTest::newRow("held at start") << true << false << true << QString();
    QTest::newRow("revealed before the first render") << true << true << true << u"0/0 "_s;
}

void TestPracticeSession::linesToShow_plainUntilRenderedAndWhileRevealed()
{
    QFETCH(bool, held);
    QFETCH(bool, reveal);
    // Built by hand because the hold must be set before showText, which would otherwise render at
    // once. No random source is given: amount 10 hides every word, so the draw cannot affect the
    // result.
    PracticeSession session;
    session.setTextWidthSource([] { return 600; });
    session.engine().state().setRenderSuspended(held);
    session.showText(u"Star"_s, sampleText);
    session.selectMode(Mode::Blanks);
    session.setAmount(10);
    if (reveal)
        session.startQuickReveal();

    QTEST(session.showsPlainLines(), "plain");
    // The expected lines follow the session's own answer on whether it shows plain lines; that
    // answer was compared with the table just above.
    const QStringList expected = session.showsPlainLines()
                                     ? session.engine().displayLines()
                                     : session.engine().result().linesToShow();
    QCOMPARE(session.linesToShow(), expected);
    // Checks the text itself: with every word blanked, Twinkle can appear only when the plain
    // lines are shown.
    QVERIFY(session.linesToShow().join(u' ').contains(u"Twinkle"_s) == session.showsPlainLines());
    QTEST(session.counterCaption(), "counter");
}

void TestPracticeSession::amount_staysInRangeAndRendersOnlyOnChange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("renders");

    QTest::newRow("up") << 3 << +1 << 4 << 1;
    QTest::newRow("down") << 3 << -1 << 2 << 1;
    QTest::newRow("top of range") << 10 << +1 << 10 << 0;
    QTest::newRow("bottom of range") << 1 << -1 << 1 << 0;
    // 5 + 40 is brought back to 10. Since that still differs from 5, one render follows, unlike
    // the step up from 10, which changes nothing and renders nothing.
    QTest::newRow("far beyond") << 5 << +40 << 10 << 1;
}

void TestPracticeSession::amount_staysInRangeAndRendersOnlyOnChange()
{
    QFETCH(int, start);
    QFETCH(int, step);
    auto session = startedSession();
    session->selectMode(Mode::Blanks);
    session->setAmount(start);
    // Makes sure the start value was taken as given, or the step would be measured from another
    // number.
    QCOMPARE(session->engine().state().amount(), start);
    // Both spies are attached after the mode and start amount are set, so they count only what the
    // step causes.
    QSignalSpy renders(session.get(), &PracticeSession::rendered);
    QSignalSpy amounts(session.get(), &PracticeSession::amountChanged);
    session->stepAmount(step);
    QTEST(session->engine().state().amount(), "expected");
    QTEST(int(renders.count()), "renders");
    // The track bar follows every render.
    QCOMPARE(amounts.count(), renders.count());
}

void TestPracticeSession::modeCycle_wrapsRound_data()
{
    QTest::addColumn<Mode>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<Mode>("expected");

    // Show all is the first mode and Scramble inside the last, so a step past either end lands on
    // the other.
    QTest::newRow("Up in Show all") << Mode::ShowAll << -1 << Mode::ScrambleInside;
    QTest::newRow("Down in Scramble inside") << Mode::ScrambleInside << +1 << Mode::ShowAll;
    // A step in the middle of the range, to show that the cycle also moves to the plain neighbour.
    QTest::newRow("Down after Cover text") << Mode::CoverText << +1 << Mode::Beginnings;
}

void TestPracticeSession::modeCycle_wrapsRound()
{
    QFETCH(Mode, start);
    QFETCH(int, delta);
    auto session = startedSession();
    session->selectMode(start);
    session->stepModeCycle(delta);
    QTEST(session->engine().state().activeMode(), "expected");
}

void TestPracticeSession::fontSize_staysInRangeAndLaysOutAnew_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("change"); // +1 enlarge, -1 reduce, 0 reset
    QTest::addColumn<int>("expected");

    QTest::newRow("enlarge") << 10 << +1 << 11;
    // The limits are taken from Settings, so the rows stay right if the range is changed there.
    QTest::newRow("enlarge at the top")
        << Settings::maximumFontSize << +1 << Settings::maximumFontSize;
    QTest::newRow("reduce") << 10 << -1 << 9;
    QTest::newRow("reduce at the bottom")
        << Settings::minimumFontSize << -1 << Settings::minimumFontSize;
    QTest::newRow("reset") << 17 << 0 << ViewMetrics::resetFontSize;
}

void TestPracticeSession::fontSize_staysInRangeAndLaysOutAnew()
{
    QFETCH(int, start);
    QFETCH(int, change);
    QFETCH(int, expected);
    auto session = startedSession();
    // Sets an absolute size, and does so before the spies exist, so its own layout and render are
    // not counted.
    session->changeFontSize(start);
    SignalCounts counts(*session);
    if (change > 0)
        session->enlargeFont();
    else if (change < 0)
        session->reduceFont();
    else
        session->resetFont();
    QCOMPARE(session->fontSize(), expected);
    QCOMPARE(session->font().pointSize(), expected);
    // Kept at a limit or not, the lines are laid out and rendered anew.
    QCOMPARE(counts.layouts.count(), 1);
    QCOMPARE(counts.renders.count(), 1);
}

void TestPracticeSession::boldAndItalic_arePlainValuesOfTheFont()
{
    auto session = startedSession();
    QVERIFY(!session->isBold());
    QVERIFY(!session->isItalic());
    session->setBold(true);
    QVERIFY(session->isBold());
    QVERIFY(session->font().bold());
    QVERIFY(!session->isItalic());
    session->setItalic(true);
    // Bold is taken away while italic is on: clearing one must leave the other, and the family
    // must still be the initial one.
    session->setBold(false);
    QVERIFY(!session->font().bold());
    QVERIFY(session->font().italic());
    QCOMPARE(session->font().family(), PracticeSession::initialFont().family());
}

// Follows the start-up order: hold rendering, restore the settings, show the text, then resume
// with the stored amount. What the session records afterwards must equal what was stored.
void TestPracticeSession::settings_roundTrip()
{
    Settings stored;
    stored.fontSize = 14;
    stored.bold = true;
    stored.italic = true;
    stored.lineNumbers = false;
    stored.showLine = true;
    stored.showOnClick = true;
    stored.fontColor = 0x0000FF;
    stored.backgroundColor = 0xFFFFFF;
    stored.backgroundImageIndex = -1;
    // The mode's number, counted from 1; 5 is Cover text, as checked at the end.
    stored.currentLabel = 5;
    stored.uniform = true;
    stored.trackMax = 10;
    stored.trackPosition = 4;

    PracticeSession session;
    session.setTextWidthSource([] { return 600; });
    session.engine().state().setRenderSuspended(true);
    session.restoreFrom(stored);
    session.showText(u"Star"_s, sampleText);
    // The stored track position is handed over here, when rendering is released, as the amount to
    // go on with.
    session.resumeRendering(stored.trackPosition);

    // Starts from defaults, so a value that recordIn left out would stay at its default and differ
    // from the stored one set above.
    Settings recorded;
    session.recordIn(recorded);
    QCOMPARE(recorded, stored);
    QCOMPARE(session.engine().state().activeMode(), Mode::CoverText);
    QCOMPARE(session.font().pointSize(), 14);
}

void TestPracticeSession::settings_badModeIndex_fallsBackToShowAll()
{
    Settings stored;
    // The modes run from 1 to 8, so 9 names none. The session must fall back to index 1 and not
    // keep the bad number.
    stored.currentLabel = 9;
    PracticeSession session;
    session.engine().state().setRenderSuspended(true);
    session.restoreFrom(stored);
    session.resumeRendering(1);
    QCOMPARE(session.engine().state().modeIndex(), 1);
    QCOMPARE(session.engine().state().activeMode(), Mode::ShowAll);
}

void TestPracticeSession::htmlDocument_followsTheShownLinesAndTheLook()
{
    auto session = startedSession();
    session->selectMode(Mode::Blanks);
    session->setAmount(10);
    session->changeFontSize(14);
    // Taken while every word is blanked. The document is built from the session's state at each
    // call, so the export after the reveal is a new one.
    const QString hidden = utf16Document(*session);
    QVERIFY(!hidden.contains(u"Twinkle"_s));
    QVERIFY(hidden.contains(u"font-size: 14pt"_s));
    session->startQuickReveal();
    QVERIFY(utf16Document(*session).contains(u"Twinkle"_s));
}

// The session hands out a QFont, which needs a GUI application, so the main function that creates
// one is used here.
QTEST_MAIN(TestPracticeSession)
#include "tst_practice_session.moc"
