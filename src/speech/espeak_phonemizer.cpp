/*
 * Turns a word into acoustic model phones in two steps: espeak-ng spells it as phoneme names with
 * spaces between them, then a fixed table turns each name into phones. The result is all or
 * nothing: one name missing from the table, or one phone missing from the model's set, gives an
 * empty list for the whole word, so a caller never gets a pronunciation with a sound left out. An
 * object holds only its voice name; the table is shared and read-only.
 */
#include "speech/espeak_phonemizer.h"

#include "speech/espeak_synthesis.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// espeak-ng's English phoneme names and the phones of the CMU-style US English models.
const QHash<QString, QStringList> &phonemeTable()
{
    // Built on the first call and only read after that. Keys are case-sensitive: "s" gives S while
    // "S" gives SH. A name can give two phones, as "aI@" gives AY ER.
    static const QHash<QString, QStringList> table = {
        {u"a"_s, {u"AE"_s}},
        {u"a#"_s, {u"AH"_s}},
        {u"aa"_s, {u"AA"_s}},
        {u"A:"_s, {u"AA"_s}},
        {u"A@"_s, {u"AA"_s, u"R"_s}},
        {u"0"_s, {u"AA"_s}},
        {u"O"_s, {u"AO"_s}},
        {u"O:"_s, {u"AO"_s}},
        {u"O@"_s, {u"AO"_s, u"R"_s}},
        {u"o@"_s, {u"AO"_s, u"R"_s}},
        {u"V"_s, {u"AH"_s}},
        {u"@"_s, {u"AH"_s}},
        {u"@2"_s, {u"AH"_s}},
        {u"@5"_s, {u"AH"_s}},
        {u"@L"_s, {u"AH"_s, u"L"_s}},
        {u"3"_s, {u"ER"_s}},
        {u"3:"_s, {u"ER"_s}},
        {u"@r"_s, {u"ER"_s}},
        {u"e"_s, {u"EH"_s}},
        {u"E"_s, {u"EH"_s}},
        {u"e@"_s, {u"EH"_s, u"R"_s}},
        {u"i"_s, {u"IY"_s}},
        {u"i:"_s, {u"IY"_s}},
        {u"I"_s, {u"IH"_s}},
        {u"I#"_s, {u"IH"_s}},
        {u"I2"_s, {u"IH"_s}},
        {u"i@"_s, {u"IH"_s, u"R"_s}},
        {u"i@3"_s, {u"IH"_s, u"R"_s}},
        {u"U"_s, {u"UH"_s}},
        {u"u:"_s, {u"UW"_s}},
        {u"U@"_s, {u"UH"_s, u"R"_s}},
        {u"eI"_s, {u"EY"_s}},
        {u"aI"_s, {u"AY"_s}},
        {u"aI@"_s, {u"AY"_s, u"ER"_s}},
        {u"aI3"_s, {u"AY"_s, u"ER"_s}},
        {u"aU"_s, {u"AW"_s}},
        {u"aU@"_s, {u"AW"_s, u"ER"_s}},
        {u"OI"_s, {u"OY"_s}},
        {u"oU"_s, {u"OW"_s}},
        {u"@U"_s, {u"OW"_s}},
        {u"p"_s, {u"P"_s}},
        {u"b"_s, {u"B"_s}},
        {u"t"_s, {u"T"_s}},
        {u"t#"_s, {u"T"_s}},
        {u"d"_s, {u"D"_s}},
        {u"d#"_s, {u"D"_s}},
        {u"k"_s, {u"K"_s}},
        {u"g"_s, {u"G"_s}},
        {u"f"_s, {u"F"_s}},
        {u"v"_s, {u"V"_s}},
        {u"T"_s, {u"TH"_s}},
        {u"D"_s, {u"DH"_s}},
        {u"s"_s, {u"S"_s}},
        {u"z"_s, {u"Z"_s}},
        {u"S"_s, {u"SH"_s}},
        {u"Z"_s, {u"ZH"_s}},
        {u"h"_s, {u"HH"_s}},
        {u"m"_s, {u"M"_s}},
        {u"n"_s, {u"N"_s}},
        {u"n-"_s, {u"N"_s}},
        {u"N"_s, {u"NG"_s}},
        {u"l"_s, {u"L"_s}},
        {u"l-"_s, {u"L"_s}},
        {u"r"_s, {u"R"_s}},
        {u"r-"_s, {u"R"_s}},
        {u"w"_s, {u"W"_s}},
        {u"j"_s, {u"Y"_s}},
        {u"tS"_s, {u"CH"_s}},
        {u"dZ"_s, {u"JH"_s}},
        {u"x"_s, {u"K"_s}},
        {u"?"_s, {}},
    };
    return table;
}

} // namespace

EspeakPhonemizer::EspeakPhonemizer(const QString &voice)
    : m_voice(voice)
{}

QStringList EspeakPhonemizer::mapPhoneme(const QString &espeakPhoneme)
{
    QString name = espeakPhoneme;
    // Stress marks come attached to the name, so "'eI" has to become "eI" before the lookup. Other
    // signs, as in "I#" or "n-", belong to the key and stay.
    name.remove(u'\'').remove(u',').remove(u'=');
    const auto it = phonemeTable().constFind(name);
    if (it == phonemeTable().cend())
        return {};
    // The glottal stop has no phone of its own: an empty but known mapping.
    return it->isEmpty() ? QStringList{QString()} : *it;
}

QStringList EspeakPhonemizer::phones(const QString &word, const QSet<QString> &modelPhones) const
{
    const QString phonemes = EspeakSynthesis::phonemes(word, m_voice);
    QStringList result;
    for (const QString &phoneme : phonemes.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList mapped = mapPhoneme(phoneme);
        // An empty list means an unknown name. The glottal stop comes as a list with one empty
        // string, so it passes this test and is skipped in the loop below.
        if (mapped.isEmpty())
            return {};
        for (const QString &phone : mapped) {
            if (phone.isEmpty())
                continue;
            if (!modelPhones.contains(phone))
                return {};
            result.append(phone);
        }
    }
    // Also empty when the synthesiser gave no phonemes, for instance because the voice is not
    // available.
    return result;
}
