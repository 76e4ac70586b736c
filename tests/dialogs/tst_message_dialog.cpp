/*
 * Tests the message dialog's answers, captions, placement and growth with long texts. Modal cases
 * go through runAndAnswer, which registers an action for the next modal dialog and then shows the
 * message, a call that returns the answer as a number. Actions are stored as functions in the test
 * data, so one test body covers keys, clicks and closing the window. The layout cases only prepare
 * the dialog, and some show it without a modal loop.
 */
#include "dialogs/dialog_message.h"
#include "dialogs/ui/message_dialog.h"
#include "widgets/flat_button.h"
#include "widgets/object_names.h"

#include "next_modal.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <source_location>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

class TestMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void answer_givesResult_data();
    void answer_givesResult();
    void captions_showOnlyGivenButtons_data();
    void captions_showOnlyGivenButtons();
    void closedAfterYes_stillGivesZero();
    void dialog_isCentredOnAnchor_data();
    void dialog_isCentredOnAnchor();
    void messages_keepTheirWording();
    void message_isShownWhole_data();
    void message_isShownWhole();
};

namespace {
using Action = std::function<void(MessageDialog &)>;

// Runs the dialog modally and answers it once it is up.
int runAndAnswer(MessageDialog &dialog, const DialogMessage &message, const Action &answer,
                 std::source_location where = std::source_location::current())
{
    // Must be set up before showMessage, which blocks until the dialog is answered. The captured
    // references stay valid because both parameters outlive that call.
    NextModal<MessageDialog> next(
        [&dialog, &answer](MessageDialog *) {
            QVERIFY(dialog.isVisible());
            answer(dialog);
        },
        where);
    return dialog.showMessage(message);
}

Action key(Qt::Key k)
{
    // The key goes to the dialog itself rather than to a button, so the dialog's own key handling
    // is tested.
    return [k](MessageDialog &d) { QTest::keyClick(&d, k); };
}

Action click(QLatin1StringView name)
{
    // The action runs later than this function, so it keeps its own string instead of a view into
    // someone else's characters.
    const QString objectName = name;
    return [objectName](MessageDialog &d) {
        QTest::mouseClick(d.findChild<FlatButton *>(objectName), Qt::LeftButton);
    };
}
} // namespace

// Qt Test stores column values as meta types, so both types are declared before the data functions
// use them.
Q_DECLARE_METATYPE(DialogMessage)
Q_DECLARE_METATYPE(Action)

void TestMessageDialog::answer_givesResult_data()
{
    QTest::addColumn<DialogMessage>("message");
    QTest::addColumn<Action>("answer");
    QTest::addColumn<int>("expected");

    const DialogMessage ok = DialogMessage::noTextsInList();
    const DialogMessage question = DialogMessage::deleteSelectedItems();
    // Typed as Action, not auto: the data stream deduces the column type from the value, and a
    // bare lambda would not match.
    const Action windowClose = [](MessageDialog &d) { d.close(); };

    // Even with a lone Ok button the answers differ: 1 means the button or its keys, 0 means the
    // dialog was dismissed.
    QTest::newRow("ok: Escape closes with 0") << ok << key(Qt::Key_Escape) << 0;
    QTest::newRow("ok: Space gives 1") << ok << key(Qt::Key_Space) << 1;
    QTest::newRow("ok: Return gives 1") << ok << key(Qt::Key_Return) << 1;
    QTest::newRow("ok: keypad Enter gives 1") << ok << key(Qt::Key_Enter) << 1;
    QTest::newRow("ok: click Ok gives 1") << ok << click(MessageForm::firstButton) << 1;
    QTest::newRow("ok: window close gives 0") << ok << windowClose << 0;
    QTest::newRow("question: Yes") << question << click(MessageForm::firstButton) << 1;
    QTest::newRow("question: Cancel") << question << click(MessageForm::secondButton) << 0;
    // Return and Space answer with the first button, so here they confirm the deletion.
    QTest::newRow("question: Enter confirms") << question << key(Qt::Key_Return) << 1;
    QTest::newRow("question: Space confirms") << question << key(Qt::Key_Space) << 1;
    QTest::newRow("question: Escape cancels") << question << key(Qt::Key_Escape) << 0;
    QTest::newRow("question: window close cancels") << question << windowClose << 0;
    // The wrong keys must leave the dialog open, which is checked while it runs. The closing
    // Escape is needed to end the modal loop, and it accounts for the expected 0.
    QTest::newRow("question: other keys do nothing") << question << Action([](MessageDialog &d) {
        QTest::keyClick(&d, Qt::Key_Y);
        QTest::keyClick(&d, Qt::Key_Tab);
        QVERIFY(d.isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);
    }) << 0;
}

