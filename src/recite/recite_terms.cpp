/*
 * Translates the recitation enums to their written names and back. Each enum has one table that
 * serves both directions, so a name that is written can also be read. The public functions only
 * pick the table; nameIn and valueIn search it from the front.
 */
#include "recite/recite_terms.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The entry count is part of the type: a count larger than the entries given would leave
// zero-filled pairs at the end of the table.
template<class E, std::size_t N> using NameTable = std::array<std::pair<E, QStringView>, N>;

constexpr NameTable<WordOutcome, 4> outcomeNames{{{WordOutcome::Right, u"right"},
                                                  {WordOutcome::Wrong, u"wrong"},
                                                  {WordOutcome::Missing, u"missing"},
                                                  {WordOutcome::Unchecked, u"unchecked"}}};
constexpr NameTable<Strictness, 2> strictnessNames{
    {{Strictness::Gist, u"gist"}, {Strictness::Exact, u"exact"}}};
constexpr NameTable<ReciteStyle, 3> styleNames{{{ReciteStyle::FreeTyping, u"typing"},
                                                {ReciteStyle::FirstLetters, u"first-letters"},
                                                {ReciteStyle::Aloud, u"aloud"}}};

template<class E, std::size_t N> QString nameIn(const NameTable<E, N> &table, E value)
{
    for (const auto &[e, name] : table) {
        if (e == value)
            return name.toString();
    }
    // A value without an entry gives a null string and no error, so a new enumerator needs a row
    // in its table too.
    return {};
}

template<class E, std::size_t N>
std::optional<E> valueIn(const NameTable<E, N> &table, const QString &name)
{
    for (const auto &[e, n] : table) {
        // The comparison is case-sensitive: "right" is found, "Right" is not.
        if (n == name)
            return e;
    }
    // An unknown name is kept apart from every real value, so the caller chooses what to fall back
    // on.
    return std::nullopt;
}

} // namespace

namespace ReciteTerms {

QString name(WordOutcome outcome)
{
    return nameIn(outcomeNames, outcome);
}

QString name(Strictness strictness)
{
    return nameIn(strictnessNames, strictness);
}

QString name(ReciteStyle style)
{
    return nameIn(styleNames, style);
}

std::optional<WordOutcome> outcomeNamed(const QString &name)
{
    return valueIn(outcomeNames, name);
}

std::optional<Strictness> strictnessNamed(const QString &name)
{
    return valueIn(strictnessNames, name);
}

std::optional<ReciteStyle> styleNamed(const QString &name)
{
    return valueIn(styleNames, name);
}

} // namespace ReciteTerms
