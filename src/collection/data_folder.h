#pragma once

#include "storage/file_result.h"

#include <QCoreApplication>
#include <QString>

// The folder that holds texts.dat and settings.dat, and the first-start step that fills it.
//
// At start: prepare(); if that fails show its message once and go on with empty paths (the
// stores then keep everything in memory). Then installDefaultCollection(), then load the
// settings and open the collection from settingsPath() and textsPath().
class DataFolder final
{
    Q_DECLARE_TR_FUNCTIONS(DataFolder)

public:
    // The platform's per-user data folder with "/versalo" appended; empty when the platform
    // names none.
    static QString standardPath();

    explicit DataFolder(const QString &path = standardPath());

    // Creates the folder when it is missing.
    FileResult prepare();
    // True after a successful prepare().
    bool isUsable() const { return m_usable; }

    QString path() const { return m_path; }
    // Empty while the folder is not usable.
    QString textsPath() const;
    // Where textsPath() will be once the folder is usable, for reading ahead of prepare().
    QString textsPathWhenUsable() const;
    QString settingsPath() const;
    // The program's own settings beyond settings.dat (see Preferences).
    QString preferencesPath() const;
    // The practice history.
    QString progressPath() const;
    // The lock that one running copy of the program holds on the folder.
    QString lockPath() const;
    // Where lockPath() will be once the folder is usable, for locking ahead of prepare().
    QString lockPathWhenUsable() const;

    // Only when texts.dat does not exist: writes the default collection there, then deletes
    // settings.dat so that the new collection starts from the initial settings. An existing
    // texts.dat, even an empty or damaged one, is left alone. installed tells whether the
    // default collection was written.
    FileResult installDefaultCollection(bool *installed = nullptr);

private:
    QString m_path;
    bool m_usable = false;
};
