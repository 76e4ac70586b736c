#pragma once

#include "practice/mode.h"

// What the user has chosen for the practice view: the active mode with the flags it implies,
// the mode index, Spread evenly and the effect amount with its range. The amount always stays
// inside the range, as a track bar would keep it.
class PracticeState
{
public:
    static constexpr int defaultAmountMaximum = 10;

    // Makes the mode active and sets the mode index to it.
    void selectMode(Mode mode);
    Mode activeMode() const { return m_activeMode; }

    // The mode index can be set apart from the active mode while saved settings are applied;
    // the mode cycle of Up and Down steps from it.
    int modeIndex() const { return m_modeIndex; }
    void setModeIndex(int index);

    bool showAllFlag() const { return m_activeMode == Mode::ShowAll; }
    bool firstLetterFlag() const;
    bool blanksFlag() const;
    bool coverFlag() const { return m_activeMode == Mode::CoverText; }
    bool beginningsFlag() const { return m_activeMode == Mode::Beginnings; }
    bool scrambleFlag() const;
    bool wholeWordScrambleFlag() const { return m_activeMode != Mode::ScrambleInside; }
    // Blanks and Beginnings dash the first character too.
    bool dashFirstFlag() const;

    bool spreadEvenly() const { return m_spreadEvenly; }
    void setSpreadEvenly(bool on) { m_spreadEvenly = on; }
    void toggleSpreadEvenly() { m_spreadEvenly = !m_spreadEvenly; }

    // The fourth selection rule: the words with the most recent misses and peeks are hidden
    // first, in the modes that take it.
    bool weakWordsFirst() const { return m_weakWordsFirst; }
    void setWeakWordsFirst(bool on) { m_weakWordsFirst = on; }

    int amount() const { return m_amount; }
    int amountMinimum() const { return 1; }
    int amountMaximum() const { return m_amountMaximum; }
    // Both return true when the amount really changed, which is when a track bar reports a
    // change and the caller renders with new hidden words.
    bool setAmount(int amount);
    bool setAmountMaximum(int maximum);

    bool renderSuspended() const { return m_renderSuspended; }
    void setRenderSuspended(bool suspended) { m_renderSuspended = suspended; }

private:
    Mode m_activeMode = Mode::ShowAll;
    int m_modeIndex = 1;
    bool m_spreadEvenly = false;
    bool m_weakWordsFirst = false;
    int m_amount = 1;
    int m_amountMaximum = defaultAmountMaximum;
    bool m_renderSuspended = false;
};
