#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <source_location>

// The files under tests/data. A fixture that cannot be read fails the test that asked for it,
// at the line that asked, naming the file: never an empty result that a test could pass with.
namespace Fixtures {

inline QString path(const QString &relative)
{
    return QStringLiteral(VERSALO_TEST_DATA) + u'/' + relative;
}

inline QByteArray bytes(const QString &relative,
                        std::source_location caller = std::source_location::current())
{
    QFile file(path(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(
            qPrintable(
                QStringLiteral("cannot read fixture %1: %2").arg(relative, file.errorString())),
            caller.file_name(), int(caller.line()));
        return {};
    }
    return file.readAll();
}

} // namespace Fixtures
