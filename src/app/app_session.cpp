#include "app/app_session.h"

#include "settings/settings_store.h"

#include <QLockFile>
#include <QThread>

#include <utility>

namespace {

struct ReadAhead
{
    QString path;
    std::future<CollectionStore::Reading> reading;
    QString lockPath;
    std::future<std::unique_ptr<QLockFile>> lock;
};

// Made and taken on the application's thread.
ReadAhead &readingAhead()
{
    static ReadAhead ahead;
    return ahead;
}

std::future<CollectionStore::Reading> startReading(const QString &path)
{
    return std::async(std::launch::async, CollectionStore::read, path);
}

std::unique_ptr<QLockFile> folderLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A lock is stale only when its owner has gone, however long that owner has been running.
    lock->setStaleLockTime(0);
    return lock;
}

std::unique_ptr<QLockFile> takenLock(const QString &path)
{
    std::unique_ptr<QLockFile> lock = folderLock(path);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

} // namespace

AppSession::AppSession(const QString &folder)
    : m_dataFolder(folder)
{
    const QString path = m_dataFolder.textsPathWhenUsable();
    ReadAhead &ahead = readingAhead();
    if (ahead.reading.valid() && ahead.path == path)
        m_collectionReading = std::move(ahead.reading);
    else
        m_collectionReading = startReading(path);
    // A lock taken ahead on another folder is let go at once.
    if (ahead.lockPath == m_dataFolder.lockPathWhenUsable())
        m_lockAhead = std::move(ahead.lock);
    else
        ahead.lock = {};
}

void AppSession::readAhead()
{
    // The reading's file is a QObject, whose thread's data Qt makes on first use, and Qt takes
    // the first thread it makes them for as its main one: this thread's come first.
    QThread::currentThread();
    const DataFolder folder(DataFolder::standardPath());
    const QString path = folder.textsPathWhenUsable();
    // The lock file is written through to the disk, which takes milliseconds. A folder that
    // is still missing or held elsewhere is locked as before, from start().
    const QString lockPath = folder.lockPathWhenUsable();
    readingAhead() = {path, startReading(path), lockPath,
                      lockPath.isEmpty() ? std::future<std::unique_ptr<QLockFile>>()
                                         : std::async(std::launch::async, takenLock, lockPath)};
}

AppSession::~AppSession() = default;

void AppSession::start(const LockedQuestion &openReadOnly)
{
    note(m_dataFolder.prepare());
    const bool usable = m_dataFolder.isUsable();
    if (usable && !lockFolder()) {
        if (openReadOnly && !openReadOnly(m_dataFolder.path())) {
            m_quitChosen = true;
            return;
        }
        m_readOnly = true;
        m_collection.setReadOnly(tr("The collection is open in another copy of the program, so "
                                    "this copy saves nothing."));
    } else if (!usable) {
        m_readOnly = true;
        m_collection.setReadOnly(
            tr("The program has no data folder in this run, so nothing is saved."));
    }
    if (usable && !m_readOnly)
        note(m_dataFolder.installDefaultCollection());

    const SettingsStore::LoadResult loaded =
        SettingsStore::load(m_dataFolder.settingsPath(), m_readOnly);
    m_settingsToApply = loaded.state == SettingsStore::State::Loaded;
    m_loadedSettings = loaded.settings;
    note(loaded.result);

    CollectionStore::Reading reading;
    if (m_collectionReading.valid())
        reading = m_collectionReading.get();
    if (reading.path != m_dataFolder.textsPath()) {
        reading = {};
        reading.path = m_dataFolder.textsPath();
    }
    note(m_collection.open(std::move(reading)));

    // A read-only run keeps its practice history in memory too. The file opens beside the
    // rest of the start; the texts go as the collection holds them, undecoded.
    const QString progressPath = m_readOnly ? QString() : m_dataFolder.progressPath();
    QList<ProgressStore::EncodedText> texts;
    texts.reserve(m_collection.count());
    for (qsizetype i = 0; i < m_collection.count(); ++i)
        texts.append({m_collection.encodedTitle(i), m_collection.encodedText(i)});
    m_progress.openInBackground(progressPath, texts);
}

bool AppSession::lockFolder()
{
    if (m_lockAhead.valid()) {
        m_lock = m_lockAhead.get();
        if (m_lock)
            return true;
    }
    m_lock = folderLock(m_dataFolder.lockPath());
    if (m_lock->tryLock(0))
        return true;
    // A folder that cannot hold a lock file is not held by anybody else either.
    return m_lock->error() != QLockFile::LockFailedError;
}

void AppSession::note(const FileResult &result)
{
    if (!result.ok())
        m_startMessages.append(result.message());
}

QStringList AppSession::takeStartMessages()
{
    if (const QString problem = m_progress.takeOpenProblem(); !problem.isEmpty())
        m_startMessages.append(problem);
    return std::exchange(m_startMessages, {});
}

FileResult AppSession::saveSettings(const Settings &settings) const
{
    if (m_readOnly)
        return FileResult::success();
    return SettingsStore::save(m_dataFolder.settingsPath(), settings);
}
