#pragma once

#include "app/command.h"
#include "practice/mode.h"

#include <QFlags>
#include <Qt>

#include <optional>

// Which key becomes which command, given the active mode and the panels that are open. It is
// the keyboard table of the main window, kept free of widgets so that every row is tested.
namespace CommandTable {

// The panels whose being open changes what a key does.
enum class Panel {
    Help = 0x01,
    Options = 0x02,
    Collection = 0x04,
    Editor = 0x08,
    // The recite panel takes every key, Escape and F11 included.
    Recite = 0x10,
    // Any other panel that covers the practice panel and takes the typing keys as the
    // collection panel does (progress, files, listening).
    FullPanel = 0x20,
};
Q_DECLARE_FLAGS(OpenPanels, Panel)

// The command of a key press, or Command::None. Modifiers are ignored except that the font
// keys must come from the numeric keypad.
Command forKeyPress(int key, Qt::KeyboardModifiers modifiers, Mode active, OpenPanels open);
// The command of a key release: only Space has one, ending the quick reveal.
Command forKeyRelease(int key, OpenPanels open);
// Whether a command that has a key may be given with these panels open; the font-size
// pictures obey the same rule as their keys.
bool isAvailable(Command command, OpenPanels open);

// The command that selects the mode, and the mode a command selects.
Command selectCommandFor(Mode mode);
std::optional<Mode> modeSelectedBy(Command command);

} // namespace CommandTable

Q_DECLARE_OPERATORS_FOR_FLAGS(CommandTable::OpenPanels)