void TestMessageDialog::answer_givesResult()
{
    QFETCH(DialogMessage, message);
    QFETCH(Action, answer);
    QFETCH(int, expected);

    MessageDialog dialog;
    QCOMPARE(runAndAnswer(dialog, message, answer), expected);
    // The dialog's stored result must agree with the value that showMessage returned.
    QCOMPARE(dialog.result(), expected);
    QVERIFY(!dialog.isVisible());
}

void TestMessageDialog::captions_showOnlyGivenButtons_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // An empty second caption stands for a dialog with one button.
    QTest::newRow("one caption") << u"Ok"_s << QString();
    QTest::newRow("two captions") << u"Yes"_s << u"Cancel"_s;
}

void TestMessageDialog::captions_showOnlyGivenButtons()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    MessageDialog dialog;
    dialog.prepare(u"Text"_s, first, second);
    dialog.show();
    auto *firstButton = dialog.findChild<FlatButton *>(MessageForm::firstButton);
    auto *secondButton = dialog.findChild<FlatButton *>(MessageForm::secondButton);
    QCOMPARE(dialog.findChild<QLabel *>(MessageForm::message)->text(), u"Text"_s);
    QVERIFY(firstButton->isVisible());
    QCOMPARE(firstButton->text(), first);
    // Same place in both rows: the first button does not move when the second is missing.
    QCOMPARE(firstButton->geometry(), QRect(62, 72, 60, 25));
    QCOMPARE(secondButton->isVisible(), !second.isEmpty());
    // Holds for the hidden button too, so no caption from elsewhere may remain on it.
    QCOMPARE(secondButton->text(), second);
}

void TestMessageDialog::closedAfterYes_stillGivesZero()
{
    MessageDialog dialog;
    QCOMPARE(
        runAndAnswer(dialog, DialogMessage::deleteSelectedItems(), click(MessageForm::firstButton)),
        1);
    // Uses the same dialog object again, so the 1 from the first run would show up here if
    // showMessage did not start from a fresh result.
    QCOMPARE(runAndAnswer(dialog, DialogMessage::deleteSelectedItems(),
                          [](MessageDialog &d) { d.close(); }),
             0);
}

void TestMessageDialog::dialog_isCentredOnAnchor_data()
{
    QTest::addColumn<QRect>("anchorGeometry");
    QTest::addColumn<QPoint>("expectedTopLeft");
    // left = anchor left + width div 2 - 198 div 2; top likewise with 104.
    QTest::newRow("800x600 at 100,50") << QRect(100, 50, 800, 600) << QPoint(401, 298);
    // Integer halves: 7 + 300 - 99 = 208 and 3 + 388 - 52 = 339, so the odd pixel of the anchor is
    // dropped.
    QTest::newRow("odd size 601x777 at 7,3") << QRect(7, 3, 601, 777) << QPoint(208, 339);
}

void TestMessageDialog::dialog_isCentredOnAnchor()
{
    QFETCH(QRect, anchorGeometry);
    QFETCH(QPoint, expectedTopLeft);

    // Without a frame the window's outer position and its geometry are the same, so the expected
    // numbers hold under different window managers.
    QWidget anchor(nullptr, Qt::FramelessWindowHint);
    anchor.setGeometry(anchorGeometry);
    anchor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anchor));

    MessageDialog dialog(&anchor);
    dialog.prepare(u"Text"_s, u"Ok"_s);
    // The dialog has not been shown, so prepare alone must already have placed it.
    QCOMPARE(dialog.pos(), expectedTopLeft);
    QCOMPARE(dialog.size(), QSize(198, 104));
}

