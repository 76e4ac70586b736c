/*
 * Derives the per-mode flags from the active mode, and keeps the amount between its minimum and a
 * maximum that can change.
 */
#include "practice/practice_state.h"

#include <algorithm>

void PracticeState::selectMode(Mode mode)
{
    m_activeMode = mode;
    m_modeIndex = Modes::indexOf(mode);
}

void PracticeState::setModeIndex(int index)
{
    // Turning the number into a mode and back leaves an index that indexOf itself yields.
    m_modeIndex = Modes::indexOf(Modes::fromIndex(index));
}

bool PracticeState::firstLetterFlag() const
{
    return m_activeMode == Mode::FirstLetter || m_activeMode == Mode::FirstLetterBlanks ||
           m_activeMode == Mode::Blanks;
}

bool PracticeState::blanksFlag() const
{
    return m_activeMode == Mode::FirstLetterBlanks || m_activeMode == Mode::Blanks;
}

bool PracticeState::scrambleFlag() const
{
    return m_activeMode == Mode::ScrambleWords || m_activeMode == Mode::ScrambleInside;
}

bool PracticeState::dashFirstFlag() const
{
    return m_activeMode == Mode::Blanks || m_activeMode == Mode::Beginnings;
}

bool PracticeState::setAmount(int amount)
{
    const int clamped = std::clamp(amount, amountMinimum(), m_amountMaximum);
    if (clamped == m_amount)
        return false;
    m_amount = clamped;
    return true;
}

bool PracticeState::setAmountMaximum(int maximum)
{
    // std::clamp needs a maximum no lower than the minimum.
    m_amountMaximum = std::max(maximum, amountMinimum());
    // Clamps again: at amount 8, a new maximum of 5 gives 5 and true.
    return setAmount(m_amount);
}
