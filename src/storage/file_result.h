#pragma once

#include <QString>

// The outcome of reading or writing one of the program's files: success, or what went wrong
// in words the message dialog can show as they are.
class FileResult final
{
public:
    enum class Error {
        None,
        OpenFailed,      // the file could not be opened for reading
        Truncated,       // the file ends before a declared name or value is complete
        XmlForm,         // the XML table form, which this program does not read
        UnsupportedType, // a field definition with a type code the table does not know
        Malformed,       // numbers in the file that cannot be right
        NotACollection,  // a table file without the fields of the collection
        WriteFailed,     // the file could not be written; the old one is untouched
        CopyFailed,      // a damaged file could not be copied aside, so it was not replaced
        FolderFailed,    // the data folder could not be created
        NotAPlainFile,   // a link that leads nowhere, a folder, a pipe or a device
        ReadOnly,        // this run writes nothing (the folder is in use or missing)
    };

    FileResult() = default;
    static FileResult success() { return {}; }
    static FileResult failure(Error error, const QString &message)
    {
        FileResult result;
        result.m_error = error;
        result.m_message = message;
        return result;
    }

    // Success that the user should hear of all the same (a merge, a repair).
    static FileResult notice(const QString &message)
    {
        FileResult result;
        result.m_message = message;
        return result;
    }

    bool ok() const { return m_error == Error::None; }
    Error error() const { return m_error; }
    // Empty on a plain success; otherwise complete sentences for the user.
    QString message() const { return m_message; }

private:
    Error m_error = Error::None;
    QString m_message;
};
