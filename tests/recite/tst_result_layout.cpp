/*
 * Checks how a text, its words and a recitation result are turned into display rows. Each data row
 * gives a text and what was recited; rows() runs the real checker on them, lays the result out,
 * and compares it with the expected rows after describe() has flattened them to strings. Measures
 * of fixed pitch make the wrapping independent of installed fonts.
 */
#include "fixed_pitch_measure.h"
#include "recite/recitation_checker.h"
#include "recite/result_layout.h"
#include "recite/text_words.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Laying a result out for the result view.
class TstResultLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with rows() by the _data suffix and runs rows() once for each row added
    // here.
    void rows_data();
    void rows();
};

namespace {

// Each row as its pieces: plain text as it stands, others as kind:text.
QStringList describe(const QList<ResultRow> &rows)
{
    QStringList out;
    for (const ResultRow &row : rows) {
        // The text line number comes first, then | if the row begins that line or > if it
        // continues one. The expected strings below use the same notation.
        QString line = QString::number(row.textLine) + (row.startsLine ? u"|"_s : u">"_s);
        for (const ResultPiece &piece : row.pieces) {
            switch (piece.kind) {
            // Plain text and right words both go untagged, so this notation cannot tell them
            // apart.
            case ResultPiece::Kind::Plain:
            case ResultPiece::Kind::Right:
                line += piece.text;
                break;
            case ResultPiece::Kind::Outside:
                line += u"(o)"_s + piece.text;
                break;
            case ResultPiece::Kind::Wrong:
                line += u"(x)"_s + piece.text;
                break;
            case ResultPiece::Kind::Recited:
                // Only the recited word is trimmed, so blanks around it do not show up in a
                // comparison. The other kinds keep theirs.
                line += u"(r)"_s + piece.text.trimmed();
                break;
            case ResultPiece::Kind::Missing:
                line += u"(-)"_s + piece.text;
                break;
            case ResultPiece::Kind::Unchecked:
                line += u"(?)"_s + piece.text;
                break;
            case ResultPiece::Kind::Added:
                line += u"(+)"_s + piece.text;
                break;
            }
        }
        out.append(line);
    }
    return out;
}

} // namespace

void TstResultLayout::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("recited");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("rows");

    // "tide" was recited as "time", so both stand side by side; "slowly" is extra and "shore" was
    // never said. The empty text line keeps its own row, and the layout starts with a row for line
    // -1, before the text.
    QTest::newRow("outcomes and an added word")
        << u"  the tide — comes in,\r\n\r\nalong the shore"_s
        << u"the time comes slowly in along the"_s << 0 << 400
        << QStringList{u"-1>"_s, u"0|  the (x)tide(r)time — comes (+)slowly in,"_s, u"1|"_s,
                       u"2|along the (-)shore"_s};
    // The width holds nine characters of 8 each. "one two " takes 8, and "three " with "four"
    // would need 10, so "four" moves to a third row. Blanks stay at the end of the row they
    // follow.
    QTest::newRow("wrapped at the width, never inside a word")
        << u"one two three four"_s << u"one two three four"_s << 0 << 9 * 8
        << QStringList{u"-1>"_s, u"0|one two "_s, u"0>three "_s, u"0>four"_s};
    // firstLine counts from 0, so 1 leaves "one two" out of the check, its blank included as a
    // piece of its own. The extra "zero" goes to the first checked line, not to the line outside.
    QTest::newRow("outside the part, added before its first word")
        << u"one two\r\nthree four"_s << u"zero three four"_s << 1 << 400
        << QStringList{u"-1>"_s, u"0|(o)one(o) (o)two"_s, u"1|(+)zero three four"_s};
}

void TstResultLayout::rows()
{
    QFETCH(QString, text);
    QFETCH(QString, recited);
    QFETCH(int, firstLine);
    QFETCH(int, width);
    QFETCH(QStringList, rows);

    const TextWords words = TextWords::fromText(text);
    CheckOptions options;
    options.firstLine = firstLine;
    const RecitationResult result =
        RecitationChecker::check(words, TextWords::fromText(recited), options);
    const FixedPitchMeasure normal(8);
    const FixedPitchMeasure small(6);
    QCOMPARE(describe(ResultLayout::rows(text, words, result, normal, small, width)), rows);
}

// No fonts or windows are involved, so a plain core application is enough.
QTEST_GUILESS_MAIN(TstResultLayout)
#include "tst_result_layout.moc"
