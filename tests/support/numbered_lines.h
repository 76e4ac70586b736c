#pragma once

#include <QString>
#include <QStringList>

// The lines a long test text is made of: `pattern` with %1 standing for each number from
// `first` to `last`, so that each line says where it is.
inline QStringList numberedLines(const QString &pattern, int first, int last)
{
    QStringList lines;
    lines.reserve(qMax(0, last - first + 1));
    for (int i = first; i <= last; ++i)
        lines.append(pattern.arg(i));
    return lines;
}
