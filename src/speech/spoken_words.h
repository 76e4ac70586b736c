#pragma once

#include <QString>
#include <QStringView>

// A word as the recogniser spells it: lower case, with a typographic apostrophe made plain
// ("O’er" is "o'er"). The language model, the dictionary and the recogniser's answers all meet
// in this form.
namespace SpokenWords {

QString spokenForm(QStringView word);

} // namespace SpokenWords
