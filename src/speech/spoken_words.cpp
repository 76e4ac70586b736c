/*
 * Lower-cases a word, then turns each U+2019 into an ASCII apostrophe.
 */
#include "speech/spoken_words.h"

namespace SpokenWords {

QString spokenForm(QStringView word)
{
    QString form = word.toString().toLower();
    form.replace(QChar(0x2019), u'\'');
    return form;
}

} // namespace SpokenWords
