#pragma once

#include "settings/settings.h"
#include "storage/file_result.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class MemTable;

// settings.dat: a table of 21 named fields with at most one row. A missing file is written
// at once with the definitions and no row; a field that is missing, without value or out of
// its range falls back to its initial value, so any file gives settings the program can use.
class SettingsStore final
{
    Q_DECLARE_TR_FUNCTIONS(SettingsStore)

public:
    enum class State {
        Fresh,  // no settings were read: keep the initial look, centre the window
        Loaded, // the file's row was read: apply it when the main window is first shown
    };

    struct LoadResult
    {
        State state = State::Fresh;
        Settings settings;
        // Not ok when the file could not be read or the fresh file not written; the settings
        // are usable all the same.
        FileResult result;
    };

    SettingsStore() = delete;

    // The 21 definitions in their stored order, closed and without rows.
    static MemTable createTable();

    // An empty path gives the initial settings and writes nothing. A file that cannot be read
    // whole (cut, of the wrong kinds, more than one row) gives what could be read and the
    // initial values for the rest; the result says so, and unless `readOnly` the file is
    // copied aside first, as it is written over at the close.
    static LoadResult load(const QString &path, bool readOnly = false);
    // Replaces settings.dat with one row holding the values; nothing happens for an empty
    // path.
    static FileResult save(const QString &path, const Settings &settings);

    // The values of the table's first row, each checked against its range.
    static Settings fromTable(const MemTable &table);
    // Damage that reading the table file cannot see: a known field of another kind than its
    // own, or more than the one row.
    static FileResult checkTable(const MemTable &table, const QString &path);
    static MemTable toTable(const Settings &settings);
};
