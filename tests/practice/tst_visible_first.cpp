#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "practice/view_metrics.h"

#include "background_wait.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>
#include <new>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A long text: short lines, empty lines, paragraphs that wrap several times, words of one to
// fourteen letters (some with digits or an apostrophe) from a fixed seed.
const QString &longText()
{
    static const QString text = [] {
        QRandomGenerator random(2024);
        QStringList vocabulary;
        for (int i = 0; i < 900; ++i) {
            QString word;
            const int length = 1 + int(random.bounded(14));
            for (int k = 0; k < length; ++k)
                word += QChar(u'a' + int(random.bounded(26)));
            if (i % 97 == 0)
                word += u"'s"_s;
            if (i % 131 == 0)
                word += QString::number(i);
            vocabulary.append(word);
        }
        QString all;
        while (all.size() < 3 * PracticeSession::visibleFirstSize) {
            const int shape = int(random.bounded(10));
            const int words = shape == 0  ? 0
                              : shape < 7 ? 4 + int(random.bounded(6))
                                          : 30 + int(random.bounded(60));
            for (int w = 0; w < words; ++w) {
                QString word = vocabulary.at(int(random.bounded(qsizetype(vocabulary.size()))));
                if (w == 0)
                    word[0] = word[0].toUpper();
                all +=
                    word + (w + 1 < words ? (random.bounded(8) == 0 ? u", "_s : u" "_s) : u"."_s);
            }
            all += shape == 9 ? u"\r\n"_s : u"\n"_s;
        }
        return all;
    }();
    return text;
}

// The long text with two words longer than any line the tests wrap to, which the line breaker
// cuts: one in the start laid out first, one in the rest.
const QString &longTextWithLongWords()
{
    static const QString text = [] {
        QString all = longText();
        const QString word(700, u'w');
        all.insert(all.indexOf(u'\n', all.size() / 2) + 1, word + u" end.\n"_s);
        all.insert(all.indexOf(u'\n', 600) + 1, u"A "_s + word + u'\n');
        return all;
    }();
    return text;
}

// What a view shows of a line: each token's text at its x, with its width.
QString shown(const ShownLine &line)
{
    QString out;
    for (const ShownToken &token : line.tokens)
        out += QString::number(token.x) + u':' + QString::number(token.width) + u':' + token.text +
               u'|';
    return out;
}

QStringList shownRows(const PracticeSession &session, int top, int rows)
{
    const ShownLines &lines = session.engine().result().shownLines;
    QStringList out;
    for (int i = top; i < top + rows && i < lines.size(); ++i)
        out.append(session.engine().displayLines().at(i) + u" => "_s + shown(lines.at(i)));
    return out;
}

// Everything a session shows of its whole text, an entry each, so that a comparison names the
// first difference.
QStringList shownWhole(const PracticeSession &session)
{
    QStringList out = shownRows(session, 0, int(session.engine().displayLines().size()));
    QString mask;
    for (bool hidden : session.engine().mask())
        mask += hidden ? u'1' : u'0';
    out.append(u"mask "_s + mask);
    out.append(u"counter "_s + session.counterCaption());
    return out;
}

// A session on the long text, seeded; with a place, it lays out what the view shows first.
struct Practice
{
    Practice(bool visibleFirst, Mode mode, int amount, bool bold)
    {
        session.setTextWidthSource([this] { return width; });
        if (visibleFirst)
            session.setViewPlaceSource([this] { return PracticeSession::ViewPlace{top, rows}; });
        session.setRandomSource(std::make_unique<SeededRandomSource>(11));
        session.setBold(bold);
        session.showText(u"Long"_s, longText());
        session.markReady();
        session.selectMode(mode);
        session.setAmount(amount);
    }

    // Resizes or changes the font size as the window would, keeping the view's place: after a
    // font-size change the token at the top stays there.
    void change(int widthChange, int fontChange)
    {
        const qsizetype anchor =
            ViewMetrics::fontSizeAnchor(session.engine().result().wordList.lineTokenCounts(), top);
        if (fontChange != 0) {
            session.changeFontSize(session.fontSize() + fontChange);
            top = ViewMetrics::topLineForAnchor(
                session.engine().result().wordList.lineTokenCounts(), anchor);
        }
        if (widthChange != 0) {
            width += widthChange;
            session.refresh(PracticeEvent::WindowResized);
        }
        // As far down as the view can scroll through the lines it has.
        top = qMax(0, qMin(top, int(session.engine().displayLines().size()) + 1 - rows));
    }

