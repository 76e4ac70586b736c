/*
 * Converts between the program's Settings and a one-row MemTable, and reads or writes that table
 * as a file. One list of field names and types drives table creation and checking, while reading
 * and writing go field by field and find their columns by name. On load the table passes from
 * TableFile through checkTable and fromTable, and whatever cannot be used leaves the initial value
 * in place. Problems travel in the FileResult beside settings that stay usable, so a failed load
 * still yields a full Settings.
 */
#include "settings/settings_store.h"

#include "storage/data_file.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"

#include <QDir>

#include <functional>
#include <optional>

namespace {

struct FieldDefinition
{
    const char *name;
    MemTable::FieldType type;
};

// A new setting needs an entry here and a line in both fromTable and toTable. The type given here
// must match the reader and the encoder used there, because RowReader ignores a field whose type
// differs from the one it asks for.
constexpr FieldDefinition fieldDefinitions[] = {
    {"left", MemTable::ftInteger},
    {"top", MemTable::ftInteger},
    {"width", MemTable::ftInteger},
    {"height", MemTable::ftInteger},
    {"fontsize", MemTable::ftInteger},
    {"maximized", MemTable::ftInteger},
    {"item", MemTable::ftInteger},
    {"bold", MemTable::ftBoolean},
    {"italic", MemTable::ftBoolean},
    {"linenumbers", MemTable::ftBoolean},
    {"showline", MemTable::ftBoolean},
    {"showonclick", MemTable::ftBoolean},
    {"fontcolor", MemTable::ftInteger},
    {"backgroundcolor", MemTable::ftInteger},
    {"backgroundimageindex", MemTable::ftInteger},
    {"currentlabel", MemTable::ftInteger},
    {"uniform", MemTable::ftBoolean},
    {"trackposition", MemTable::ftInteger},
    {"trackmax", MemTable::ftInteger},
    {"toolbar", MemTable::ftBoolean},
    {"hints", MemTable::ftBoolean},
};

// Reads the first row's fields by name; a field the file lacks, a value of another type
// or no value at all reads as nothing.
class RowReader
{
public:
    explicit RowReader(const MemTable &table)
        : m_table(table)
    {}

    std::optional<qint32> integer(const char *name) const
    {
        const QByteArray *value = find(name, MemTable::ftInteger);
        return value ? std::optional(MemTable::decodeInteger(*value)) : std::nullopt;
    }

    std::optional<bool> boolean(const char *name) const
    {
        const QByteArray *value = find(name, MemTable::ftBoolean);
        return value ? std::optional(MemTable::decodeBoolean(*value)) : std::nullopt;
    }

private:
    // Checks in turn that there is a row, that the field exists, that its type matches and that it
    // has a value. The type comes before any decoding, so a decoder only gets bytes stored under
    // its own kind. The pointer returned leads into the table's own row and holds only while the
    // table is unchanged.
    const QByteArray *find(const char *name, int type) const
    {
        if (m_table.rows().isEmpty())
            return nullptr;
        const qsizetype index = m_table.fieldIndex(name);
        if (index < 0 || m_table.fields().at(index).type != type)
            return nullptr;
        const QByteArray &value = m_table.rows().constFirst().at(index);
        return value.isEmpty() ? nullptr : &value;
    }

    // Held by reference, so the table must outlive the reader.
    const MemTable &m_table;
};

// Leaves the target as it was when the field gives nothing or inRange refuses the value, so the
// caller puts the fallback into the target beforehand.
void readInteger(const RowReader &row, const char *name, int &target,
                 const std::function<bool(qint32)> &inRange)
{
    if (const auto value = row.integer(name); value && inRange(*value))
        target = *value;
}

void readBoolean(const RowReader &row, const char *name, bool &target)
{
    if (const auto value = row.boolean(name))
        target = *value;
}

} // namespace

MemTable SettingsStore::createTable()
{
    MemTable table;
    for (const FieldDefinition &field : fieldDefinitions)
        table.addField(field.name, field.type);
    return table;
}

