/*
 * Turns key presses and releases into commands and decides which of them the open panels let
 * through. A press is looked up among the keypad keys if it carries the keypad modifier, then in
 * the general key switch, and the command found must pass isAvailable(). A release has its own,
 * narrower panel check. One constant table ties modes to their select commands and is searched in
 * both directions. No state is kept, so an answer depends on the arguments alone.
 */
#include "app/command_table.h"

#include <array>
#include <utility>

namespace CommandTable {

namespace {

// A new mode needs a row here. With a row too few the array still compiles: it is filled up with a
// zero pair whose command is None, and selectCommandFor() finds nothing for the mode left out.
constexpr std::array<std::pair<Mode, Command>, Modes::count> modeCommands{{
    {Mode::ShowAll, Command::SelectShowAll},
    {Mode::FirstLetter, Command::SelectFirstLetter},
    {Mode::FirstLetterBlanks, Command::SelectFirstLetterBlanks},
    {Mode::Blanks, Command::SelectBlanks},
    {Mode::CoverText, Command::SelectCoverText},
    {Mode::Beginnings, Command::SelectBeginnings},
    {Mode::ScrambleWords, Command::SelectScrambleWords},
    {Mode::ScrambleInside, Command::SelectScrambleInside},
}};

// Escape and F11 still act while a panel takes the typing keys.
bool actsOverPanels(Command command)
{
    return command == Command::HideHelp || command == Command::ToggleFullScreen;
}

// None sends the caller on to keyCommand(), so keypad keys such as Enter keep their general
// meaning.
Command keypadCommand(int key)
{
    switch (key) {
    case Qt::Key_Plus:
        return Command::EnlargeFont;
    case Qt::Key_Minus:
        return Command::ReduceFont;
    case Qt::Key_Asterisk:
        return Command::ResetFont;
    default:
        return Command::None;
    }
}

// The active mode matters to S and F alone, which choose the next mode from it.
Command keyCommand(int key, Mode active)
{
    switch (key) {
    case Qt::Key_Escape:
        return Command::HideHelp;
    case Qt::Key_F11:
        return Command::ToggleFullScreen;
    case Qt::Key_M:
        return Command::OpenCollection;
    case Qt::Key_C:
        return Command::SelectCoverText;
    case Qt::Key_A:
        return Command::SelectShowAll;
    case Qt::Key_B:
        return Command::SelectBeginnings;
    case Qt::Key_L:
        return Command::SelectBlanks;
    case Qt::Key_E:
        return Command::ToggleSpread;
    case Qt::Key_N:
        return Command::ToggleLineNumbers;
    case Qt::Key_W:
        return Command::ToggleRevealWholeLine;
    case Qt::Key_H:
        return Command::ToggleRevealOnClick;
    case Qt::Key_S:
        return selectCommandFor(Modes::forSKey(active));
    case Qt::Key_F:
        return selectCommandFor(Modes::forFKey(active));
    case Qt::Key_Right:
        return Command::IncreaseAmount;
    case Qt::Key_Left:
        return Command::DecreaseAmount;
    case Qt::Key_Up:
        return Command::PreviousMode;
    case Qt::Key_Down:
        return Command::NextMode;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Command::ToggleBottomBar;
    case Qt::Key_Space:
        return Command::StartQuickReveal;
    case Qt::Key_T:
        return Command::Recite;
    case Qt::Key_U:
        return Command::ReciteAloud;
    case Qt::Key_O:
        return Command::OpenFiles;
    case Qt::Key_P:
        return Command::PrintWorksheet;
    case Qt::Key_V:
        return Command::Listen;
    case Qt::Key_R:
        return Command::Rehearse;
    case Qt::Key_D:
        return Command::DueTexts;
    case Qt::Key_K:
        return Command::WeakWordsFirst;
    case Qt::Key_G:
        return Command::ProgressPanel;
    default:
        return Command::None;
    }
}

} // namespace

// Keypad + gives EnlargeFont at the first lookup. The main keyboard's + skips that lookup, has no
// case in keyCommand(), and ends as None.
Command forKeyPress(int key, Qt::KeyboardModifiers modifiers, Mode active, OpenPanels open)
{
    // The + and - of the main keyboard are not bound; only the keypad changes the font size.
    Command command = Command::None;
    if (modifiers.testFlag(Qt::KeypadModifier))
        command = keypadCommand(key);
    if (command == Command::None)
        command = keyCommand(key, active);
    return isAvailable(command, open) ? command : Command::None;
}

// Unlike its press, the release of Space also counts while the collection covers the view, so a
// reveal begun before that panel opened still ends.
Command forKeyRelease(int key, OpenPanels open)
{
    // Only the editor keeps Space to itself; a quick reveal that is not running ignores its
    // end.
    if (key != Qt::Key_Space || open.testAnyFlags(Panel::Editor | Panel::Recite))
        return Command::None;
    return Command::EndQuickReveal;
}

// Recite is tested first because it refuses even Escape and F11, which the second test lets
// through. Help and Options block nothing.
bool isAvailable(Command command, OpenPanels open)
{
    if (command == Command::None || open.testFlag(Panel::Recite))
        return false;
    if (open.testAnyFlags(Panel::Editor | Panel::Collection | Panel::FullPanel))
        return actsOverPanels(command);
    return true;
}

Command selectCommandFor(Mode mode)
{
    for (const auto &[m, command] : modeCommands) {
        if (m == mode)
            return command;
    }
    return Command::None;
}

std::optional<Mode> modeSelectedBy(Command command)
{
    for (const auto &[mode, c] : modeCommands) {
        if (c == command)
            return mode;
    }
    return std::nullopt;
}

} // namespace CommandTable