    PracticeSession session;
    int width = 500;
    int top = 0;
    int rows = 25;
};

// A session that opens the long text in a mode and at an amount chosen on a short one; with a
// place, it lays out what the view shows first.
struct Opening
{
    Opening(bool visibleFirst, Mode mode, int amount, bool spread, int seed, int width)
        : width(width)
    {
        session.setTextWidthSource([this] { return this->width; });
        if (visibleFirst)
            session.setViewPlaceSource([this] { return PracticeSession::ViewPlace{0, rows}; });
        session.setRandomSource(std::make_unique<SeededRandomSource>(seed));
        session.showText(u"Short"_s, u"One two three.\nFour five six seven.\n"_s);
        session.markReady();
        session.selectMode(mode);
        if (spread)
            session.toggleSpread();
        session.setAmount(amount);
    }

    PracticeSession session;
    int width;
    int rows = 25;
};

} // namespace

// A long text laid out anew is laid out and rendered first as far as the view shows, and the
// rest follows: what the view shows must be exactly the whole text's layout and render, and
// must not change when the rest arrives.
class TestVisibleFirst final : public QObject
{
    Q_OBJECT

private slots:
    void start_showsWhatTheWholeLayoutShows_data();
    void start_showsWhatTheWholeLayoutShows();
    void rest_arrivesThroughTheEventLoop();
    void changesInARow_giveTheLastChangesLayout();
    void opening_showsWhatTheWholePathShows_data();
    void opening_showsWhatTheWholePathShows();
    void opening_thenResize_keepsTheOpenedWords_data();
    void opening_thenResize_keepsTheOpenedWords();
    void openingWhileRenderingIsHeld_laysOutTheStartAndDrawsNothing();
    void preparedLayout_isTakenForItsFontAndWidthOnly_data();
    void preparedLayout_isTakenForItsFontAndWidthOnly();
    void preparedText_isDecodedOnItsOwnThread_data();
    void preparedText_isDecodedOnItsOwnThread();
    void preparedDraw_isTheRestoredRendersOwn_data();
    void preparedDraw_isTheRestoredRendersOwn();
};

void TestVisibleFirst::start_showsWhatTheWholeLayoutShows_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("widthChange");
    QTest::addColumn<int>("fontChange");
    QTest::addColumn<double>("topAt"); // where the view stands, as a share of the lines
    QTest::addColumn<bool>("startFirst");

    // clang-format off
    QTest::newRow("cover, larger font, top") << Mode::CoverText << 5 << false << 0 << 1 << 0.0 << true;
    QTest::newRow("cover, smaller font, middle") << Mode::CoverText << 10 << false << 0 << -1 << 0.4 << true;
    QTest::newRow("scramble words, wider, top") << Mode::ScrambleWords << 10 << false << 40 << 0 << 0.0 << true;
    QTest::newRow("scramble inside, larger font, middle") << Mode::ScrambleInside << 5 << true << 0 << 1 << 0.5 << true;
    QTest::newRow("scramble inside, narrower, far down") << Mode::ScrambleInside << 1 << false << -60 << 0 << 0.8 << true;
    QTest::newRow("first letter, narrower, top") << Mode::FirstLetter << 5 << true << -40 << 0 << 0.0 << true;
    QTest::newRow("first letter blanks, larger font, middle") << Mode::FirstLetterBlanks << 10 << false << 0 << 2 << 0.3 << true;
    QTest::newRow("blanks, wider, middle") << Mode::Blanks << 1 << true << 120 << 0 << 0.6 << true;
    QTest::newRow("show all, smaller font, top") << Mode::ShowAll << 5 << false << 0 << -2 << 0.0 << true;
    // Its range comes from the longest line of the whole text.
    QTest::newRow("beginnings, larger font: whole") << Mode::Beginnings << 3 << false << 0 << 1 << 0.2 << false;
    // The view reaches the end: the start is the whole text.
    QTest::newRow("cover, wider, at the end: whole") << Mode::CoverText << 5 << false << 40 << 0 << 0.99 << false;
    // clang-format on
}

