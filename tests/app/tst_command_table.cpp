/*
 * Checks the table that turns key events into commands. Key presses are looked up with the
 * modifiers, the active mode and the set of open panels, key releases with the key and the panels
 * alone. The long list of rows fixes which command each case must give, and the press test then
 * asks whether that command is also available with the same panels open. A last test walks through
 * the modes and checks that the step from a mode to its select command can be reversed.
 */
#include "app/command_table.h"

#include <QTest>

using CommandTable::OpenPanels;
using CommandTable::Panel;

// Every row of the keyboard table, the keys that obey the panels and those that do not.
class TestCommandTable final : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs the private slots as tests. A slot whose name ends in _data is not a test itself:
    // it is called first and fills the rows for the slot of the same name without the ending.
    void keyPress_givesCommand_data();
    void keyPress_givesCommand();
    void keyRelease_givesCommand_data();
    void keyRelease_givesCommand();
    void everyMode_hasOneSelectCommand();
};

void TestCommandTable::keyPress_givesCommand_data()
{
    // The values of a row must be streamed in this column order and with exactly these types, or
    // QTest stops with an assertion. That is why the rows cast the key with int() and wrap a
    // single modifier or panel in its flags type.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Mode>("active");
    QTest::addColumn<OpenPanels>("open");
    QTest::addColumn<Command>("expected");

    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // A default-constructed set of flags is empty, so this means that no panel is open.
    const OpenPanels none;
    const Mode all = Mode::ShowAll;
    // clang-format off
    QTest::newRow("Escape") << int(Qt::Key_Escape) << plain << all << none << Command::HideHelp;
    QTest::newRow("F11") << int(Qt::Key_F11) << plain << all << none << Command::ToggleFullScreen;
    QTest::newRow("M") << int(Qt::Key_M) << plain << all << none << Command::OpenCollection;
    QTest::newRow("C") << int(Qt::Key_C) << plain << all << none << Command::SelectCoverText;
    // Control and Shift do not change what C does. In this table the modifier that makes a
    // difference is the keypad one, in the rows for plus, minus and asterisk.
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << all << none << Command::SelectCoverText;
    QTest::newRow("Shift+C") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ShiftModifier) << all << none << Command::SelectCoverText;
    // Starts from Blanks, so that the expected command selects a mode other than the active one.
    QTest::newRow("A") << int(Qt::Key_A) << plain << Mode::Blanks << none << Command::SelectShowAll;
    QTest::newRow("B") << int(Qt::Key_B) << plain << all << none << Command::SelectBeginnings;
    QTest::newRow("L") << int(Qt::Key_L) << plain << all << none << Command::SelectBlanks;
    QTest::newRow("E") << int(Qt::Key_E) << plain << all << none << Command::ToggleSpread;
    QTest::newRow("N") << int(Qt::Key_N) << plain << all << none << Command::ToggleLineNumbers;
    QTest::newRow("W") << int(Qt::Key_W) << plain << all << none << Command::ToggleRevealWholeLine;
    QTest::newRow("H") << int(Qt::Key_H) << plain << all << none << Command::ToggleRevealOnClick;
    // S depends on the active mode. Pressed three times from Show all, it gives Scramble words,
    // then Scramble inside, then Scramble words again.
    QTest::newRow("S in Show all") << int(Qt::Key_S) << plain << all << none << Command::SelectScrambleWords;
    QTest::newRow("S in Scramble words") << int(Qt::Key_S) << plain << Mode::ScrambleWords << none << Command::SelectScrambleInside;
    QTest::newRow("S in Scramble inside") << int(Qt::Key_S) << plain << Mode::ScrambleInside << none << Command::SelectScrambleWords;
    // F follows the same pattern as S: the first press enters First letter, and further presses
    // swap between it and First letter & blanks.
    QTest::newRow("F in Show all") << int(Qt::Key_F) << plain << all << none << Command::SelectFirstLetter;
    QTest::newRow("F in First letter") << int(Qt::Key_F) << plain << Mode::FirstLetter << none << Command::SelectFirstLetterBlanks;
    QTest::newRow("F in First letter & blanks") << int(Qt::Key_F) << plain << Mode::FirstLetterBlanks << none << Command::SelectFirstLetter;
    QTest::newRow("Right") << int(Qt::Key_Right) << plain << all << none << Command::IncreaseAmount;
    QTest::newRow("Left") << int(Qt::Key_Left) << plain << all << none << Command::DecreaseAmount;
    QTest::newRow("Up") << int(Qt::Key_Up) << plain << all << none << Command::PreviousMode;
    QTest::newRow("Down") << int(Qt::Key_Down) << plain << all << none << Command::NextMode;
    QTest::newRow("Return") << int(Qt::Key_Return) << plain << all << none << Command::ToggleBottomBar;
    // Qt has separate key codes for the main Return key and the keypad Enter key, so both need a
    // row to reach the same command.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << all << none << Command::ToggleBottomBar;
    QTest::newRow("Space") << int(Qt::Key_Space) << plain << all << none << Command::StartQuickReveal;
    // Plus, minus and asterisk have the same key code on the keypad and on the main keys, and only
    // KeypadModifier tells them apart. With it they change the font, without it they must give no
    // command.
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << all << none << Command::EnlargeFont;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << all << none << Command::ReduceFont;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << all << none << Command::ResetFont;
    QTest::newRow("main +") << int(Qt::Key_Plus) << plain << all << none << Command::None;
    QTest::newRow("main -") << int(Qt::Key_Minus) << plain << all << none << Command::None;
    QTest::newRow("main *") << int(Qt::Key_Asterisk) << plain << all << none << Command::None;
    QTest::newRow("unbound X") << int(Qt::Key_X) << plain << all << none << Command::None;
    QTest::newRow("T") << int(Qt::Key_T) << plain << all << none << Command::Recite;
    QTest::newRow("U") << int(Qt::Key_U) << plain << all << none << Command::ReciteAloud;
    QTest::newRow("O") << int(Qt::Key_O) << plain << all << none << Command::OpenFiles;
    QTest::newRow("P") << int(Qt::Key_P) << plain << all << none << Command::PrintWorksheet;
    QTest::newRow("V") << int(Qt::Key_V) << plain << all << none << Command::Listen;
    QTest::newRow("R") << int(Qt::Key_R) << plain << all << none << Command::Rehearse;
    QTest::newRow("D") << int(Qt::Key_D) << plain << all << none << Command::DueTexts;
    QTest::newRow("K") << int(Qt::Key_K) << plain << all << none << Command::WeakWordsFirst;
    QTest::newRow("G") << int(Qt::Key_G) << plain << all << none << Command::ProgressPanel;

    // The help and options panels leave every key its command.
    QTest::newRow("C, help open") << int(Qt::Key_C) << plain << all << OpenPanels(Panel::Help) << Command::SelectCoverText;
    QTest::newRow("Space, options open") << int(Qt::Key_Space) << plain << all << OpenPanels(Panel::Options) << Command::StartQuickReveal;
    // The editor, the collection panel and the other full panels take the typing keys.
    QTest::newRow("C, editor open") << int(Qt::Key_C) << plain << all << OpenPanels(Panel::Editor) << Command::None;
    QTest::newRow("Space, editor open") << int(Qt::Key_Space) << plain << all << OpenPanels(Panel::Editor) << Command::None;
    QTest::newRow("Right, collection open") << int(Qt::Key_Right) << plain << all << OpenPanels(Panel::Collection) << Command::None;
    QTest::newRow("Enter, collection open") << int(Qt::Key_Return) << plain << all << OpenPanels(Panel::Collection) << Command::None;
    QTest::newRow("keypad +, editor open") << int(Qt::Key_Plus) << keypad << all << OpenPanels(Panel::Editor) << Command::None;
    // One blocking panel is enough. Help alone leaves the keys their commands, but it does not
    // lift the block of a collection panel that is open with it.
    QTest::newRow("M, collection and help open") << int(Qt::Key_M) << plain << all << (Panel::Collection | Panel::Help) << Command::None;
    QTest::newRow("T, full panel open") << int(Qt::Key_T) << plain << all << OpenPanels(Panel::FullPanel) << Command::None;
    // Escape and F11 are exempt from the block: these rows expect their commands over the editor,
    // the collection and a full panel.
    QTest::newRow("Escape, editor open") << int(Qt::Key_Escape) << plain << all << OpenPanels(Panel::Editor) << Command::HideHelp;
    QTest::newRow("F11, collection open") << int(Qt::Key_F11) << plain << all << OpenPanels(Panel::Collection) << Command::ToggleFullScreen;
    QTest::newRow("Escape, full panel open") << int(Qt::Key_Escape) << plain << all << OpenPanels(Panel::FullPanel) << Command::HideHelp;
    // The recite panel takes every key.
    QTest::newRow("Escape, recite open") << int(Qt::Key_Escape) << plain << all << OpenPanels(Panel::Recite) << Command::None;
    QTest::newRow("F11, recite open") << int(Qt::Key_F11) << plain << all << OpenPanels(Panel::Recite) << Command::None;
    QTest::newRow("C, recite and help open") << int(Qt::Key_C) << plain << all << (Panel::Recite | Panel::Help) << Command::None;
    // clang-format on
}

