/*
 * Reads, saves and copies whole files, with checkPlain() ahead of each open so that odd paths are
 * refused before they are touched. read() builds on openToRead(), and copyAside() on read() and
 * save(). Nothing is kept between calls; failures come back as a FileResult whose message names
 * the path.
 */
#include "storage/data_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

FileResult DataFile::checkPlain(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows the link while isSymLink() looks at the path itself, so both together mean
    // a link without a reachable target.
    if (info.isSymLink() && !info.exists()) {
        return FileResult::failure(
            FileResult::Error::NotAPlainFile,
            tr("%1 is a link to %2, which cannot be followed: it is missing or leads back to "
               "itself. Nothing is read from it or written through it.")
                .arg(shown(path), shown(info.symLinkTarget())));
    }
    // isFile() follows links too, so a link to a folder is refused here. A path with nothing at it
    // passes both tests, which save() needs to create a new file.
    if (info.exists() && !info.isFile()) {
        return FileResult::failure(FileResult::Error::NotAPlainFile,
                                   tr("%1 is not an ordinary file (it is a folder, a pipe or a "
                                      "device). Nothing is read from it or written to it.")
                                       .arg(shown(path)));
    }
    return FileResult::success();
}

bool DataFile::isTaken(const QString &path)
{
    const QFileInfo info(path);
    // A broken link does not count as existing, hence the second test.
    return info.exists() || info.isSymLink();
}

FileResult DataFile::read(const QString &path, QByteArray &bytes)
{
    // Emptied first, so that a refused file does not leave the caller with earlier contents.
    bytes.clear();
    QFile file;
    if (FileResult opened = openToRead(path, file); !opened.ok())
        return opened;
    bytes = file.readAll();
    // readAll() returns what it got even when reading broke off; only error() tells. The bytes may
    // then hold a part of the file.
    if (file.error() != QFileDevice::NoError)
        return readFailure(path, file);
    return FileResult::success();
}

FileResult DataFile::openToRead(const QString &path, QFile &file)
{
    if (FileResult plain = checkPlain(path); !plain.ok())
        return plain;
    file.setFileName(path);
    // Read in large parts or whole: a buffer of the device's own would copy every byte once more.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return FileResult::failure(
            FileResult::Error::OpenFailed,
            tr("%1 could not be opened: %2.").arg(shown(path), file.errorString()));
    }
    return FileResult::success();
}

FileResult DataFile::readFailure(const QString &path, const QFile &file)
{
    return FileResult::failure(
        FileResult::Error::OpenFailed,
        tr("%1 could not be read: %2.").arg(shown(path), file.errorString()));
}

FileResult DataFile::save(const QString &path, const QByteArray &bytes)
{
    if (FileResult plain = checkPlain(path); !plain.ok())
        return plain;
    const auto failed = [&path](const QString &reason) {
        return FileResult::failure(FileResult::Error::WriteFailed,
                                   tr("%1 could not be saved: %2.").arg(shown(path), reason));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    // Small files stay in the buffer until the flush; commit() alone would not notice that
    // their write failed and would put the cut file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Fetched before cancelWriting(), which can put an error text of its own in place of the
        // cause.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(reason);
    }
    if (!file.commit())
        return failed(file.errorString());
    return FileResult::success();
}

FileResult DataFile::copyAside(const QString &path, QString &copyPath)
{
    // copyPath goes both ways: a name from an earlier attempt is used again while it is free,
    // otherwise a new one is chosen and handed back.
    if (copyPath.isEmpty() || isTaken(copyPath))
        copyPath = freeCopyPath(path);
    // Through the checked save rather than QFile::copy, whose buffered writes can fail unseen.
    QByteArray bytes;
    FileResult result = read(path, bytes);
    if (result.ok())
        result = save(copyPath, bytes);
    if (result.ok())
        return result;
    // Whether reading or saving failed, the caller gets CopyFailed, with the underlying message as
    // the last part of the text.
    return FileResult::failure(FileResult::Error::CopyFailed,
                               tr("The damaged file %1 could not be copied to %2. %3")
                                   .arg(shown(path), shown(copyPath), result.message()));
}

QString DataFile::freeCopyPath(const QString &path)
{
    const QString first = path % u".damaged"_s;
    if (!isTaken(first))
        return first;
    // Starts at 2 because the plain name counts as the first. If "a.db.damaged" and
    // "a.db.damaged.2" are taken, the result is "a.db.damaged.3".
    for (int n = 2;; ++n) {
        const QString candidate = first % u'.' % QString::number(n);
        if (!isTaken(candidate))
            return candidate;
    }
}
