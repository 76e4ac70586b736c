#pragma once

#include "speech/script_text.h"

#include <QList>

#include <memory>
#include <optional>

// The choices of a line run.
struct RehearsalOptions
{
    // The top line of the view when the run starts: nothing above it is rehearsed or shown.
    int startLine = 0;
    // Last line first, each step one line (or chunk) earlier.
    bool backwards = false;
    // Lines hidden at once: 1, 2 or 4.
    int chunkSize = 1;
    // Only this role's lines are hidden (an index into the script's roles); -1 for all lines.
    int role = -1;
    // The lines before each gap are read aloud.
    bool readCueAloud = false;

    bool operator==(const RehearsalOptions &) const = default;
};

// One line run: the order of the gaps, the learner's reveal and marks, and what was missed.
// The caller shows the lines from the start line up to the gap (the gap itself in the mode's
// hidden form until it is revealed), reads the cue lines aloud when asked, and passes on the
// keys the run takes.
class RehearsalRun
{
public:
    enum class Phase { Gap, Revealed, Finished };
    enum class Key { Reveal, Known, Missed, End };
    static constexpr int chunkSizes[] = {1, 2, 4};
    // Read aloud before a gap at most: a long speech of others is cut to its end.
    static constexpr int maximumCueLines = 4;

    RehearsalRun() = default;
    // The speech lines of the script from the start line on (those of the role, when one is
    // chosen in a script); `only`, when not empty, keeps just those lines.
    RehearsalRun(std::shared_ptr<const ScriptText> script, const RehearsalOptions &options,
                 const QList<int> &only = {});

    // Space and Enter reveal, 1 marks known, 2 missed, Escape ends; other keys are not the
    // run's.
    static std::optional<Key> keyFor(int qtKey);

    // Nothing to rehearse: no lines, or only stage directions.
    bool isEmpty() const { return m_steps.isEmpty(); }
    const RehearsalOptions &options() const { return m_options; }
    Phase phase() const { return m_phase; }
    int stepIndex() const { return m_step; }
    int stepCount() const { return int(m_steps.size()); }
    // The lines hidden in this step, in text order; empty once finished.
    QList<int> gap() const;
    // The lines to show: from the start line to the end of the gap.
    int firstShownLine() const { return m_options.startLine; }
    int lastShownLine() const;
    // The lines read aloud before the gap when the option is on: the speech lines since the
    // previous gap (going forwards), else the one line before the gap.
    QList<int> cueLines() const;

    // Moves the run on; false when the key does nothing in this phase.
    bool press(Key key);

    // Marked lines in text order.
    QList<int> knownLines() const;
    QList<int> missedLines() const;
    // A new run with the same options over just the missed lines.
    RehearsalRun overMissed() const;

private:
    void mark(bool known);

    std::shared_ptr<const ScriptText> m_script;
    RehearsalOptions m_options;
    QList<QList<int>> m_steps;
    int m_step = 0;
    Phase m_phase = Phase::Finished;
    QList<int> m_known;
    QList<int> m_missed;
};
