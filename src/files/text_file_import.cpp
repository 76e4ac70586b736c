/*
 * Reads one file and gives back either its title and normalized text or a sentence of refusal. The
 * checks on the file itself come before it is opened, then the bytes go through
 * TextDecoding::decode and normalized. Every failure leaves through the refuse lambda, whose
 * sentence is what makes ok() false.
 */
#include "files/text_file_import.h"

#include "collection/title_rules.h"
#include "files/text_decoding.h"

#include <QFile>
#include <QFileInfo>

TextFileImport::Result TextFileImport::read(const QString &path)
{
    Result result;
    const QFileInfo info(path);
    // A path that ends in a slash has no file name, so the message shows the whole path.
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    auto refuse = [&](const QString &reason) {
        result.refusal = tr("“%1” was not opened: %2").arg(name, reason);
        return result;
    };

    if (info.isDir())
        return refuse(tr("it is a folder."));
    if (!info.exists())
        return refuse(tr("the file does not exist."));
    // A pipe or a device would never end, or block the read.
    if (!info.isFile())
        return refuse(tr("it is not a regular file."));
    if (info.size() > maximumBytes)
        return refuse(tr("it is larger than 20 MB."));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(tr("it cannot be read (%1).").arg(file.errorString()));
    // A file that grows while it is read is still held to the limit.
    const QByteArray bytes = file.read(maximumBytes + 1);
    // A failed read can return an empty array, just as an empty file does; only the error state
    // tells them apart.
    if (file.error() != QFileDevice::NoError)
        return refuse(tr("it cannot be read (%1).").arg(file.errorString()));
    // The read asked for one byte above the limit: 20971520 bytes pass, 20971521 show that there
    // was more.
    if (bytes.size() > maximumBytes)
        return refuse(tr("it is larger than 20 MB."));
    result.bytes = bytes.size();

    const TextDecoding::Result decoded = TextDecoding::decode(bytes);
    switch (decoded.problem) {
    case TextDecoding::Problem::Binary:
        return refuse(tr("it holds NUL bytes, so it is not a text file."));
    case TextDecoding::Problem::Undecodable:
        return refuse(tr("its bytes are not text in UTF-8, UTF-16 or Windows-1252."));
    case TextDecoding::Problem::None:
        break;
    }
    result.text.title = titleFor(path);
    result.text.text = TextDecoding::normalized(decoded.text);
    return result;
}

QString TextFileImport::titleFor(const QString &path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    return TitleRules::storedTitle(base.isEmpty() ? info.fileName() : base);
}
