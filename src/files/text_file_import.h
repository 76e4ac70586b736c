#pragma once

#include <QCoreApplication>
#include <QString>

// A text read from a file, ready for the collection: its title and its text with CR LF line
// ends.
struct ImportedText
{
    QString title;
    QString text;
};

// Reads one text file for the collection: the encoding by TextDecoding, every line end made
// CR LF, the file's base name as the title. Markdown and other plain text are read as they
// stand. Folders, unreadable files, files over the size limit and files that are not text are
// refused with a sentence that names the file and the reason.
class TextFileImport final
{
    Q_DECLARE_TR_FUNCTIONS(TextFileImport)

public:
    TextFileImport() = delete;

    static constexpr qint64 maximumBytes = 20 * 1024 * 1024;

    struct Result
    {
        ImportedText text;
        QString refusal;  // empty when the file was read
        qint64 bytes = 0; // how many bytes were read
        bool ok() const { return refusal.isEmpty(); }
    };

    static Result read(const QString &path);

    // The base name: "Ode.to joy.txt" gives "Ode.to joy"; a name that is all extension
    // (".poem") stays whole.
    static QString titleFor(const QString &path);
};
