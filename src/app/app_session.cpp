#include "app/app_session.h"

#include "settings/settings_store.h"

#include <utility>

AppSession::AppSession(const QString &folder)
    : m_dataFolder(folder)
{}

void AppSession::start()
{
    note(m_dataFolder.prepare());
    if (m_dataFolder.isUsable())
        note(m_dataFolder.installDefaultCollection());

    const SettingsStore::LoadResult loaded = SettingsStore::load(m_dataFolder.settingsPath());
    m_settingsToApply = loaded.state == SettingsStore::State::Loaded;
    m_loadedSettings = loaded.settings;

    note(m_collection.open(m_dataFolder.textsPath()));

    if (const QString problem = m_progress.open(m_dataFolder.progressPath()); !problem.isEmpty())
        m_startMessages.append(problem);
    QList<ProgressStore::CollectionText> texts;
    texts.reserve(m_collection.count());
    for (qsizetype i = 0; i < m_collection.count(); ++i)
        texts.append({m_collection.title(i), m_collection.text(i)});
    m_progress.adoptChangedTexts(texts);
}

void AppSession::note(const FileResult &result)
{
    if (!result.ok())
        m_startMessages.append(result.message());
}

QStringList AppSession::takeStartMessages()
{
    return std::exchange(m_startMessages, {});
}

FileResult AppSession::saveSettings(const Settings &settings) const
{
    return SettingsStore::save(m_dataFolder.settingsPath(), settings);
}
