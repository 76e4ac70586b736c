#pragma once

#include <QString>

class Preferences;

// Where an acoustic model and its pronunciation dictionary are, found in the one model folder
// the user names: the acoustic model is the folder (or its subfolder) that holds "mdef", the
// dictionary the folder's ".dict" file.
class RecognitionModel final
{
public:
    static inline const QString settingsKey = QStringLiteral("recognition/modelFolder");
    static QString defaultFolder();
    // The folder the user chose, else the default.
    static QString configuredFolder(const Preferences &preferences);

    // Looks into `folder`; isValid() tells whether both parts were found.
    explicit RecognitionModel(const QString &folder);

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    QString acousticModelFolder() const { return m_acousticFolder; }
    QString dictionaryPath() const { return m_dictionaryPath; }

private:
    QString m_acousticFolder;
    QString m_dictionaryPath;
    QString m_error;
};
