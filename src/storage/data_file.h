#pragma once

#include "storage/file_result.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Reads and writes the program's files whole. Only plain files are read, and a link is only
// followed to a plain file: a link that leads nowhere or back to itself, a folder, a pipe or a
// device is refused with a message, so that nothing is written through it and a start never
// waits on it. Every write is checked before the new file replaces the old one.
class QFile;

class DataFile final
{
    Q_DECLARE_TR_FUNCTIONS(DataFile)

public:
    DataFile() = delete;

    // Success for a plain file, a link to one, and for nothing at all at the path.
    static FileResult checkPlain(const QString &path);
    // True when anything is at the path, even a link that leads nowhere.
    static bool isTaken(const QString &path);

    static FileResult read(const QString &path, QByteArray &bytes);
    // Opens the file to be read in parts, refused as read() refuses it.
    static FileResult openToRead(const QString &path, QFile &file);
    // What read() says of an open file that could not be read to its end.
    static FileResult readFailure(const QString &path, const QFile &file);
    // Written through QSaveFile; the old file stays whole unless every byte reached the disk.
    static FileResult save(const QString &path, const QByteArray &bytes);
    // Copies the file to a name beside it that is still free, for a file that came in damaged.
    static FileResult copyAside(const QString &path, QString &copyPath);
    // `path` + ".damaged", or with ".2", ".3" ... appended when that is taken.
    static QString freeCopyPath(const QString &path);
};
