/*
 * Sends each read and write to the INI file if the constructor was given a path, else to a map in
 * memory that ends with the object.
 */
#include "settings/preferences.h"

Preferences::Preferences(const QString &filePath)
{
    if (!filePath.isEmpty())
        m_file = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

Preferences::~Preferences() = default;

QVariant Preferences::value(const QString &key, const QVariant &fallback) const
{
    if (m_file)
        return m_file->value(key, fallback);
    return m_memory.value(key, fallback);
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    if (m_file)
        m_file->setValue(key, value);
    else
        m_memory.insert(key, value);
}

bool Preferences::save()
{
    if (!m_file)
        return true;
    // sync writes first, so that status tells of this write's errors too.
    m_file->sync();
    return m_file->status() == QSettings::NoError;
}
