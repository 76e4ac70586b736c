/*
 * Decides which title is stored and how long a typed one may be.
 */
#include "collection/title_rules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TitleRules {

QString untitled()
{
    return u"Untitled"_s;
}

bool isBlank(QStringView title)
{
    return std::all_of(title.begin(), title.end(), [](QChar c) { return c.unicode() <= 32; });
}

QString storedTitle(const QString &typed)
{
    return isBlank(typed) ? untitled() : typed;
}

int inputLimitFor(QStringView text)
{
    // A shown title of 40 units gives 40; one of 10 gives 25.
    return std::max<int>(maxTypedLength, int(text.size()));
}

} // namespace TitleRules
