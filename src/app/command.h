#pragma once

#include <QObject>

namespace Commands {
Q_NAMESPACE

// Everything the user can ask of the main window, by key, toolbar picture or label. The keys
// are mapped by the command table; the main window carries each command out.
enum class Command {
    None,
    // The window and its chrome.
    Close,
    HideHelp,
    ToggleFullScreen,
    ToggleBottomBar,
    // The panels laid over the practice panel.
    OpenCollection,
    AddText,
    EditText,
    ShowHelp,
    OpenOptions,
    ExportView,
    // The exercise.
    SelectShowAll,
    SelectFirstLetter,
    SelectFirstLetterBlanks,
    SelectBlanks,
    SelectCoverText,
    SelectBeginnings,
    SelectScrambleWords,
    SelectScrambleInside,
    PreviousMode,
    NextMode,
    ToggleSpread,
    IncreaseAmount,
    DecreaseAmount,
    StartQuickReveal,
    EndQuickReveal,
    // The display options that have keys.
    ToggleLineNumbers,
    ToggleRevealWholeLine,
    ToggleRevealOnClick,
    EnlargeFont,
    ReduceFont,
    ResetFont,
    // Reciting, files, listening and progress.
    Recite,
    ReciteAloud,
    OpenFiles,
    PrintWorksheet,
    Listen,
    Rehearse,
    DueTexts,
    WeakWordsFirst,
    ProgressPanel,
};
Q_ENUM_NS(Command)

} // namespace Commands

using Commands::Command;