// Starts from a default Settings and overwrites only what the row supplies acceptably. A table
// without rows therefore returns the initial settings unchanged.
Settings SettingsStore::fromTable(const MemTable &table)
{
    Settings s;
    const RowReader row(table);
    const auto any = [](qint32) { return true; };

    // The four bounds are taken as a unit: one that is absent or out of range drops the whole
    // geometry. With left 10, top 10, width 0 and height 300, the width fails its lower limit of 1
    // and no rectangle is made.
    const auto left = row.integer("left");
    const auto top = row.integer("top");
    const auto width = row.integer("width");
    const auto height = row.integer("height");
    // Bounds far beyond any screen are dropped before a QRect is made of them, whose corner
    // would not even fit its integers.
    const auto within = [](std::optional<qint32> v, int low, int high) {
        return v && *v >= low && *v <= high;
    };
    constexpr int far = Settings::maximumExtent;
    if (within(left, -far, far) && within(top, -far, far) && within(width, 1, far) &&
        within(height, 1, far))
        s.geometry = QRect(*left, *top, *width, *height);

    readInteger(row, "fontsize", s.fontSize, [](qint32 v) {
        return v >= Settings::minimumFontSize && v <= Settings::maximumFontSize;
    });
    // An empty optional equals neither 0 nor 1, so a missing field and a stray number such as 2
    // both leave the initial state.
    if (const auto maximized = row.integer("maximized"); maximized == 0 || maximized == 1)
        s.maximized = *maximized == 1;
    readInteger(row, "item", s.item, [](qint32 v) { return v >= 0; });
    readBoolean(row, "bold", s.bold);
    readBoolean(row, "italic", s.italic);
    readBoolean(row, "linenumbers", s.lineNumbers);
    readBoolean(row, "showline", s.showLine);
    readBoolean(row, "showonclick", s.showOnClick);
    readInteger(row, "fontcolor", s.fontColor, any);
    readInteger(row, "backgroundcolor", s.backgroundColor, any);
    readInteger(row, "backgroundimageindex", s.backgroundImageIndex,
                [](qint32 v) { return v >= -1 && v <= 1; });
    readInteger(row, "currentlabel", s.currentLabel,
                [](qint32 v) { return v >= 1 && v <= Settings::modeCount; });
    readBoolean(row, "uniform", s.uniform);
    // The maximum has to be read before the position, whose upper limit it is. With trackmax 10
    // stored, a trackposition of 12 is refused. If trackmax itself is refused, say as 0, the
    // position is measured against the initial maximum instead.
    readInteger(row, "trackmax", s.trackMax, [](qint32 v) { return v >= 1; });
    const int trackMax = s.trackMax;
    readInteger(row, "trackposition", s.trackPosition,
                [trackMax](qint32 v) { return v >= 1 && v <= trackMax; });
    readBoolean(row, "toolbar", s.toolbar);
    readBoolean(row, "hints", s.hints);
    return s;
}

// Builds the empty table first and fills the row through its field index, so the order of the put
// calls does not matter. Each name has to be one of fieldDefinitions, as put does not check that
// the lookup found a column.
MemTable SettingsStore::toTable(const Settings &s)
{
    MemTable table = createTable();
    MemTable::Row row(table.fieldCount());
    const auto put = [&](const char *name, const QByteArray &value) {
        row[table.fieldIndex(name)] = value;
    };
    // Without a geometry the four cells get no value, which RowReader reads back as nothing, so
    // the absence survives a save and a load.
    if (s.geometry) {
        put("left", MemTable::encodeInteger(s.geometry->x()));
        put("top", MemTable::encodeInteger(s.geometry->y()));
        put("width", MemTable::encodeInteger(s.geometry->width()));
        put("height", MemTable::encodeInteger(s.geometry->height()));
    }
    put("fontsize", MemTable::encodeInteger(s.fontSize));
    put("maximized", MemTable::encodeInteger(s.maximized ? 1 : 0));
    put("item", MemTable::encodeInteger(s.item));
    put("bold", MemTable::encodeBoolean(s.bold));
    put("italic", MemTable::encodeBoolean(s.italic));
    put("linenumbers", MemTable::encodeBoolean(s.lineNumbers));
    put("showline", MemTable::encodeBoolean(s.showLine));
    put("showonclick", MemTable::encodeBoolean(s.showOnClick));
    put("fontcolor", MemTable::encodeInteger(s.fontColor));
    put("backgroundcolor", MemTable::encodeInteger(s.backgroundColor));
    put("backgroundimageindex", MemTable::encodeInteger(s.backgroundImageIndex));
    put("currentlabel", MemTable::encodeInteger(s.currentLabel));
    put("uniform", MemTable::encodeBoolean(s.uniform));
    put("trackposition", MemTable::encodeInteger(s.trackPosition));
    put("trackmax", MemTable::encodeInteger(s.trackMax));
    put("toolbar", MemTable::encodeBoolean(s.toolbar));
    put("hints", MemTable::encodeBoolean(s.hints));
    table.appendRow(row);
    return table;
}

