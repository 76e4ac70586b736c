#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The files under tests/data. A fixture that cannot be read stops the test program: every
// test that uses it would fail for the wrong reason.
namespace Fixtures {

inline QString path(const QString &relative)
{
    return QStringLiteral(VERSALO_TEST_DATA) + u'/' + relative;
}

inline QByteArray bytes(const QString &relative)
{
    QFile file(path(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(relative));
    return file.readAll();
}

} // namespace Fixtures
