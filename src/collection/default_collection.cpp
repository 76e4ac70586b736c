/*
 * Builds the bytes of the collection file for a first start, from two fixed titles and two texts
 * held as resources. fileBytes() puts them into a table made by CollectionStore, so the layout
 * matches what the store looks for on opening.
 */
#include "collection/default_collection.h"

#include "collection/collection_store.h"
#include "storage/mem_table.h"
#include "storage/table_file.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The resource files are kept with plain line feeds so that no checkout setting can change
// them; the collection stores CR LF.
QByteArray resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    // Carriage returns go first, so that a line end already stored as CR LF does not become CR CR
    // LF. "a\r\nb\n\n" turns into "a\nb\n\n", then "a\nb", and finally "a\r\nb".
    text.replace('\r', QByteArray());
    while (text.endsWith('\n'))
        text.chop(1);
    text.replace("\n", "\r\n");
    return text;
}

} // namespace

QString DefaultCollection::welcomeTitle()
{
    return u"Welcome to Versalo"_s;
}

QString DefaultCollection::practiceTitle()
{
    return u"Practice: The Tide"_s;
}

QByteArray DefaultCollection::welcomeText()
{
    return resourceText(u":/default_collection/welcome.txt"_s);
}

QByteArray DefaultCollection::practiceText()
{
    return resourceText(u":/default_collection/practice.txt"_s);
}

QByteArray DefaultCollection::fileBytes()
{
    MemTable table = CollectionStore::createTable();
    // The values follow the field order of createTable(), title before text. The titles are plain
    // ASCII, so their Latin-1 bytes are also the UTF-8 the store expects.
    table.appendRow({welcomeTitle().toLatin1(), welcomeText()});
    table.appendRow({practiceTitle().toLatin1(), practiceText()});
    return TableFile::write(table);
}