void TestMessageDialog::messages_keepTheirWording()
{
    // A failed comparison returns from this lambda only, so the remaining messages are still
    // checked in the same run. Spelling and spacing are compared exactly.
    const auto check = [](const DialogMessage &m, const QString &text, const QString &first,
                          const QString &second) {
        QCOMPARE(m.text, text);
        QCOMPARE(m.firstCaption, first);
        QCOMPARE(m.secondCaption, second);
    };
    check(DialogMessage::accessibleFromMainScreenOnly(), u"Accesible from main screen only"_s,
          u"Ok"_s, QString());
    check(DialogMessage::noTextsInList(), u"There are no texts in the list."_s, u"Ok"_s, QString());
    check(DialogMessage::selectSomethingFirst(), u"Please select something first !"_s, u"Ok"_s,
          QString());
    check(DialogMessage::deleteSelectedItems(), u"Delete selected items?"_s, u"Yes"_s, u"Cancel"_s);
}

void TestMessageDialog::message_isShownWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // 0: more than the designed four
    // The short texts come from the message functions themselves, so a changed wording is measured
    // here too.
    QTest::newRow("accessible") << DialogMessage::accessibleFromMainScreenOnly().text << 1;
    QTest::newRow("no texts") << DialogMessage::noTextsInList().text << 1;
    QTest::newRow("select first") << DialogMessage::selectSomethingFirst().text << 1;
    QTest::newRow("delete") << DialogMessage::deleteSelectedItems().text << 1;
    QTest::newRow("failed export to a long path")
        << u"/home/someone/Documents/poems/practice/exports/2026/december/export.htm could not "
           "be saved: No such file or directory."_s
        << 0;
    QTest::newRow("damaged collection")
        << u"/home/someone/.local/share/versalo/texts.dat ends before its last entry is "
           "complete. The 3 texts that could be read are shown. Before the collection is next "
           "saved, the file is copied to /home/someone/.local/share/versalo/texts.dat.damaged, "
           "so nothing in it is lost."_s
        << 0;
}

void TestMessageDialog::message_isShownWhole()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    MessageDialog dialog;
    dialog.prepare(text, u"Ok"_s);
    const auto *label = dialog.findChild<QLabel *>(MessageForm::message);
    QVERIFY(label);
    const QRect room = label->contentsRect();
    // Measures the wrapped text with the label's own font, width and alignment. Text that does not
    // fit gives a rectangle reaching outside room, which the next check catches.
    const QRect needed = label->fontMetrics().boundingRect(
        room, Qt::TextWordWrap | int(label->alignment()), label->text());
    QVERIFY2(room.contains(needed), qPrintable(label->text()));
    // Only break opportunities are added, never a visible character.
    QCOMPARE(label->text().remove(QChar(0x200B)), text);
    // A long text may make the dialog taller but not wider.
    QCOMPARE(dialog.width(), 198);
    const auto *button = dialog.findChild<FlatButton *>(MessageForm::firstButton);
    if (lines > 0) {
        QCOMPARE(dialog.size(), QSize(198, 104));
        // The wrapped height must be exactly the expected number of font lines, which also catches
        // a short text that wraps by surprise.
        QCOMPARE(needed.height(), lines * label->fontMetrics().height());
        QCOMPARE(button->y(), 72);
    } else {
        QVERIFY(dialog.height() > 104);
        // The button moves down by as much as the dialog grew and keeps its distance of 104 - 72 =
        // 32 from the bottom edge; a height of 144 would put it at 112.
        QCOMPARE(button->y(), dialog.height() - 104 + 72);
        // The grown label must end before the button begins, or the text would run under it.
        QVERIFY(button->geometry().top() >= label->geometry().bottom());
    }
}

QTEST_MAIN(TestMessageDialog)
#include "tst_message_dialog.moc"
