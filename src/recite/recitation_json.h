#pragma once

#include <QJsonObject>

struct RecitationResult;
class TextWords;

// A checked recitation as a JSON object: the score, every word of the recited part with its
// outcome, the added words and the lines. Lines count from 1 as a reader counts them.
namespace RecitationJson {

QJsonObject toJson(const RecitationResult &result, const TextWords &text);

} // namespace RecitationJson
