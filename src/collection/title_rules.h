#pragma once

#include <QString>

// How a title typed into the editor becomes the stored title. The typing limit applies to the
// keyboard only: a longer title that is already stored is shown and stored whole.
namespace TitleRules {

inline constexpr int maxTypedLength = 25;

// The title that replaces one left blank.
QString untitled();

// True when nothing but blanks and control characters (codes 0 to 32) is left.
bool isBlank(QStringView title);

// The title to store for `typed`: "Untitled" for a blank one, otherwise exactly as typed,
// blanks around the words included.
QString storedTitle(const QString &typed);

// The input limit for a title field that currently holds `text`: the typing limit, or the
// text's own length when a longer stored title is being shown, so that it is never cut.
int inputLimitFor(QStringView text);

} // namespace TitleRules
