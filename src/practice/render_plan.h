#pragma once

// What happens to the practice view after each kind of event: whether the text is laid out
// anew, and whether the render chooses new hidden words or keeps the mask by position.
enum class PracticeEvent {
    ModeSelected, // mouse, letter key, Up or Down; also the active mode again
    SpreadEvenlySwitched,
    WeakWordsFirstSwitched,
    AmountChanged, // mouse, Left or Right, or a clamp into a new range
    TextChosen,
    FontSizeChanged,
    WindowResized, // also maximised or restored
    LineNumbersSwitched,
    DisplayOptionSwitched, // bold, italic, reveal on click, reveal whole line
};

struct RenderPlan
{
    bool rebuildDisplayLines = false;
    bool render = true;
    bool newHiddenWords = false;
};

constexpr RenderPlan renderPlanFor(PracticeEvent event)
{
    switch (event) {
    case PracticeEvent::ModeSelected:
    case PracticeEvent::SpreadEvenlySwitched:
    case PracticeEvent::WeakWordsFirstSwitched:
    case PracticeEvent::AmountChanged:
        return {false, true, true};
    case PracticeEvent::TextChosen:
        return {true, true, true};
    case PracticeEvent::FontSizeChanged:
    case PracticeEvent::WindowResized:
    case PracticeEvent::LineNumbersSwitched:
        return {true, true, false};
    case PracticeEvent::DisplayOptionSwitched:
        return {false, true, false};
    }
    return {};
}
