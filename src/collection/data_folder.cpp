/*
 * Works out where the program's files lie and fills the folder on a first start. prepare() has to
 * run first: it decides m_usable, and until that is set the ordinary path methods return empty
 * strings, which the collection store takes as "keep it in memory". The two WhenUsable methods
 * skip that check so that work can begin ahead of prepare(). installDefaultCollection() relies on
 * the same flag and does nothing without it.
 */
#include "collection/data_folder.h"

#include "collection/default_collection.h"
#include "storage/data_file.h"
#include "storage/table_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString DataFolder::standardPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty base stays empty; with the suffix added it would name a folder at the root of the
    // file system.
    return base.isEmpty() ? QString() : base % u"/versalo"_s;
}

DataFolder::DataFolder(const QString &path)
    : m_path(path)
{}

FileResult DataFolder::prepare()
{
    // Cleared first, so that a repeated call that fails does not leave the paths of an earlier
    // success in force.
    m_usable = false;
    if (m_path.isEmpty()) {
        return FileResult::failure(
            FileResult::Error::FolderFailed,
            tr("No folder for the program's data could be found. The program starts with an "
               "empty collection and its initial settings, and nothing will be saved."));
    }
    const QFileInfo info(m_path);
    // Something other than a folder at the path is a failure without trying to create anything.
    // mkpath() also creates missing parent folders.
    if ((info.exists() && !info.isDir()) || (!info.exists() && !QDir().mkpath(m_path))) {
        return FileResult::failure(
            FileResult::Error::FolderFailed,
            tr("The data folder %1 could not be created. The program starts with an empty "
               "collection and its initial settings, and nothing will be saved.")
                .arg(QDir::toNativeSeparators(m_path)));
    }
    m_usable = true;
    return FileResult::success();
}

QString DataFolder::textsPath() const
{
    return m_usable ? textsPathWhenUsable() : QString();
}

QString DataFolder::textsPathWhenUsable() const
{
    // prepare() may not have run yet, so the empty path has to be checked here.
    return m_path.isEmpty() ? QString() : m_path % u"/texts.dat"_s;
}

QString DataFolder::settingsPath() const
{
    // No check for an empty path is needed, because prepare() does not set m_usable for one.
    return m_usable ? m_path % u"/settings.dat"_s : QString();
}

QString DataFolder::preferencesPath() const
{
    return m_usable ? m_path % u"/preferences.ini"_s : QString();
}

QString DataFolder::progressPath() const
{
    return m_usable ? m_path % u"/progress.db"_s : QString();
}

QString DataFolder::lockPath() const
{
    return m_usable ? lockPathWhenUsable() : QString();
}

QString DataFolder::lockPathWhenUsable() const
{
    return m_path.isEmpty() ? QString() : m_path % u"/versalo.lock"_s;
}

FileResult DataFolder::installDefaultCollection(bool *installed)
{
    // Set before any return, so the caller's flag is defined even when nothing is written.
    if (installed)
        *installed = false;
    // Anything at the path, even a link that leads nowhere, is left for the collection to
    // report; writing there could go through the link.
    if (!m_usable || DataFile::isTaken(textsPath()))
        return FileResult::success();

    const FileResult written = DataFile::save(textsPath(), DefaultCollection::fileBytes());
    if (written.ok() && installed)
        *installed = true;
    // Old settings never meet a new collection, even when writing it failed.
    if (QFileInfo::exists(settingsPath()))
        QFile::remove(settingsPath());
    return written;
}
