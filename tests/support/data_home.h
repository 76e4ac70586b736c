#pragma once

#include "settings/settings.h"
#include "settings/settings_store.h"

#include "collection_file.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

// A data folder of its own for a test, which XDG_DATA_HOME names while it lives, so that each
// start of the program is a start from scratch.
class DataHome final
{
public:
    DataHome() { qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit()); }

    QString folder() const { return m_dir.path() + QStringLiteral("/versalo"); }
    QString texts() const { return folder() + QStringLiteral("/texts.dat"); }
    QString settings() const { return folder() + QStringLiteral("/settings.dat"); }
    // A path beside the data folder, for files that are not the program's own.
    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // A collection of the given texts in this order, written as the program writes it.
    void writeCollection(const QList<std::pair<QString, QString>> &entries) const
    {
        QVERIFY(writeCollectionFile(texts(), entries).ok());
    }
    void writeSettings(const Settings &stored) const
    {
        QDir().mkpath(folder());
        QVERIFY(SettingsStore::save(settings(), stored).ok());
    }

private:
    QTemporaryDir m_dir;
};
