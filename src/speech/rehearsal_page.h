#pragma once

#include "speech/script_text.h"

#include <QList>
#include <QStringList>

class PracticeState;
class RandomSource;
class RehearsalRun;

// What the view shows in one step of a line run: the lines from the start line (or, deep into a
// long text, the last screens of them) up to the end of the gap, the gap's spoken words in the
// active mode's hidden form until it is revealed. Names and stage directions stay as they are.
struct RehearsalPage
{
    // Lines of context kept above the gap: a few screens, so that a step costs the same at the
    // end of a long text as at its start.
    static constexpr int contextLines = 80;

    QStringList lines;
    // The text line that lines.first() is.
    int firstLine = 0;
    // Indices into lines of the gap.
    QList<int> gap;

    static RehearsalPage build(const QStringList &textLines, const ScriptText &script,
                               const RehearsalRun &run, const PracticeState &state,
                               RandomSource &random);
    // A line's spoken parts in the hidden form of the state's mode (Show all covers them).
    static QString hidden(const QString &line, const QList<ScriptText::Range> &parts,
                          const PracticeState &state, RandomSource &random);
};