// A known field that is absent passes, since fromTable falls back for it, and fields with unknown
// names are not looked at. A table with no row passes too; two rows are reported.
FileResult SettingsStore::checkTable(const MemTable &table, const QString &path)
{
    for (const FieldDefinition &field : fieldDefinitions) {
        const qsizetype index = table.fieldIndex(field.name);
        if (index >= 0 && table.fields().at(index).type != field.type) {
            return FileResult::failure(
                FileResult::Error::Malformed,
                tr("%1 stores the setting %2 as another kind of value than its own.")
                    .arg(QDir::toNativeSeparators(path), QLatin1StringView(field.name)));
        }
    }
    if (table.recordCount() > 1) {
        return FileResult::failure(FileResult::Error::Malformed,
                                   tr("%1 holds %2 rows of settings instead of one.")
                                       .arg(QDir::toNativeSeparators(path))
                                       .arg(table.recordCount()));
    }
    return FileResult::success();
}

SettingsStore::LoadResult SettingsStore::load(const QString &path, bool readOnly)
{
    LoadResult loaded;
    if (path.isEmpty())
        return loaded;
    // With nothing at the path the state stays Fresh. A read-only start skips the write and
    // reports success.
    if (!DataFile::isTaken(path)) {
        // A fresh start leaves the definitions behind at once; the row follows at the close.
        if (!readOnly)
            loaded.result = TableFile::save(path, createTable());
        return loaded;
    }
    MemTable table;
    // The structure is checked only after a clean read, so a read error is reported rather than
    // replaced by a later finding.
    loaded.result = TableFile::load(path, table);
    if (loaded.result.ok())
        loaded.result = checkTable(table, path);
    // This looks at the rows, not at the result: rows recovered before a read error, or the first
    // of two rows, are still used. A file with definitions but no row stays Fresh.
    if (!table.rows().isEmpty()) {
        loaded.state = State::Loaded;
        loaded.settings = fromTable(table);
    }
    if (loaded.result.ok())
        return loaded;

    QString message = loaded.result.message() % u' ' %
                      tr("The initial settings are used for what could not be read.");
    // These two errors rule out the copy. Other failures get one unless the load is read-only, and
    // if copying fails its own message is appended instead of the copy's path.
    const bool readable = loaded.result.error() != FileResult::Error::OpenFailed &&
                          loaded.result.error() != FileResult::Error::NotAPlainFile;
    if (readable && !readOnly) {
        QString copy;
        const FileResult copied = DataFile::copyAside(path, copy);
        message += u' ' % (copied.ok() ? tr("The file is copied to %1, so nothing in it is lost.")
                                             .arg(QDir::toNativeSeparators(copy))
                                       : copied.message());
    }
    // Keeps the original kind of error, so callers can still tell the cases apart, and swaps in
    // the extended message.
    loaded.result = FileResult::failure(loaded.result.error(), message);
    return loaded;
}

FileResult SettingsStore::save(const QString &path, const Settings &settings)
{
    if (path.isEmpty())
        return FileResult::success();
    return TableFile::save(path, toTable(settings));
}
