#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The program's own settings that settings.dat has no field for (speech, progress, recognition):
// an INI file of their own, so that settings.dat keeps its format byte for byte. Each subsystem
// names its keys where it uses them ("speech/voice", "progress/weakWordsFirst", ...). With an
// empty path everything is kept in memory only.
class Preferences final
{
public:
    explicit Preferences(const QString &filePath = QString());
    ~Preferences();
    Q_DISABLE_COPY_MOVE(Preferences)

    QVariant value(const QString &key, const QVariant &fallback = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);

    // Writes pending changes; false when the file could not be written.
    bool save();

private:
    std::unique_ptr<QSettings> m_file;
    QVariantMap m_memory;
};