void TestVisibleFirst::start_showsWhatTheWholeLayoutShows()
{
    QFETCH(Mode, mode);
    QFETCH(int, amount);
    QFETCH(bool, bold);
    QFETCH(int, widthChange);
    QFETCH(int, fontChange);
    QFETCH(double, topAt);
    QFETCH(bool, startFirst);

    Practice whole(false, mode, amount, bold);
    Practice first(true, mode, amount, bold);
    QCOMPARE(first.session.engine().mask(), whole.session.engine().mask());
    const int lines = int(whole.session.engine().displayLines().size());
    whole.top = first.top = qMin(int(topAt * lines), lines - 1);
    const QString counterBefore = first.session.counterCaption();

    whole.change(widthChange, fontChange);
    first.change(widthChange, fontChange);
    QCOMPARE(first.session.isLayingOut(), startFirst);
    QCOMPARE(first.top, whole.top);
    const QStringList seen = shownRows(first.session, first.top, first.rows);
    QCOMPARE(seen.size(),
             qMin(first.rows, int(whole.session.engine().displayLines().size()) - whole.top));
    QCOMPARE(seen, shownRows(whole.session, whole.top, whole.rows));
    if (startFirst) {
        // The counter counts the whole text: until it is laid out it keeps what it said.
        QCOMPARE(first.session.counterCaption(), counterBefore);
        QCOMPARE(first.session.scrollLineCount(), lines);
    }

    first.session.finishLayout();
    QVERIFY(!first.session.isLayingOut());
    QCOMPARE(shownRows(first.session, first.top, first.rows), seen);
    QCOMPARE(shownWhole(first.session), shownWhole(whole.session));
    QCOMPARE(first.session.scrollLineCount(), whole.session.engine().displayLines().size());
    // The next render with new hidden words draws as after one whole render.
    first.session.selectMode(mode);
    whole.session.selectMode(mode);
    QCOMPARE(shownWhole(first.session), shownWhole(whole.session));
}

void TestVisibleFirst::rest_arrivesThroughTheEventLoop()
{
    Practice first(true, Mode::CoverText, 5, false);
    Practice whole(false, Mode::CoverText, 5, false);
    QSignalSpy completed(&first.session, &PracticeSession::layoutCompleted);
    QSignalSpy rendered(&first.session, &PracticeSession::rendered);
    first.change(30, 0);
    whole.change(30, 0);
    QVERIFY(first.session.isLayingOut());
    QTRY_VERIFY_WITH_TIMEOUT(!first.session.isLayingOut(), BackgroundWait::boundMs);
    QCOMPARE(completed.count(), 1);
    // The whole text's render is no new render to the rest of the program.
    QCOMPARE(rendered.count(), 1);
    QCOMPARE(first.session.counterCaption(), whole.session.counterCaption());
    QCOMPARE(first.session.engine().displayLines(), whole.session.engine().displayLines());
}

void TestVisibleFirst::changesInARow_giveTheLastChangesLayout()
{
    // A change that comes before the rest of the last one drops that rest, also where it
    // goes back to the font or the width the last whole layout had.
    Practice whole(false, Mode::Blanks, 5, false);
    Practice first(true, Mode::Blanks, 5, false);
    whole.top = first.top = 300;
    for (const auto &[widthChange, fontChange] :
         {std::pair{0, 1}, {0, -1}, {0, 1}, {-30, 0}, {50, 0}}) {
        whole.change(widthChange, fontChange);
        first.change(widthChange, fontChange);
        QVERIFY(first.session.isLayingOut());
        QCOMPARE(shownRows(first.session, first.top, first.rows),
                 shownRows(whole.session, whole.top, whole.rows));
    }
    first.session.finishLayout();
    QCOMPARE(first.session.engine().displayLines(), whole.session.engine().displayLines());
    QCOMPARE(first.session.counterCaption(), whole.session.counterCaption());
}

