// Feeds arbitrary bytes to the table file reader. Whatever it reads must survive a write and
// a second read unchanged, and the table must stay usable with its cursor operations.
#include "storage/mem_table.h"
#include "storage/table_file.h"
// Feeds arbitrary bytes to the table file reader. A file that reads whole writes back byte for
// byte when it is in the form the program writes; whatever it reads survives a write and a
// second read unchanged, and the table stays usable with its cursor operations. The same bytes
// as settings.dat always give settings that write a file which reads whole.
#include "settings/settings_store.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Version 3, type words of one byte and no field-object entries: nothing in such a file is
// put into another form when it is written back.
bool inWrittenForm(QByteArrayView bytes)
{
    qsizetype pos = 0;
    const auto u16 = [&](quint16 &value) {
        if (bytes.size() - pos < 2)
            return false;
        value = quint16(uchar(bytes[pos]) | uchar(bytes[pos + 1]) << 8);
        pos += 2;
        return true;
    };
    quint16 version = 0;
    quint16 count = 0;
    if (!u16(version) || version != 3 || !u16(count))
        return false;
    for (int i = 0; i < count; ++i) {
        quint16 nameLength = 0;
        quint16 type = 0;
        quint16 size = 0;
        if (!u16(nameLength) || bytes.size() - pos < nameLength)
            return false;
        pos += nameLength;
        if (!u16(type) || type > 0xFF || !u16(size) || bytes.size() - pos < 4)
            return false;
        pos += 4;
    }
    quint16 fieldObjects = 0;
    return u16(fieldObjects) && fieldObjects == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    MemTable table;
    table.setActive(true);
    const FileResult result = TableFile::read(bytes, table);
    check(result.ok() || !result.message().isEmpty());
    check(table.recordCount() <= qsizetype(size));

    // What was read, written again, reads back the same and writes the same bytes; a file that
    // read whole comes back as it was. A damaged one may name a field twice, and stays so.
    const QByteArray written = TableFile::write(table);
    if (result.ok() && inWrittenForm(bytes))
        check(written == QByteArray(bytes.data(), bytes.size()));
    MemTable again;
    const FileResult reread = TableFile::read(written, again);
    check(reread.ok() || !result.ok());
    check(again.fields() == table.fields());
    if (!table.fields().isEmpty())
        check(again.rows() == table.rows());
    check(TableFile::write(again) == written);

    // The same bytes as settings.dat.
    (void)SettingsStore::checkTable(table, QString());
    MemTable settings;
    check(TableFile::read(TableFile::write(SettingsStore::toTable(SettingsStore::fromTable(table))),
                          settings)
              .ok());
    check(settings.recordCount() == 1);

    // Walk the rows and change the first one, as the stores do.
    for (qsizetype n = 1; n <= table.recordCount(); ++n) {
        check(table.setRecNo(n));
        for (qsizetype f = 0; f < table.fieldCount(); ++f) {
            (void)table.memo(f);
            (void)table.integer(f);
            (void)table.boolean(f);
        }
    }
    if (table.fieldCount() > 0 && table.setRecNo(1)) {
        table.edit();
        table.setMemo(0, QByteArrayLiteral("x"));
        table.post();
        table.deleteRecord();
    }
    return 0;
}
