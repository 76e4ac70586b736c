/*
 * Drives a click gesture without a list widget and checks through signal spies when a load falls
 * due and when an edit is requested instead. A press leaves a load pending that later arrives as
 * loadDue; a double click drops that load and requests the edit at once. The real delay runs here,
 * so the waits must spin the event loop. The remaining cases compare static title functions with
 * fixed results.
 */
#include "collection/list_click_gesture.h"
#include "collection/title_rules.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The logic behind the browser and the editor: which gestures load or edit, and the title rules.
class TstListClickGesture : public QObject
{
    Q_OBJECT

private slots:
    void press_loadsOnlyForAPlainClickOnAnItem_data()
    {
        QTest::addColumn<bool>("onItem");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("loads");
        QTest::newRow("plain click") << true << Qt::KeyboardModifiers() << true;
        QTest::newRow("ctrl click") << true << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("shift click") << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        // Alt leaves the click a loading one, unlike Ctrl and Shift.
        QTest::newRow("alt click") << true << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        QTest::newRow("below the items") << false << Qt::KeyboardModifiers() << false;
    }
    void press_loadsOnlyForAPlainClickOnAnItem()
    {
        QFETCH(bool, onItem);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, loads);
        ListClickGesture gesture;
        QSignalSpy loadDue(&gesture, &ListClickGesture::loadDue);
        gesture.press(onItem, modifiers);
        // The press sets the pending state synchronously, so it can be read before any event is
        // processed.
        QCOMPARE(gesture.isLoadPending(), loads);
        if (loads)
            QTRY_COMPARE(loadDue.size(), 1);
        // For a row that loads, this runs after loadDue has arrived and shows that firing ends the
        // pending state.
        QVERIFY(!gesture.isLoadPending());
    }

    void doubleClick_withinTheDelay_editsInsteadOfLoading()
    {
        ListClickGesture gesture;
        QSignalSpy loadDue(&gesture, &ListClickGesture::loadDue);
        QSignalSpy edit(&gesture, &ListClickGesture::editRequested);
        gesture.press(true, {});
        gesture.doubleClick();
        QCOMPARE(edit.size(), 1);
        QVERIFY(!gesture.isLoadPending());
        // Waits past the delay, because a load that was still running would not show in an
        // immediate count.
        QTest::qWait(2 * ListClickGesture::loadDelayMs);
        QCOMPARE(loadDue.size(), 0);
    }

    void requestLoad_loadsOnceAfterTheDelay()
    {
        ListClickGesture gesture;
        QSignalSpy loadDue(&gesture, &ListClickGesture::loadDue);
        gesture.requestLoad();
        // A second request while the first is pending must not add a second load.
        gesture.requestLoad();
        QCOMPARE(loadDue.size(), 0);
        QTRY_COMPARE(loadDue.size(), 1);
        QTest::qWait(2 * ListClickGesture::loadDelayMs);
        QCOMPARE(loadDue.size(), 1);
    }

    void storedTitle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString() << u"Untitled"_s;
        QTest::newRow("three blanks") << u"   "_s << u"Untitled"_s;
        QTest::newRow("control characters") << u"\t\r\n\x01 "_s << u"Untitled"_s;
        QTest::newRow("blanks around a word kept") << u" Ode "_s << u" Ode "_s;
        // U+00A0 lies outside the characters that count as blank, so such a title is stored as
        // typed.
        QTest::newRow("no-break space is not blank") << u"\u00a0"_s << u"\u00a0"_s;
    }
    void storedTitle()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(TitleRules::storedTitle(typed), stored);
    }

    void inputLimit_neverCutsAStoredTitle()
    {
        // 5 characters give 25 and 40 characters give 40: a title longer than 25 raises the limit
        // to its own length.
        QCOMPARE(TitleRules::inputLimitFor(u"short"_s), 25);
        QCOMPARE(TitleRules::inputLimitFor(QString(40, u'x')), 40);
    }
};

QTEST_MAIN(TstListClickGesture)
#include "tst_list_click_gesture.moc"
