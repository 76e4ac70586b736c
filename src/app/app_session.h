#pragma once

#include "collection/collection_store.h"
#include "collection/data_folder.h"
#include "progress/progress_store.h"
#include "settings/settings.h"
#include "storage/file_result.h"

#include <QString>
#include <QStringList>

// What one run of the program keeps outside its windows: the data folder, the collection in
// it, the settings read at start, the practice history and the messages the start has for the
// user. The start runs in the order a first start needs: the folder, the default collection
// (which drops the old settings), the settings, the collection, the history.
class AppSession final
{
public:
    explicit AppSession(const QString &folder = DataFolder::standardPath());

    // Never fails: an unusable folder leaves an empty collection with the initial settings in
    // memory, and every problem becomes a start message.
    void start();

    const DataFolder &dataFolder() const { return m_dataFolder; }
    CollectionStore &collection() { return m_collection; }
    const CollectionStore &collection() const { return m_collection; }
    ProgressStore &progress() { return m_progress; }

    // True when start() read a row from settings.dat that the window has yet to apply; a
    // fresh start keeps the initial look and centres the window instead.
    bool hasSettingsToApply() const { return m_settingsToApply; }
    void markSettingsApplied() { m_settingsToApply = false; }
    // The settings start() read, the initial ones when there were none; a save starts from
    // them, so values the window does not hold are kept.
    const Settings &loadedSettings() const { return m_loadedSettings; }

    // The messages of the start, once; the window shows them when it is on screen.
    QStringList takeStartMessages();

    FileResult saveSettings(const Settings &settings) const;

private:
    void note(const FileResult &result);

    DataFolder m_dataFolder;
    CollectionStore m_collection;
    ProgressStore m_progress;
    Settings m_loadedSettings;
    bool m_settingsToApply = false;
    QStringList m_startMessages;
};