void TestVisibleFirst::opening_showsWhatTheWholePathShows_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("longWords");
    QTest::addColumn<bool>("startFirst");

    // clang-format off
    QTest::newRow("cover 5") << Mode::CoverText << 5 << false << 11 << 500 << false << true;
    QTest::newRow("cover 1, narrow, long words") << Mode::CoverText << 1 << false << 3 << 180 << true << true;
    QTest::newRow("cover 10, wide") << Mode::CoverText << 10 << false << 7 << 900 << false << true;
    QTest::newRow("scramble inside 10, long words") << Mode::ScrambleInside << 10 << false << 11 << 500 << true << true;
    QTest::newRow("scramble inside 5, narrow") << Mode::ScrambleInside << 5 << false << 5 << 180 << false << true;
    QTest::newRow("scramble words 1, wide, long words") << Mode::ScrambleWords << 1 << false << 3 << 900 << true << true;
    QTest::newRow("scramble words 10") << Mode::ScrambleWords << 10 << false << 7 << 500 << false << true;
    QTest::newRow("first letter 5, narrow, long words") << Mode::FirstLetter << 5 << false << 11 << 180 << true << true;
    QTest::newRow("first letter blanks 10") << Mode::FirstLetterBlanks << 10 << false << 5 << 500 << false << true;
    QTest::newRow("blanks 1, spread") << Mode::Blanks << 1 << true << 3 << 500 << false << true;
    QTest::newRow("blanks 5, spread, narrow, long words") << Mode::Blanks << 5 << true << 7 << 180 << true << true;
    QTest::newRow("cover 10, spread, wide") << Mode::CoverText << 10 << true << 11 << 900 << false << true;
    QTest::newRow("show all 5, long words") << Mode::ShowAll << 5 << false << 5 << 500 << true << true;
    // Its range comes from the longest line of the whole text.
    QTest::newRow("beginnings 3: whole") << Mode::Beginnings << 3 << false << 11 << 500 << true << false;
    // clang-format on
}

void TestVisibleFirst::opening_showsWhatTheWholePathShows()
{
    QFETCH(Mode, mode);
    QFETCH(int, amount);
    QFETCH(bool, spread);
    QFETCH(int, seed);
    QFETCH(int, width);
    QFETCH(bool, longWords);
    QFETCH(bool, startFirst);
    const QString &text = longWords ? longTextWithLongWords() : longText();

    Opening whole(false, mode, amount, spread, seed, width);
    Opening first(true, mode, amount, spread, seed, width);
    whole.session.showText(u"Long"_s, text);
    first.session.showText(u"Long"_s, text);
    QCOMPARE(first.session.isLayingOut(), startFirst);
    const PracticeEngine &all = whole.session.engine();
    const qsizetype lines = all.displayLines().size();
    const QStringList seen = shownRows(first.session, 0, first.rows);
    QCOMPARE(seen, shownRows(whole.session, 0, whole.rows));
    QCOMPARE(first.session.counterCaption(), whole.session.counterCaption());
    QCOMPARE(first.session.scrollLineCount(), lines);
    const QStringList &start = first.session.engine().displayLines();
    QCOMPARE(start, all.displayLines().first(start.size()));

    first.session.finishLayout();
    QVERIFY(!first.session.isLayingOut());
    QCOMPARE(shownRows(first.session, 0, first.rows), seen);
    QCOMPARE(first.session.engine().displayLines(), all.displayLines());
    QCOMPARE(first.session.engine().mask(), all.mask());
    QCOMPARE(first.session.counterCaption(), whole.session.counterCaption());
    QCOMPARE(shownRows(first.session, 0, int(lines)), shownRows(whole.session, 0, int(lines)));
    // The generator stands where one whole render leaves it.
    first.session.selectMode(mode);
    whole.session.selectMode(mode);
    QCOMPARE(first.session.engine().mask(), all.mask());
    QCOMPARE(shownRows(first.session, 0, int(lines)), shownRows(whole.session, 0, int(lines)));
}

void TestVisibleFirst::opening_thenResize_keepsTheOpenedWords_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("completions");
    // The opened text's rest is dropped; after Scramble's draws it is waited for.
    QTest::newRow("cover") << Mode::CoverText << 1;
    QTest::newRow("scramble inside") << Mode::ScrambleInside << 2;
}

