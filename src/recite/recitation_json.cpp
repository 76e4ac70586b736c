/*
 * Turns a checked recitation into one JSON object. The result holds word indices and outcomes but
 * not the text's own spelling, so each word is looked up in `text`, which must be the list of
 * words the result was checked against. Outcomes and strictness are written under their
 * ReciteTerms names.
 */
#include "recite/recitation_json.h"

#include "recite/recitation_result.h"
#include "recite/text_words.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace RecitationJson {

QJsonObject toJson(const RecitationResult &result, const TextWords &text)
{
    QJsonArray words;
    for (const RecitedWord &word : result.words) {
        QJsonObject entry{{u"word"_s, text.at(word.index).core},
                          {u"line"_s, word.line + 1},
                          {u"outcome"_s, ReciteTerms::name(word.outcome)}};
        // A right word can hold a recited form that differs by a forgiven slip; it is not written
        // out, so "typed" marks wrong words only.
        if (word.outcome == WordOutcome::Wrong)
            entry.insert(u"typed"_s, word.recited);
        words.append(entry);
    }
    QJsonArray added;
    // "after" stays an index counted from 0, with -1 before the first word; unlike the line
    // numbers it is not shifted by one.
    for (const AddedWord &word : result.added)
        added.append(QJsonObject{{u"typed"_s, word.recited}, {u"after"_s, word.after}});
    QJsonArray lines;
    for (const LineScore &line : result.lines) {
        lines.append(QJsonObject{
            {u"line"_s, line.line + 1}, {u"score"_s, line.score()}, {u"missed"_s, line.missed()}});
    }
    // Unchecked words get no total of their own here, though they are listed in "words".
    return QJsonObject{{u"score"_s, result.score()},
                       {u"strictness"_s, ReciteTerms::name(result.strictness)},
                       {u"right"_s, result.count(WordOutcome::Right)},
                       {u"wrong"_s, result.count(WordOutcome::Wrong)},
                       {u"missing"_s, result.count(WordOutcome::Missing)},
                       {u"words"_s, words},
                       {u"added"_s, added},
                       {u"lines"_s, lines}};
}

} // namespace RecitationJson
