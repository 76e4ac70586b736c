/*
 * Feeds short texts to ScriptText::analyse() and compares what it makes of them with compact
 * strings. The first table covers whether a text is a script at all, which names become roles, and
 * the kind and role of its lines. The second takes an analysed script and asks spokenText() for
 * the words to be said from one line. Roles are numbered by first appearance, so a role's number
 * is its index in roles().
 */
#include "speech/script_text.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One letter per line: b blank, s speech, n name, d direction; then the role of each line
// (0-9, or - for none).
QString kinds(const ScriptText &script)
{
    // For example, "nsb 00-" is a name line and a speech of role 0, then a blank line with no
    // role.
    QString out;
    for (const ScriptLine &line : script.lines()) {
        switch (line.kind) {
        case ScriptLineKind::Blank:
            out += u'b';
            break;
        case ScriptLineKind::Speech:
            out += u's';
            break;
        case ScriptLineKind::Name:
            out += u'n';
            break;
        case ScriptLineKind::Direction:
            out += u'd';
            break;
        }
    }
    out += u' ';
    // A single character per line holds for roles 0 to 9 only; a negative role means none.
    for (const ScriptLine &line : script.lines())
        out += line.role < 0 ? u'-' : QChar(u'0' + line.role);
    return out;
}

} // namespace

// Which texts are scripts, whose each line is and what of it is said.
class TestScriptText : public QObject
{
    Q_OBJECT

private slots:
    void analyse_data();
    void analyse();
    void spokenText_data();
    void spokenText();
};

void TestScriptText::analyse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QString>("kinds");

    // The second line names no one and so stays with the speaker above it, role 0.
    QTest::newRow("name-colon lines, verse running on")
        << u"HAMLET: To be, or not to be\nthat is the question.\nOPHELIA: Good my lord,\n"
           u"HAMLET: I humbly thank you."_s
        << QStringList{u"HAMLET"_s, u"OPHELIA"_s} << u"ssss 0010"_s;
    // The blank lines carry no role, and "ROMEO." with a dot is the same role 0 as "ROMEO".
    QTest::newRow("names alone above their speech, a blank between speeches")
        << u"ROMEO\nBut soft!\n\nJULIET\nAy me!\n\nROMEO.\nShe speaks."_s
        << QStringList{u"ROMEO"_s, u"JULIET"_s} << u"nsbnsbns 00-11-00"_s;
    QTest::newRow("names of two words, a dot and a digit")
        << u"LADY MACBETH: Out, damned spot!\nMRS. SMITH: Tea?\nLADY MACBETH: Out!\n"
           u"GUARD 2: Halt."_s
        << QStringList{u"LADY MACBETH"_s, u"MRS. SMITH"_s, u"GUARD 2"_s} << u"ssss 0102"_s;
    QTest::newRow("Cyrillic and Greek names")
        << u"ГАМЛЕТ: Быть или не быть.\nОФЕЛИЯ: Мой принц.\nГАМЛЕТ: Вот в чём вопрос.\n"
           u"ΟΙΔΙΠΟΥΣ: Ὦ τέκνα."_s
        << QStringList{u"ГАМЛЕТ"_s, u"ОФЕЛИЯ"_s, u"ΟΙΔΙΠΟΥΣ"_s} << u"ssss 0102"_s;
    // "PLAYER: (bows)" counts as a direction because nothing is left to say after the name, yet it
    // keeps role 1. The directions without a name have no role.
    QTest::newRow("stage directions on their own lines and after a name")
        << u"(A room in the castle.)\nHAMLET: Speak the speech.\n[Exit Polonius]\n"
           u"PLAYER: (bows)\nHAMLET: I pray you."_s
        << QStringList{u"HAMLET"_s, u"PLAYER"_s} << u"dsdds -0-10"_s;
    QTest::newRow("title and cast above the first name have no role")
        << u"THE SEAGULL\n\nAct One\nMASHA: I am in mourning.\nMEDVEDENKO: Why?\nMASHA: For my life."_s
        << QStringList{u"MASHA"_s, u"MEDVEDENKO"_s} << u"sbssss ---010"_s;
    // Lower case before the colon, or a colon with no blank after it, names no one.
    QTest::newRow("lower-case and mixed-case lines before a colon are no names")
        << u"Note: this is prose.\nTime: 10:30\nHamlet: not a cue\nRe:sent"_s << QStringList{}
        << u"ssss ----"_s;
    QTest::newRow("a letter's two headings are no script")
        << u"TO: the board\nFROM: the chair\nWe met today."_s << QStringList{} << u"sss ---"_s;
    // Directions and blank lines are still told apart in a text that isn't a script; only the
    // roles are missing.
    QTest::newRow("a poem with an upper-case title is no script")
        << u"THE RAVEN\nOnce upon a midnight dreary,\n(while I pondered)\n\nDEAR READER: hush"_s
        << QStringList{} << u"ssdbs -----"_s;
    // STOP looks like a name but has no speech below it, so it's taken as a further line of A,
    // role 0.
    QTest::newRow("a name alone with nothing below it is speech")
        << u"A: one\nB: two\nA: three\nSTOP"_s << QStringList{u"A"_s, u"B"_s} << u"ssss 0100"_s;
    // Splitting an empty string gives one empty part, hence one blank line rather than none.
    QTest::newRow("empty text") << QString() << QStringList{} << u"b -"_s;
}

void TestScriptText::analyse()
{
    QFETCH(QString, text);
    QFETCH(QStringList, roles);
    QFETCH(QString, kinds);
    const ScriptText script = ScriptText::analyse(text.split(u'\n'));
    // A text is a script exactly when roles are expected, so the table needs no column for it.
    QCOMPARE(script.isScript(), !roles.isEmpty());
    QCOMPARE(script.roles(), roles);
    // The fetched variable hides the helper of the same name, so the call has to be qualified.
    QCOMPARE(::kinds(script), kinds);
}

void TestScriptText::spokenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("spoken");
    const QString script = u"HAMLET: (aside) A little more than kin [he turns], and less\n"
                           u"OPHELIA: My lord (she curtsies\nHAMLET: Words."_s;
    // Only the brackets and what they hold are cut; the blank in front of "[he turns]" stays,
    // which leaves "kin , and".
    QTest::newRow("name and inline directions left out")
        << script << 0 << u"A little more than kin , and less"_s;
    QTest::newRow("an unclosed direction runs to the end") << script << 1 << u"My lord"_s;
    // Without roles, parentheses are part of the text; only the blanks at the ends go.
    QTest::newRow("no script: the whole line, parentheses and all")
        << u"  Gather (ye) rosebuds  \nwhile ye may"_s << 0 << u"Gather (ye) rosebuds"_s;
    QTest::newRow("a name line says nothing") << u"A\nsay\nB\nsay\nA\nsay"_s << 0 << QString();
}

void TestScriptText::spokenText()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, spoken);
    const QStringList lines = text.split(u'\n');
    const ScriptText script = ScriptText::analyse(lines);
    // The analysis and the line's text are passed separately, so both have to come from the same
    // split and the same index.
    QCOMPARE(script.spokenText(line, lines.at(line)), spoken);
}

QTEST_GUILESS_MAIN(TestScriptText)
#include "tst_script_text.moc"
