// Feeds arbitrary bytes to the table file reader. Whatever it reads must survive a write and
// a second read unchanged, and the table must stay usable with its cursor operations.
#include "storage/mem_table.h"
#include "storage/table_file.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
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

    // What was read, written again, reads back the same and writes the same bytes.
    const QByteArray written = TableFile::write(table);
    MemTable again;
    check(TableFile::read(written, again).ok());
    check(again.fields() == table.fields());
    if (!table.fields().isEmpty())
        check(again.rows() == table.rows());
    check(TableFile::write(again) == written);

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