void TestCommandTable::keyPress_givesCommand()
{
    // QFETCH finds a column by the name of the variable and needs the same type, so renaming one
    // here means renaming it in addColumn too.
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Mode, active);
    QFETCH(OpenPanels, open);
    QFETCH(Command, expected);
    // For C with the editor open the expected value is None and the row ends with this comparison.
    // For C with help open the command must also be available for that same set of panels.
    QCOMPARE(CommandTable::forKeyPress(key, modifiers, active, open), expected);
    // A picture that issues the command obeys the same rule as its key.
    if (expected != Command::None)
        QVERIFY(CommandTable::isAvailable(expected, open));
}

void TestCommandTable::keyRelease_givesCommand_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<OpenPanels>("open");
    QTest::addColumn<Command>("expected");

    // clang-format off
    QTest::newRow("Space") << int(Qt::Key_Space) << OpenPanels() << Command::EndQuickReveal;
    // The end of a quick reveal still gets through the collection panel, so a reveal that began
    // before the panel opened can be ended. The editor and the recite panel let no release of
    // Space through.
    QTest::newRow("Space, collection open") << int(Qt::Key_Space) << OpenPanels(Panel::Collection) << Command::EndQuickReveal;
    QTest::newRow("Space, editor open") << int(Qt::Key_Space) << OpenPanels(Panel::Editor) << Command::None;
    QTest::newRow("Space, recite open") << int(Qt::Key_Space) << OpenPanels(Panel::Recite) << Command::None;
    // C acts on the press, so its release must give nothing; otherwise one keystroke would count
    // twice.
    QTest::newRow("C") << int(Qt::Key_C) << OpenPanels() << Command::None;
    // clang-format on
}

void TestCommandTable::keyRelease_givesCommand()
{
    QFETCH(int, key);
    QFETCH(OpenPanels, open);
    QFETCH(Command, expected);
    QCOMPARE(CommandTable::forKeyRelease(key, open), expected);
}

void TestCommandTable::everyMode_hasOneSelectCommand()
{
    // Mode indices start at 1 and include Modes::count, so the usual loop from 0 would be off by
    // one at both ends.
    for (int index = 1; index <= Modes::count; ++index) {
        const Mode mode = Modes::fromIndex(index);
        const Command command = CommandTable::selectCommandFor(mode);
        QVERIFY(command != Command::None);
        // Leading back to the same mode also proves that no two modes share a command. If modes 2
        // and 3 gave the same one, modeSelectedBy could name only one of them and the other round
        // would fail.
        QCOMPARE(CommandTable::modeSelectedBy(command), std::optional<Mode>(mode));
    }
    // A command that selects no mode must give an empty optional, not some default mode.
    QCOMPARE(CommandTable::modeSelectedBy(Command::ToggleSpread), std::nullopt);
}

// No widget is created here, so an application object without a GUI is enough and the test needs
// no display.
QTEST_GUILESS_MAIN(TestCommandTable)
#include "tst_command_table.moc"
