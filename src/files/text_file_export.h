#pragma once

#include "storage/file_result.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Writes texts of the collection as UTF-8 .txt files, one per text, named from the title.
class TextFileExport final
{
    Q_DECLARE_TR_FUNCTIONS(TextFileExport)

public:
    TextFileExport() = delete;

    static inline const QString extension = QStringLiteral(".txt");

    // A file name for the title, valid on every common file system: the characters that some
    // system forbids (< > : " / \ | ? * and the control characters) become '_', a leading dot
    // (a hidden file) too, trailing dots and blanks go, a reserved device name gets a '_', and
    // the name is cut to fit 255 bytes. The extension is added.
    static QString fileNameFor(const QString &title);

    // The paths in `folder` for the titles, in order; titles that give the same name (letter
    // case ignored) are told apart as "Name (2).txt", "Name (3).txt".
    static QStringList targetPaths(const QString &folder, const QStringList &titles);

    // Writes the text through a save file: the file is either complete or untouched.
    static FileResult save(const QString &path, const QString &text);

    struct Outcome
    {
        int saved = 0;
        int skipped = 0;
        FileResult result; // the first failure; the files after it are not tried
    };
    // Saves texts.at(i) at paths.at(i); an existing file is replaced only when asked to,
    // otherwise skipped.
    static Outcome saveAll(const QStringList &paths, const QStringList &texts,
                           bool replaceExisting);
};
