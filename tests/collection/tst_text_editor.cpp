/*
 * Exercises the editor panel as a real widget, with its scroll bar, text area and stored text
 * observed together. The tests set text through the editor, act on the bar or the area, and then
 * read the other side to see that it followed. Scroll bar state is polled where it may settle only
 * after events have run. The last two tests cover how typed and pasted line breaks end up in the
 * text.
 */
#include "collection/ui/text_editor.h"
#include "widgets/object_names.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

// The editor panel on its own: its text area's scroll bar and its line breaks.
class TstTextEditor : public QObject
{
    Q_OBJECT

private:
    // Numbers lines from 0 and adds no final break, so block n of the document reads "line n" and
    // the block count equals count.
    static QString lines(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(u"line "_s % QString::number(i));
        return list.join(u'\n');
    }

private slots:
    void scrollBar_showsOnlyForALongText_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("shown");
        QTest::newRow("three lines") << 3 << false;
        QTest::newRow("two hundred lines") << 200 << true;
    }
    void scrollBar_showsOnlyForALongText()
    {
        QFETCH(int, lineCount);
        QFETCH(bool, shown);
        TextEditor editor;
        editor.resize(706, 509);
        editor.show();
        editor.setText(lines(lineCount));
        auto *bar = editor.findChild<QScrollBar *>(SecondaryForm::Editor::scrollBar);
        QVERIFY(bar);
        QTRY_COMPARE(bar->isVisible(), shown);

        // Emptying the text hides it again.
        editor.setText(QString());
        QTRY_VERIFY(!bar->isVisible());
    }

    void scrollBar_andTextArea_followEachOther()
    {
        TextEditor editor;
        editor.resize(706, 509);
        editor.show();
        editor.setText(lines(300));
        auto *bar = editor.findChild<QScrollBar *>(SecondaryForm::Editor::scrollBar);
        QPlainTextEdit *area = editor.textArea();
        // Polls because the range depends on the text layout; 300 lines leave well over 100 to
        // scroll in this height.
        QTRY_VERIFY(bar->maximum() > 100);
        QCOMPARE(bar->maximum(), area->verticalScrollBar()->maximum());

        // A move of the bar scrolls the text by lines and leaves the focus in the text.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const int line = bar->value();
        QVERIFY(line > 0);
        QCOMPARE(area->verticalScrollBar()->value(), line);
        // The text scrolls in whole lines and these short lines do not wrap, so the bar's value
        // equals the number of the block at the top.
        QCOMPARE(area->cursorForPosition(QPoint(2, 2)).blockNumber(), line);
        // Without an active window no widget has the focus, which is accepted too.
        QVERIFY(area->hasFocus() || !QApplication::focusWidget());

        // The text scrolling itself (here: the caret sent to the end) moves the bar.
        area->moveCursor(QTextCursor::End);
        QTRY_VERIFY(area->verticalScrollBar()->value() > line);
        QCOMPARE(bar->value(), area->verticalScrollBar()->value());
    }

    void shiftEnter_makesAnOrdinaryLineBreak()
    {
        TextEditor editor;
        editor.show();
        editor.setText(u"ab"_s);
        QPlainTextEdit *area = editor.textArea();
        area->moveCursor(QTextCursor::Start);
        // Puts the caret between the two letters, so the break must split them.
        area->moveCursor(QTextCursor::Right);
        // Qt's text widgets normally insert the line separator U+2028 for Shift+Return rather than
        // start a new block.
        QTest::keyClick(area, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(editor.text(), u"a\nb"_s);
    }

    void pasteOverAll_replacesOrSelects()
    {
        TextEditor editor;
        editor.setText(u"old"_s);
        editor.pasteOverAll(u"new\r\ntext"_s);
        QCOMPARE(editor.text(), u"new\ntext"_s);
        QVERIFY(!editor.textArea()->textCursor().hasSelection());
        // An empty paste leaves the text alone and selects all of it: "new", the break and "text"
        // make 3 + 1 + 4 = 8 positions.
        editor.pasteOverAll(QString());
        QCOMPARE(editor.text(), u"new\ntext"_s);
        QCOMPARE(editor.textArea()->textCursor().selectionStart(), 0);
        QCOMPARE(editor.textArea()->textCursor().selectionEnd(), 8);
    }
};

QTEST_MAIN(TstTextEditor)
#include "tst_text_editor.moc"
