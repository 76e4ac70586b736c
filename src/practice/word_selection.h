#pragma once

#include <QList>

class RandomSource;

// Which word-list entries an exercise hides for an effect amount: a random choice or the
// regular pattern of Spread evenly. Line-break markers take their turn like tokens.
class WordSelection
{
public:
    WordSelection() = delete;

    static QList<bool> selectHiddenWords(qsizetype count, int amount, bool spreadEvenly,
                                         bool beginnings, RandomSource &random);
    // As many entries as the random rule hides, the heaviest first; among equal weights the
    // random rule's own draws decide, so that equal weights give exactly its choice. An entry
    // without a weight weighs 0.
    static QList<bool> selectWeakWordsFirst(qsizetype count, int amount,
                                            const QList<double> &weights, RandomSource &random);
    // round(count x amount / 10), an exact half going to the even neighbour.
    static qsizetype randomHiddenCount(qsizetype count, int amount);
};
