#pragma once

#include "recite/recitation_result.h"
#include "recite/recite_terms.h"

#include <QList>

#include <limits>

class TextWords;

// What to check a recitation for.
struct CheckOptions
{
    Strictness strictness = Strictness::Gist;
    // The part recited, as the text's own lines from 0, both included.
    int firstLine = 0;
    int lastLine = std::numeric_limits<int>::max();
    // Text word indices left out of the check; they get the outcome Unchecked.
    QList<qsizetype> uncheckedWords;
};

// Aligns a recitation with its text: the shortest edit script between the two word sequences
// gives the words recalled right (where equally short ones differ, its gaps are moved to hold
// lines whole and joined where they can); each run of left-out text words and put-in recited
// words between two right ones is then paired by similarity into words recited wrongly, and what
// stays unpaired is missing or added.
class RecitationChecker final
{
public:
    RecitationChecker() = delete;

    // Also aligns two versions of one text: with the older one as the text, each of its
    // words that was kept or changed gets the index of its counterpart in `recitedIndex`.
    static RecitationResult check(const TextWords &text, const TextWords &recited,
                                  const CheckOptions &options = {});

    // A run of more left-out by put-in words than this is paired in a narrow window instead
    // of by its best pairing overall, which would cost their product in time and memory.
    static constexpr qsizetype maximumPairingCells = 1 << 16;
};
