/*
 * Finds an acoustic model and a dictionary below one folder and keeps their absolute paths, or an
 * error text when either is lacking. The folder comes from the preferences, with a fixed system
 * path when none is set.
 */
#include "speech/recognition_model.h"

#include "settings/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

using namespace Qt::StringLiterals;

QString RecognitionModel::defaultFolder()
{
    return u"/usr/share/pocketsphinx/model/en-us"_s;
}

QString RecognitionModel::configuredFolder(const Preferences &preferences)
{
    const QString folder = preferences.value(settingsKey).toString();
    return folder.isEmpty() ? defaultFolder() : folder;
}

RecognitionModel::RecognitionModel(const QString &folder)
{
    const QDir dir(folder);
    // An empty name is tested by itself, because QDir takes it for the current directory.
    if (folder.isEmpty() || !dir.exists()) {
        m_error = QObject::tr("The speech model folder \"%1\" does not exist.").arg(folder);
        return;
    }
    if (QFileInfo::exists(dir.filePath(u"mdef"_s))) {
        m_acousticFolder = dir.absolutePath();
    } else {
        // Goes one level deep in name order, so the first of several models is taken each time.
        for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (QFileInfo::exists(dir.filePath(sub + u"/mdef"_s))) {
                m_acousticFolder = dir.absoluteFilePath(sub);
                break;
            }
        }
    }
    // Dictionaries are looked for in the named folder only, not in its subfolders.
    const QStringList dictionaries = dir.entryList({u"*.dict"_s}, QDir::Files, QDir::Name);
    if (!dictionaries.isEmpty())
        m_dictionaryPath = dir.absoluteFilePath(dictionaries.front());
    if (m_acousticFolder.isEmpty() || m_dictionaryPath.isEmpty())
        m_error = QObject::tr("The folder \"%1\" holds no speech model (an acoustic model folder "
                              "with \"mdef\" and a \".dict\" dictionary).")
                      .arg(QDir::toNativeSeparators(folder));
}