void TestVisibleFirst::opening_thenResize_keepsTheOpenedWords()
{
    // A resize that comes before the opened text's rest, and the rest through the event loop.
    QFETCH(Mode, mode);
    QFETCH(int, completions);
    Opening whole(false, mode, 5, false, 11, 500);
    Opening first(true, mode, 5, false, 11, 500);
    QSignalSpy completed(&first.session, &PracticeSession::layoutCompleted);
    whole.session.showText(u"Long"_s, longText());
    first.session.showText(u"Long"_s, longText());
    QVERIFY(first.session.isLayingOut());
    const QString counter = whole.session.counterCaption();
    whole.width = first.width = 460;
    whole.session.refresh(PracticeEvent::WindowResized);
    first.session.refresh(PracticeEvent::WindowResized);
    QVERIFY(first.session.isLayingOut());
    QCOMPARE(first.session.counterCaption(), counter);
    QCOMPARE(shownRows(first.session, 0, first.rows), shownRows(whole.session, 0, whole.rows));
    QTRY_VERIFY(!first.session.isLayingOut());
    QCOMPARE(completed.count(), completions);
    QCOMPARE(first.session.counterCaption(), whole.session.counterCaption());
    QCOMPARE(first.session.engine().mask(), whole.session.engine().mask());
    const int lines = int(whole.session.engine().displayLines().size());
    QCOMPARE(shownRows(first.session, 0, lines), shownRows(whole.session, 0, lines));
    first.session.selectMode(mode);
    whole.session.selectMode(mode);
    QCOMPARE(shownRows(first.session, 0, lines), shownRows(whole.session, 0, lines));
}

void TestVisibleFirst::openingWhileRenderingIsHeld_laysOutTheStartAndDrawsNothing()
{
    // The start's first text without stored settings: shown as laid out, the rest laid out
    // after the paint without a render, and the generator left for the first render.
    Opening whole(false, Mode::CoverText, 5, false, 7, 500);
    Opening first(true, Mode::CoverText, 5, false, 7, 500);
    for (Opening *opening : {&whole, &first}) {
        opening->session.engine().state().setRenderSuspended(true);
        opening->session.showText(u"Long"_s, longText());
    }
    QSignalSpy rendered(&first.session, &PracticeSession::rendered);
    QVERIFY(first.session.isLayingOut());
    const QStringList &all = whole.session.engine().displayLines();
    const QStringList start = first.session.engine().displayLines();
    QVERIFY(start.size() > first.rows && start.size() < all.size());
    QCOMPARE(start, all.first(start.size()));
    QVERIFY(first.session.showsPlainLines());
    QCOMPARE(first.session.counterCaption(), whole.session.counterCaption());

    QTRY_VERIFY_WITH_TIMEOUT(!first.session.isLayingOut(), BackgroundWait::boundMs);
    QCOMPARE(rendered.count(), 0);
    QCOMPARE(first.session.engine().displayLines(), all);
    QCOMPARE(first.session.engine().mask(), whole.session.engine().mask());
    QVERIFY(first.session.showsPlainLines());
    const qsizetype lines = all.size();
    for (Opening *opening : {&whole, &first}) {
        opening->session.engine().state().setRenderSuspended(false);
        opening->session.selectMode(Mode::ScrambleWords);
    }
    QCOMPARE(first.session.engine().mask(), whole.session.engine().mask());
    QCOMPARE(shownRows(first.session, 0, int(lines)), shownRows(whole.session, 0, int(lines)));
}

void TestVisibleFirst::preparedLayout_isTakenForItsFontAndWidthOnly_data()
{
    QTest::addColumn<int>("widthChange");
    QTest::addColumn<bool>("bold");
    QTest::newRow("as prepared") << 0 << false;
    QTest::newRow("wider since") << 40 << false;
    QTest::newRow("bold since") << 0 << true;
}

void TestVisibleFirst::preparedLayout_isTakenForItsFontAndWidthOnly()
{
    QFETCH(int, widthChange);
    QFETCH(bool, bold);
    Opening whole(false, Mode::Blanks, 5, false, 3, 500);
    Opening first(true, Mode::Blanks, 5, false, 3, 500);
    first.session.prepareText(longText());
    for (Opening *opening : {&whole, &first}) {
        opening->width += widthChange;
        if (bold)
            opening->session.setBold(true);
        opening->session.showText(u"Long"_s, longText());
    }
    // A layout prepared for other lines is dropped: the start is laid out first as ever.
    const bool asPrepared = widthChange == 0 && !bold;
    QCOMPARE(first.session.isLayingOut(), !asPrepared);
    first.session.finishLayout();
    QCOMPARE(shownWhole(first.session), shownWhole(whole.session));
}

