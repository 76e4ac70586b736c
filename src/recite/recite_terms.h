#pragma once

#include <QString>

#include <optional>

// The closed sets a recitation is described by, with the names they are written under in
// results and files.

enum class WordOutcome {
    Right,
    Wrong,
    Missing,
    // Left out of the check (a word a recogniser cannot hear): counts neither way.
    Unchecked,
};

// How closely a recited word must follow the text.
enum class Strictness {
    // Case, punctuation and apostrophe forms ignored; one slipped letter forgiven in long words.
    Gist,
    // Case and punctuation count.
    Exact,
};

enum class ReciteStyle {
    FreeTyping,
    FirstLetters,
    Aloud,
};

namespace ReciteTerms {

QString name(WordOutcome outcome);
QString name(Strictness strictness);
QString name(ReciteStyle style);
std::optional<WordOutcome> outcomeNamed(const QString &name);
std::optional<Strictness> strictnessNamed(const QString &name);
std::optional<ReciteStyle> styleNamed(const QString &name);

} // namespace ReciteTerms
