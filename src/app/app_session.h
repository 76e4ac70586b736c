#pragma once

#include "collection/collection_store.h"
#include "collection/data_folder.h"
#include "progress/progress_store.h"
#include "settings/settings.h"
#include "storage/file_result.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>

class QLockFile;

// What one run of the program keeps outside its windows: the data folder, the collection in
// it, the settings read at start, the practice history and the messages the start has for the
// user. The start runs in the order a first start needs: the folder, the default collection
// (which drops the old settings), the settings, the collection, the history.
//
// While it runs, the session holds a lock on the data folder, so that a second copy of the
// program cannot silently overwrite what the first one saves: the second copy asks whether to
// open the collection read-only (it then writes nothing at all) or to quit.
class AppSession final
{
    Q_DECLARE_TR_FUNCTIONS(AppSession)

public:
    // Asked with the data folder's path when another copy holds it: true opens read-only,
    // false quits.
    using LockedQuestion = std::function<bool(const QString &folder)>;

    explicit AppSession(const QString &folder = DataFolder::standardPath());
    ~AppSession();

    // Starts reading the standard folder's texts.dat and taking its lock on threads before
    // the application connects to the display; the next session of that folder takes the
    // reading and the lock over.
    static void readAhead();

    // Never fails: an unusable folder leaves an empty collection with the initial settings in
    // memory, and every problem becomes a start message. Without a question a folder in use
    // elsewhere is opened read-only.
    void start(const LockedQuestion &openReadOnly = {});
    // The user chose to quit rather than open a collection in use elsewhere; nothing was read.
    bool isQuitChosen() const { return m_quitChosen; }
    // Nothing is written in this run: the folder is in use elsewhere or missing.
    bool isReadOnly() const { return m_readOnly; }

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

    // The messages of the start, once; the window shows them when it is on screen. Waits for
    // the practice history to open (progress().whenOpen() says when it has).
    QStringList takeStartMessages();

    FileResult saveSettings(const Settings &settings) const;

private:
    void note(const FileResult &result);

    // Takes the folder's lock; false when another copy holds it.
    bool lockFolder();

    DataFolder m_dataFolder;
    std::unique_ptr<QLockFile> m_lock;
    // The lock taken ahead on a thread, nothing when it could not be taken there.
    std::future<std::unique_ptr<QLockFile>> m_lockAhead;
    bool m_quitChosen = false;
    bool m_readOnly = false;
    CollectionStore m_collection;
    // texts.dat read on a thread from the session's making, while the window is built.
    std::future<CollectionStore::Reading> m_collectionReading;
    ProgressStore m_progress;
    Settings m_loadedSettings;
    bool m_settingsToApply = false;
    QStringList m_startMessages;
};