void TestVisibleFirst::preparedText_isDecodedOnItsOwnThread_data()
{
    QTest::addColumn<bool>("wholeLayout");
    QTest::addColumn<bool>("fails");
    QTest::newRow("decoded and laid out") << true << false;
    QTest::newRow("decoded only") << false << false;
    QTest::newRow("decoding fails") << true << true;
}

void TestVisibleFirst::preparedText_isDecodedOnItsOwnThread()
{
    QFETCH(bool, wholeLayout);
    QFETCH(bool, fails);
    Opening whole(false, Mode::ScrambleInside, 5, false, 3, 500);
    Opening first(true, Mode::ScrambleInside, 5, false, 3, 500);
    QThread *decodedOn = nullptr;
    first.session.prepareText(
        [&decodedOn, fails] {
            decodedOn = QThread::currentThread();
            if (fails)
                throw std::bad_alloc();
            return longText();
        },
        wholeLayout);
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, first.session.preparedText());
        // Dropped: the text is decoded again where it is shown.
        QVERIFY(!first.session.preparedText());
    } else {
        QCOMPARE(first.session.preparedText(), std::optional<QString>(longText()));
    }
    QVERIFY(decodedOn && decodedOn != QThread::currentThread());
    for (Opening *opening : {&whole, &first})
        opening->session.showText(u"Long"_s, longText());
    // Laid out whole, it is shown whole at once; otherwise its start is laid out first.
    QCOMPARE(first.session.isLayingOut(), !wholeLayout || fails);
    QVERIFY(!first.session.preparedText());
    first.session.finishLayout();
    QCOMPARE(shownWhole(first.session), shownWhole(whole.session));
}

void TestVisibleFirst::preparedDraw_isTheRestoredRendersOwn_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("newGenerator");
    QTest::newRow("cover text") << Mode::CoverText << 5 << false << false;
    QTest::newRow("scramble inside, spread evenly") << Mode::ScrambleInside << 10 << true << false;
    QTest::newRow("show all") << Mode::ShowAll << 3 << false << false;
    // Its range comes from the lines: nothing is drawn ahead.
    QTest::newRow("beginnings") << Mode::Beginnings << 2 << false << false;
    // Another generator since: the render draws from it.
    QTest::newRow("a new generator between") << Mode::Blanks << 5 << false << true;
}

// A restored start: the mode and the amount from the settings, the text shown while rendering
// is held, then rendered whole. Drawn ahead or not, the same seed hides the same words and
// leaves the generator in the same place.
void TestVisibleFirst::preparedDraw_isTheRestoredRendersOwn()
{
    QFETCH(Mode, mode);
    QFETCH(int, amount);
    QFETCH(bool, spread);
    QFETCH(bool, newGenerator);
    PracticeSession plain;
    PracticeSession prepared;
    for (PracticeSession *session : {&plain, &prepared}) {
        session->setTextWidthSource([] { return 500; });
        session->setRandomSource(std::make_unique<SeededRandomSource>(5));
        PracticeState &state = session->engine().state();
        state.setModeIndex(Modes::indexOf(mode));
        state.setSpreadEvenly(spread);
        state.setRenderSuspended(true);
        session->markReady();
    }
    prepared.prepareText([] { return longText(); }, true, amount);
    for (PracticeSession *session : {&plain, &prepared}) {
        session->showText(u"Long"_s, longText());
        if (newGenerator)
            session->setRandomSource(std::make_unique<SeededRandomSource>(9));
        session->resumeRendering(amount);
    }
    const qsizetype lines = plain.engine().displayLines().size();
    QCOMPARE(prepared.engine().displayLines(), plain.engine().displayLines());
    QCOMPARE(prepared.engine().mask(), plain.engine().mask());
    QCOMPARE(prepared.counterCaption(), plain.counterCaption());
    QCOMPARE(prepared.engine().state().activeMode(), mode);
    QCOMPARE(shownRows(prepared, 0, int(lines)), shownRows(plain, 0, int(lines)));
    for (PracticeSession *session : {&plain, &prepared})
        session->selectMode(Mode::ScrambleWords);
    QCOMPARE(prepared.engine().mask(), plain.engine().mask());
    QCOMPARE(shownRows(prepared, 0, int(lines)), shownRows(plain, 0, int(lines)));
}

QTEST_MAIN(TestVisibleFirst)
#include "tst_visible_first.moc"
