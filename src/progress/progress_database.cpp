/*
 * Keeps the practice progress in one SQLite file, reached through a named Qt connection. open()
 * probes the file, brings its schema up to date and sets a damaged file aside; after that the
 * other methods write and read rows on the same connection. Rows hang on a text's id, which
 * textId() finds from the fingerprint and remembers in m_ids. SQL errors end in failWith(), which
 * sorts them into m_lastFault, while the methods themselves mostly return just true or false. The
 * writers open no transaction of their own: begin(), commit() and rollback() let the caller group
 * them.
 */
#include "progress/progress_database.h"
#include "storage/data_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// SQLite's primary result codes that tell the faults apart.
enum SqliteCode {
    Busy = 5,
    LockedCode = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26,
};

// How long the start waits for a file another program holds before it goes on without it.
constexpr int openBusyTimeoutMs = 250;

// Each step brings the schema from version n to n + 1; the last one gives schemaVersion.
const QList<QList<QString>> &migrations()
{
    // The entry at index n holds the statements that lead from version n to n + 1, and migrate()
    // picks them by that index. A step that files have already gone through must not be edited,
    // because those files will not run it again; a change of the schema needs a new step and a
    // higher schemaVersion. The cascades work only on a connection with foreign_keys switched on,
    // which probe() does.
    static const QList<QList<QString>> steps = {{
        u"CREATE TABLE texts(id INTEGER PRIMARY KEY, fingerprint TEXT NOT NULL UNIQUE, "
        "title TEXT NOT NULL, body TEXT NOT NULL, first_seen INTEGER NOT NULL, "
        "last_practised INTEGER NOT NULL DEFAULT 0, raised_amount INTEGER NOT NULL DEFAULT 0)"_s,
        u"CREATE TABLE sessions(id INTEGER PRIMARY KEY, text_id INTEGER NOT NULL "
        "REFERENCES texts(id) ON DELETE CASCADE, started_at INTEGER NOT NULL, "
        "duration_ms INTEGER NOT NULL, modes INTEGER NOT NULL, highest_amount INTEGER NOT NULL)"_s,
        u"CREATE INDEX sessions_by_text ON sessions(text_id)"_s,
        u"CREATE TABLE peeks(id INTEGER PRIMARY KEY, text_id INTEGER NOT NULL "
        "REFERENCES texts(id) ON DELETE CASCADE, at INTEGER NOT NULL, kind INTEGER NOT NULL, "
        "words TEXT NOT NULL)"_s,
        u"CREATE INDEX peeks_by_text ON peeks(text_id)"_s,
        u"CREATE TABLE recitations(id INTEGER PRIMARY KEY, text_id INTEGER NOT NULL "
        "REFERENCES texts(id) ON DELETE CASCADE, at INTEGER NOT NULL, score REAL NOT NULL, "
        "amount INTEGER NOT NULL, result TEXT NOT NULL)"_s,
        u"CREATE INDEX recitations_by_text ON recitations(text_id, at)"_s,
        u"CREATE TABLE reviews(id INTEGER PRIMARY KEY, text_id INTEGER NOT NULL "
        "REFERENCES texts(id) ON DELETE CASCADE, at INTEGER NOT NULL, grade INTEGER NOT NULL, "
        "source INTEGER NOT NULL)"_s,
        u"CREATE INDEX reviews_by_text ON reviews(text_id, at)"_s,
        u"CREATE TABLE line_outcomes(id INTEGER PRIMARY KEY, text_id INTEGER NOT NULL "
        "REFERENCES texts(id) ON DELETE CASCADE, at INTEGER NOT NULL, line INTEGER NOT NULL, "
        "known INTEGER NOT NULL)"_s,
        u"CREATE INDEX line_outcomes_by_text ON line_outcomes(text_id)"_s,
        // One row per word that was ever peeked at or missed: the counts and an ageing weight.
        u"CREATE TABLE word_marks(text_id INTEGER NOT NULL REFERENCES texts(id) "
        "ON DELETE CASCADE, word INTEGER NOT NULL, peeks INTEGER NOT NULL DEFAULT 0, "
        "misses INTEGER NOT NULL DEFAULT 0, weight REAL NOT NULL DEFAULT 0, "
        "weight_at INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(text_id, word)) WITHOUT ROWID"_s,
    }};
    return steps;
}

// Writes the numbers as text with single blanks, {3, 7, 12} as "3 7 12"; splitWords() reads them
// back.
QString joinWords(const QList<int> &words)
{
    QString joined;
    for (int word : words) {
        if (!joined.isEmpty())
            joined.append(u' ');
        joined.append(QString::number(word));
    }
    return joined;
}

QList<int> splitWords(QStringView joined)
{
    QList<int> words;
    for (QStringView part : joined.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int word = part.toInt(&ok);
        // A part that is not a number is dropped and the rest of the list is kept.
        if (ok)
            words.append(word);
    }
    return words;
}

// A null string would be bound as NULL.
QString notNull(const QString &text)
{
    return text.isNull() ? u""_s : text;
}

// The weight halves after one half-life and then falls ever more slowly: after three half-lives it
// is 1 / (1 + 3), a quarter. A mark dated later than now counts as age 0, so it is never raised
// above its stored weight. addWordMarks() has the same formula in SQL, and the two must stay
// alike.
double aged(double weight, qint64 weightAt, qint64 now)
{
    const double age = double(std::max<qint64>(0, now - weightAt));
    return weight / (1 + age / double(ProgressDatabase::weightHalfLifeMs));
}

} // namespace

ProgressDatabase::ProgressDatabase(const QString &connectionName)
    : m_connectionName(connectionName)
{}

ProgressDatabase::~ProgressDatabase()
{
    close();
}

void ProgressDatabase::close()
{
    // The inner block destroys the QSqlDatabase handle before removeDatabase(), which expects that
    // nothing uses the connection any more. The false keeps Qt from opening a closed connection
    // just to close it.
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_open = false;
    // The ids belong to the rows of one file and would point at wrong texts in another.
    m_ids.clear();
}

// Can be called again with another path, as it closes the old connection first. A damaged file is
// the one fault handled here; the others are handed back with the database left closed.
ProgressDatabase::OpenResult ProgressDatabase::open(const QString &path)
{
    close();
    m_path = path;
    const Fault fault = probe();
    if (fault == Fault::Damaged)
        return replaceDamaged();
    return {fault, QString(), false};
}

ProgressDatabase::OpenResult ProgressDatabase::replaceDamaged()
{
    // A damaged file is kept beside the fresh one, never written over.
    close();
    OpenResult result;
    result.damagedCopy = DataFile::freeCopyPath(m_path);
    // Without a copy nothing is removed: the damaged file stays where it is and the database stays
    // closed.
    if (!QFile::copy(m_path, result.damagedCopy)) {
        result.fault = Fault::Damaged;
        result.copyFailed = true;
        result.damagedCopy.clear();
        return result;
    }
    // The write-ahead log can hold commits that have not reached the main file yet. SQLite looks
    // for it under the database's name plus -wal, so the copy's log is named after the copy.
    if (QFileInfo::exists(m_path % u"-wal"_s))
        QFile::copy(m_path % u"-wal"_s, result.damagedCopy % u"-wal"_s);
    // The log and the shared-memory file belong to the old database and must not be met by the new
    // one.
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(m_path % suffix);
    // With the old file gone, this probe creates an empty one and takes it through the migrations
    // from version 0.
    result.fault = probe();
    return result;
}

// Opens m_path and checks it in steps, from reading the version to taking the write lock. Each
// failing step closes the connection again and returns its fault; m_open becomes true only after
// the last one.
ProgressDatabase::Fault ProgressDatabase::probe()
{
    m_lastFault = Fault::None;
    bool opened = false;
    {
        // The handle lives in this block only, so that close() below can remove the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
        db.setDatabaseName(m_path);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s % QString::number(openBusyTimeoutMs));
        opened = db.open();
        if (!opened)
            failWith(db.lastError().nativeErrorCode().toInt());
    }
    if (!opened) {
        close();
        // A failure to open that has no clearer cause is reported as a file that cannot be
        // written.
        return m_lastFault == Fault::Failed ? Fault::Unwritable : m_lastFault;
    }
    const auto giveUp = [this]() {
        const Fault fault = m_lastFault;
        close();
        return fault;
    };

    QSqlQuery version(QSqlDatabase::database(m_connectionName));
    // SQLite does not read the file when it opens it, so a file that is no database shows up at
    // this first query.
    if (!version.exec(u"PRAGMA user_version"_s) || !version.next()) {
        fail(version);
        return giveUp();
    }
    const int found = version.value(0).toInt();
    // A statement still being read would stand in the way of the change of journal mode below.
    version.finish();
    // A file of a later schema is left as it is: this code does not know what its tables mean.
    if (found > schemaVersion) {
        m_lastFault = Fault::NewerSchema;
        return giveUp();
    }
    // A new, empty file also reports version 0, so the count of its tables has to tell the two
    // apart.
    if (found == 0) {
        // Version 0 with tables in it is some other program's database.
        QSqlQuery tables(QSqlDatabase::database(m_connectionName));
        if (!tables.exec(u"SELECT count(*) FROM sqlite_master"_s) || !tables.next()) {
            fail(tables);
            return giveUp();
        }
        if (tables.value(0).toInt() > 0) {
            // Reported as damage, which makes open() copy the file aside and begin a fresh one.
            m_lastFault = Fault::Damaged;
            return giveUp();
        }
    }

    QSqlQuery journal(QSqlDatabase::database(m_connectionName));
    if (!journal.exec(u"PRAGMA journal_mode=WAL"_s) || !journal.next()) {
        fail(journal);
        return giveUp();
    }
    if (journal.value(0).toString().compare(u"wal"_s, Qt::CaseInsensitive) != 0) {
        m_lastFault = Fault::Unwritable;
        return giveUp();
    }
    journal.finish();
    // In WAL mode a committed transaction survives a crash of the program with NORMAL; only
    // a power cut can take the last commits.
    if (!exec(u"PRAGMA synchronous=NORMAL"_s) || !exec(u"PRAGMA foreign_keys=ON"_s))
        return giveUp();
    // Taking the write lock proves the file can be written and is no other program's.
    if (!exec(u"BEGIN IMMEDIATE"_s))
        return giveUp();
    // The tables and user_version are written in one transaction, so a step that fails halfway
    // leaves the file at its old version and the next start can try again.
    if (!migrate(found) || !exec(u"COMMIT"_s)) {
        exec(u"ROLLBACK"_s);
        return giveUp();
    }
    if (!exec(u"PRAGMA busy_timeout="_s % QString::number(busyTimeoutMs)))
        return giveUp();
    // Until here begin(), commit() and the loading methods treat the database as closed.
    m_open = true;
    return Fault::None;
}

// Runs the missing steps in order: from version 0 it starts with steps.at(0) and stops before
// schemaVersion. It expects the caller to hold the transaction.
bool ProgressDatabase::migrate(int fromVersion)
{
    const QList<QList<QString>> &steps = migrations();
    for (int version = fromVersion; version < schemaVersion; ++version) {
        for (const QString &sql : steps.at(version)) {
            if (!exec(sql))
                return false;
        }
    }
    if (fromVersion == schemaVersion)
        return true;
    return exec(u"PRAGMA user_version="_s % QString::number(schemaVersion));
}

// Looks for damage only and reports nothing else; it neither closes nor replaces the file.
ProgressDatabase::Fault ProgressDatabase::verify()
{
    if (!m_open)
        return Fault::None;
    QSqlQuery check(QSqlDatabase::database(m_connectionName));
    if (!check.exec(u"PRAGMA quick_check"_s)) {
        fail(check);
        // A check that could not run, for instance because the file was locked, says nothing about
        // the file's state and does not count as damage.
        return m_lastFault == Fault::Damaged ? Fault::Damaged : Fault::None;
    }
    // quick_check answers with the single row "ok" or with rows that describe problems, so the
    // first row decides.
    if (check.next() && check.value(0).toString() != u"ok"_s)
        return Fault::Damaged;
    return Fault::None;
}

bool ProgressDatabase::exec(const QString &sql)
{
    // The false means that a closed connection is not opened on the quiet; the statement then
    // fails and is reported like any other.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(sql))
        return fail(query);
    return true;
}

// The variant for a prepared query whose values are already bound.
bool ProgressDatabase::exec(QSqlQuery &query)
{
    if (!query.exec())
        return fail(query);
    return true;
}

// Returns false, as failWith() does in each case, so that callers can write return fail(query).
bool ProgressDatabase::fail(const QSqlQuery &query)
{
    return failWith(query.lastError().nativeErrorCode().toInt());
}

bool ProgressDatabase::failWith(int nativeCode)
{
    // An extended result code carries its primary code in the low byte: 517 & 0xff = 5, so that
    // kind of busy also counts as Locked. A missing code is read as 0 and ends in Failed.
    switch (nativeCode & 0xff) {
    case Busy:
    case LockedCode:
        m_lastFault = Fault::Locked;
        break;
    case ReadOnly:
    case CantOpen:
        m_lastFault = Fault::Unwritable;
        break;
    case Full:
        m_lastFault = Fault::DiskFull;
        break;
    case Corrupt:
    case NotADatabase:
        m_lastFault = Fault::Damaged;
        break;
    case IoError:
    default:
        m_lastFault = Fault::Failed;
        break;
    }
    return false;
}

// IMMEDIATE takes the write lock at once, so a file held by another writer is noticed here and not
// in the middle of the records.
bool ProgressDatabase::begin()
{
    return m_open && exec(u"BEGIN IMMEDIATE"_s);
}

bool ProgressDatabase::commit()
{
    return m_open && exec(u"COMMIT"_s);
}

void ProgressDatabase::rollback()
{
    if (m_open) {
        // Run directly and not through exec(), so that a failing ROLLBACK does not overwrite the
        // fault that led to it.
        QSqlQuery query(QSqlDatabase::database(m_connectionName));
        query.exec(u"ROLLBACK"_s);
    }
}

// Once the file would need more pages than this, SQLite reports it as full, which failWith() turns
// into DiskFull.
bool ProgressDatabase::setMaximumPageCount(int pages)
{
    return m_open && exec(u"PRAGMA max_page_count="_s % QString::number(pages));
}

// Returns 0 both when there is no such text and when the query failed; SQLite numbers the rows
// from 1. A caller that must tell the two apart clears m_lastFault first and looks at it
// afterwards, as noteText(), rekey() and forget() do.
qint64 ProgressDatabase::textId(const QByteArray &fingerprint, bool make)
{
    if (const auto it = m_ids.constFind(fingerprint); it != m_ids.constEnd())
        return it.value();
    QSqlQuery find(QSqlDatabase::database(m_connectionName));
    find.prepare(u"SELECT id FROM texts WHERE fingerprint = ?"_s);
    // Bound as text: a QByteArray would be bound as a blob, and SQLite never finds a blob equal to
    // a text.
    find.addBindValue(QString::fromLatin1(fingerprint));
    if (!exec(find))
        return 0;
    if (find.next()) {
        const qint64 id = find.value(0).toLongLong();
        m_ids.insert(fingerprint, id);
        return id;
    }
    if (!make)
        return 0;
    // Records for a text nobody named first still find a home; noteText fills it in.
    if (!noteText(fingerprint, QString(), QString()))
        return 0;
    // noteText() has put the id there. It calls this method back with make set to false, so the
    // two do not go round in circles.
    return m_ids.value(fingerprint);
}

// Inserts the text or brings its title and body up to date; the history that hangs on the id is
// not touched.
bool ProgressDatabase::noteText(const QByteArray &fingerprint, const QString &title,
                                const QString &body)
{
    if (!m_open)
        return false;
    // Cleared so that a 0 from textId() with no fault means a new text, and one with a fault does
    // not lead to an insert.
    m_lastFault = Fault::None;
    const qint64 known = textId(fingerprint, false);
    if (m_lastFault != Fault::None)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    if (known != 0) {
        // With both empty the stored title and body stay; if just one is empty, both are still
        // overwritten.
        if (title.isEmpty() && body.isEmpty())
            return true;
        query.prepare(u"UPDATE texts SET title = ?, body = ? WHERE id = ?"_s);
        query.addBindValue(notNull(title));
        query.addBindValue(notNull(body));
        query.addBindValue(known);
        return exec(query);
    }
    // strftime gives whole seconds as text, so the cast and the factor 1000 turn them into
    // milliseconds: '1700000000' becomes 1700000000000.
    query.prepare(u"INSERT INTO texts(fingerprint, title, body, first_seen) VALUES(?, ?, ?, "
                  "CAST(strftime('%s','now') AS INTEGER) * 1000)"_s);
    query.addBindValue(QString::fromLatin1(fingerprint));
    query.addBindValue(notNull(title));
    query.addBindValue(notNull(body));
    if (!exec(query))
        return false;
    m_ids.insert(fingerprint, query.lastInsertId().toLongLong());
    return true;
}

// The max keeps the later time when records come in out of order or the clock was set back.
bool ProgressDatabase::touchText(qint64 id, qint64 at)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(u"UPDATE texts SET last_practised = max(last_practised, ?) WHERE id = ?"_s);
    query.addBindValue(at);
    query.addBindValue(id);
    return exec(query);
}

bool ProgressDatabase::addSession(const PracticeSessionRecord &record)
{
    const qint64 id = textId(record.fingerprint);
    if (id == 0)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(u"INSERT INTO sessions(text_id, started_at, duration_ms, modes, "
                  "highest_amount) VALUES(?, ?, ?, ?, ?)"_s);
    query.addBindValue(id);
    query.addBindValue(record.startedAt);
    query.addBindValue(record.durationMs);
    query.addBindValue(record.modes);
    query.addBindValue(record.highestAmount);
    // The text counts as practised when the session ended: a start at 1,000 with a duration of
    // 25,000 gives 26,000.
    return exec(query) && touchText(id, record.startedAt + record.durationMs);
}

// Adds one peek or one miss for each entry of words; a word listed twice counts twice. A stored
// weight of 1 that is one half-life old becomes 0.5 plus the new weight. The right-hand sides of
// the DO UPDATE see the row as it was, so the ageing uses the old weight_at even though the same
// statement replaces it.
bool ProgressDatabase::addWordMarks(qint64 id, const QList<int> &words, qint64 at, double weight,
                                    bool isMiss)
{
    if (words.isEmpty())
        return true;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    // The weight so far ages hyperbolically up to now, then the new mark is added.
    query.prepare(u"INSERT INTO word_marks(text_id, word, peeks, misses, weight, weight_at) "
                  "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(text_id, word) DO UPDATE SET "
                  "peeks = peeks + excluded.peeks, misses = misses + excluded.misses, "
                  "weight = weight / (1.0 + max(0, excluded.weight_at - weight_at) / ?) "
                  "+ excluded.weight, weight_at = max(weight_at, excluded.weight_at)"_s);
    for (int word : words) {
        // Negative numbers stand for no stored word and get no row.
        if (word < 0)
            continue;
        // After each exec Qt starts counting the positions from the first again, so the values
        // have to be added in the order of the question marks.
        query.addBindValue(id);
        query.addBindValue(word);
        query.addBindValue(isMiss ? 0 : 1);
        query.addBindValue(isMiss ? 1 : 0);
        query.addBindValue(weight);
        query.addBindValue(at);
        // Bound as a double on purpose of the division: between two integers SQLite would cut the
        // quotient, and an age below one half-life would count as 0.
        query.addBindValue(double(weightHalfLifeMs));
        if (!exec(query))
            return false;
    }
    return true;
}

// Stores the peek and marks its words; last_practised is left to the session, which moves it when
// it is added.
bool ProgressDatabase::addPeek(const PeekRecord &record)
{
    const qint64 id = textId(record.fingerprint);
    if (id == 0)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(u"INSERT INTO peeks(text_id, at, kind, words) VALUES(?, ?, ?, ?)"_s);
    query.addBindValue(id);
    query.addBindValue(record.at);
    query.addBindValue(static_cast<int>(record.kind));
    query.addBindValue(joinWords(record.words));
    return exec(query) && addWordMarks(id, record.words, record.at, peekWeight, false);
}

// Writes the recitation, its review, the marks of the missed words and the time of practice. The
// chain stops at the first failure and leaves the earlier rows written, so the caller needs a
// transaction around it.
bool ProgressDatabase::addRecitation(const RecitationRecord &record, Grade grade)
{
    const qint64 id = textId(record.fingerprint);
    if (id == 0)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(u"INSERT INTO recitations(text_id, at, score, amount, result) "
                  "VALUES(?, ?, ?, ?, ?)"_s);
    query.addBindValue(id);
    query.addBindValue(record.at);
    query.addBindValue(record.score);
    query.addBindValue(record.amount);
    query.addBindValue(QString::fromUtf8(record.resultJson));
    return exec(query) &&
           addReview(record.fingerprint, record.at, grade, ReviewSource::Recitation) &&
           addWordMarks(id, record.missedWords, record.at, missWeight, true) &&
           touchText(id, record.at);
}

bool ProgressDatabase::addReview(const QByteArray &fingerprint, qint64 at, Grade grade,
                                 ReviewSource source)
{
    const qint64 id = textId(fingerprint);
    if (id == 0)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(u"INSERT INTO reviews(text_id, at, grade, source) VALUES(?, ?, ?, ?)"_s);
    query.addBindValue(id);
    query.addBindValue(at);
    // The numbers of the enum values are part of the file: loadProgress() turns them back with
    // Grades::fromNumber(), so they must not be renumbered.
    query.addBindValue(static_cast<int>(grade));
    query.addBindValue(static_cast<int>(source));
    return exec(query);
}

bool ProgressDatabase::addLineOutcome(const QByteArray &fingerprint, qint64 at, int line,
                                      bool known, const QList<int> &lineWords)
{
    const qint64 id = textId(fingerprint);
    if (id == 0)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(u"INSERT INTO line_outcomes(text_id, at, line, known) VALUES(?, ?, ?, ?)"_s);
    query.addBindValue(id);
    query.addBindValue(at);
    query.addBindValue(line);
    query.addBindValue(known ? 1 : 0);
    if (!exec(query) || !touchText(id, at))
        return false;
    // A line that was not known counts as a miss for each of its words; a known one is finished
    // here.
    return known || addWordMarks(id, lineWords, at, missWeight, true);
}

bool ProgressDatabase::setRaisedAmount(const QByteArray &fingerprint, int amount)
{
    const qint64 id = textId(fingerprint);
    if (id == 0)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(u"UPDATE texts SET raised_amount = ? WHERE id = ?"_s);
    query.addBindValue(amount);
    query.addBindValue(id);
    return exec(query);
}

// Moves the history of a text to a new fingerprint after its words were renumbered. Marks and
// peeks are read and translated first, then the rows are renamed or joined to an existing text,
// and the marks are written back last. A failure in between returns at once with part of the work
// done, so this belongs in a transaction.
bool ProgressDatabase::rekey(const QByteArray &oldFingerprint, const QByteArray &newFingerprint,
                             const QString &title, const QString &body,
                             const QList<int> &newIndexOfOld)
{
    if (!m_open)
        return false;
    m_lastFault = Fault::None;
    const qint64 oldId = textId(oldFingerprint, false);
    if (m_lastFault != Fault::None)
        return false;
    // Nothing has to move when the old text is unknown or the fingerprint is the same; then only
    // title and body are noted.
    if (oldId == 0 || oldFingerprint == newFingerprint)
        return noteText(newFingerprint, title, body);

    // With newIndexOfOld = {0, 2, -1}, word 1 becomes 2, while word 2 and any number from 3 on
    // give -1, which means gone.
    const auto mapWord = [&](int word) {
        return word >= 0 && word < newIndexOfOld.size() ? newIndexOfOld.at(word) : -1;
    };
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);

    // The word marks are read, renumbered and written back; marks of words that are gone go
    // with them.
    struct Mark
    {
        int word;
        qint64 peeks;
        qint64 misses;
        double weight;
        qint64 weightAt;
    };
    // Renumbering the rows in place could run into the primary key of text and word, for instance
    // when words 1 and 2 change places. So the marks are all held here while the table is cleared.
    QList<Mark> marks;
    {
        QSqlQuery read(db);
        read.prepare(u"SELECT word, peeks, misses, weight, weight_at FROM word_marks "
                     "WHERE text_id = ?"_s);
        read.addBindValue(oldId);
        if (!exec(read))
            return false;
        while (read.next()) {
            const int word = mapWord(read.value(0).toInt());
            if (word >= 0)
                marks.append({word, read.value(1).toLongLong(), read.value(2).toLongLong(),
                              read.value(3).toDouble(), read.value(4).toLongLong()});
        }
    }
    // Collected before the first update, so that no row is changed while the same table is still
    // being read.
    QList<std::pair<qint64, QString>> peeks;
    {
        QSqlQuery read(db);
        read.prepare(u"SELECT id, words FROM peeks WHERE text_id = ?"_s);
        read.addBindValue(oldId);
        if (!exec(read))
            return false;
        while (read.next()) {
            QList<int> words;
            for (int word : splitWords(read.value(1).toString())) {
                if (const int mapped = mapWord(word); mapped >= 0)
                    words.append(mapped);
            }
            peeks.append({read.value(0).toLongLong(), joinWords(words)});
        }
    }
    QSqlQuery query(db);
    query.prepare(u"DELETE FROM word_marks WHERE text_id = ?"_s);
    query.addBindValue(oldId);
    if (!exec(query))
        return false;
    query.prepare(u"UPDATE peeks SET words = ? WHERE id = ?"_s);
    for (const auto &[peekId, words] : std::as_const(peeks)) {
        query.addBindValue(words);
        query.addBindValue(peekId);
        if (!exec(query))
            return false;
    }

    qint64 targetId = textId(newFingerprint, false);
    if (targetId != 0) {
        // The new text already has a history: the old one joins it.
        for (const QString &table :
             {u"sessions"_s, u"peeks"_s, u"recitations"_s, u"reviews"_s, u"line_outcomes"_s}) {
            // A table name cannot be bound, so it is put into the statement; the names come from
            // the fixed list above.
            query.prepare(u"UPDATE "_s % table % u" SET text_id = ? WHERE text_id = ?"_s);
            query.addBindValue(targetId);
            query.addBindValue(oldId);
            if (!exec(query))
                return false;
        }
        // The old row's time is read inside the update, so this has to come before the row is
        // deleted. The target keeps its own first_seen and raised_amount.
        query.prepare(u"UPDATE texts SET last_practised = max(last_practised, "
                      "(SELECT last_practised FROM texts WHERE id = ?)), title = ?, body = ? "
                      "WHERE id = ?"_s);
        query.addBindValue(oldId);
        query.addBindValue(notNull(title));
        query.addBindValue(notNull(body));
        query.addBindValue(targetId);
        if (!exec(query))
            return false;
        // Only now that the sessions, peeks and other rows point at the target may the old row go:
        // the cascade would delete those still attached to it.
        query.prepare(u"DELETE FROM texts WHERE id = ?"_s);
        query.addBindValue(oldId);
        if (!exec(query))
            return false;
    } else {
        // The row keeps its id, so everything that refers to it follows without a change.
        query.prepare(u"UPDATE texts SET fingerprint = ?, title = ?, body = ? WHERE id = ?"_s);
        query.addBindValue(QString::fromLatin1(newFingerprint));
        query.addBindValue(notNull(title));
        query.addBindValue(notNull(body));
        query.addBindValue(oldId);
        if (!exec(query))
            return false;
        targetId = oldId;
    }
    m_ids.remove(oldFingerprint);
    m_ids.insert(newFingerprint, targetId);

    // A conflict comes up when the target already has a mark for the word, or when two old words
    // are mapped to the same new number. The counts and weights are then added together.
    query.prepare(u"INSERT INTO word_marks(text_id, word, peeks, misses, weight, weight_at) "
                  "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(text_id, word) DO UPDATE SET "
                  "peeks = peeks + excluded.peeks, misses = misses + excluded.misses, "
                  "weight = weight + excluded.weight, "
                  "weight_at = max(weight_at, excluded.weight_at)"_s);
    for (const Mark &mark : std::as_const(marks)) {
        query.addBindValue(targetId);
        query.addBindValue(mark.word);
        query.addBindValue(mark.peeks);
        query.addBindValue(mark.misses);
        query.addBindValue(mark.weight);
        query.addBindValue(mark.weightAt);
        if (!exec(query))
            return false;
    }
    return true;
}

bool ProgressDatabase::forget(const QByteArray &fingerprint)
{
    m_lastFault = Fault::None;
    const qint64 id = m_open ? textId(fingerprint, false) : 0;
    // A text that is not stored counts as forgotten; a closed database or a failed lookup does
    // not.
    if (id == 0)
        return m_open && m_lastFault == Fault::None;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    // The cascades take the text's sessions, peeks, recitations, reviews, line outcomes and word
    // marks along.
    query.prepare(u"DELETE FROM texts WHERE id = ?"_s);
    query.addBindValue(id);
    if (!exec(query))
        return false;
    m_ids.remove(fingerprint);
    return true;
}

// Reads the texts, then their reviews, then their latest scores, each in one pass over all texts
// instead of a query per text. If a query fails, what was loaded up to then is returned and
// m_lastFault holds the reason.
QHash<QByteArray, TextProgress> ProgressDatabase::loadProgress()
{
    QHash<QByteArray, TextProgress> progress;
    if (!m_open)
        return progress;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    QHash<qint64, TextProgress *> byId;
    {
        QSqlQuery texts(db);
        texts.setForwardOnly(true);
        if (!texts.exec(u"SELECT id, fingerprint, title, last_practised, raised_amount "
                        "FROM texts"_s)) {
            fail(texts);
            return progress;
        }
        while (texts.next()) {
            const qint64 id = texts.value(0).toLongLong();
            const QByteArray fingerprint = texts.value(1).toString().toLatin1();
            TextProgress &text = progress[fingerprint];
            text.title = texts.value(2).toString();
            text.lastPractisedAt = texts.value(3).toLongLong();
            text.raisedAmount = texts.value(4).toInt();
            // Fills the id cache on the way, which the pointers below rely on and which spares
            // textId() its lookups later.
            m_ids.insert(fingerprint, id);
        }
    }
    // Pointers into the hash stay valid now that it no longer grows.
    for (auto it = progress.begin(); it != progress.end(); ++it)
        byId.insert(m_ids.value(it.key()), &it.value());

    QSqlQuery reviews(db);
    reviews.setForwardOnly(true);
    // The schedule is fed oldest first; the id settles the order of reviews with the same time.
    if (!reviews.exec(u"SELECT text_id, at, grade FROM reviews ORDER BY text_id, at, id"_s)) {
        fail(reviews);
        return progress;
    }
    while (reviews.next()) {
        TextProgress *text = byId.value(reviews.value(0).toLongLong());
        const std::optional<Grade> grade = Grades::fromNumber(reviews.value(2).toInt());
        // Reviews with a number that is no known grade are passed over.
        if (text && grade)
            text->schedule.add({reviews.value(1).toLongLong(), *grade});
    }

    // The last few scores of each text, oldest first.
    QSqlQuery scores(db);
    scores.setForwardOnly(true);
    // The inner query numbers each text's recitations from the newest back, and the outer one
    // turns them round again. With a limit of 3, recitations at times 1 to 5 get the numbers 5, 4,
    // 3, 2, 1, and those at 3, 4 and 5 remain in that order.
    if (!scores.exec(u"SELECT text_id, score FROM (SELECT text_id, score, at, id, "
                     "row_number() OVER (PARTITION BY text_id ORDER BY at DESC, id DESC) AS n "
                     "FROM recitations) WHERE n <= "_s %
                     QString::number(TextProgress::recentScoreCount) %
                     u" ORDER BY text_id, at, id"_s)) {
        fail(scores);
        return progress;
    }
    while (scores.next()) {
        if (TextProgress *text = byId.value(scores.value(0).toLongLong()))
            text->addScore(scores.value(1).toDouble());
    }
    return progress;
}

// Compares the fingerprints first and then fetches title and body for the texts that are wanted,
// so the bodies of the texts present are not read at all.
QList<ProgressDatabase::StoredText>
ProgressDatabase::storedTextsExcept(const QSet<QByteArray> &present)
{
    QList<StoredText> texts;
    if (!m_open)
        return texts;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    QList<std::pair<qint64, QByteArray>> wanted;
    {
        QSqlQuery ids(db);
        ids.setForwardOnly(true);
        if (!ids.exec(u"SELECT id, fingerprint FROM texts"_s)) {
            fail(ids);
            return texts;
        }
        while (ids.next()) {
            QByteArray fingerprint = ids.value(1).toString().toLatin1();
            if (!present.contains(fingerprint))
                wanted.append({ids.value(0).toLongLong(), std::move(fingerprint)});
        }
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(u"SELECT title, body FROM texts WHERE id = ?"_s);
    for (const auto &[id, fingerprint] : std::as_const(wanted)) {
        // Sets the one value by position, replacing that of the round before; the statement is
        // prepared once.
        query.bindValue(0, id);
        // A failure gives an empty list, not one that is cut short.
        if (!exec(query))
            return {};
        if (query.next())
            texts.append({fingerprint, query.value(0).toString(), query.value(1).toString()});
    }
    return texts;
}

// Runs three separate queries; one that fails leaves its part of the history at the defaults and
// the others still run. An unknown text gives an empty history.
TextHistory ProgressDatabase::history(const QByteArray &fingerprint, qint64 now)
{
    TextHistory history;
    const qint64 id = m_open ? textId(fingerprint, false) : 0;
    if (id == 0)
        return history;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(u"SELECT at, score FROM recitations WHERE text_id = ? ORDER BY at, id"_s);
    query.addBindValue(id);
    if (exec(query)) {
        while (query.next())
            history.scores.append({query.value(0).toLongLong(), query.value(1).toDouble()});
    }
    query.prepare(u"SELECT word, weight, weight_at FROM word_marks WHERE text_id = ?"_s);
    query.addBindValue(id);
    if (exec(query)) {
        while (query.next()) {
            const int word = query.value(0).toInt();
            if (word < 0 || word > (1 << 24))
                continue; // a damaged row must not make the list huge
            // The list is indexed by word number and grows to the highest mark: marks on words 2
            // and 5 give six entries, with 0 for the words between.
            if (word >= history.wordWeights.size())
                history.wordWeights.resize(word + 1, 0.0);
            // Aged for the time asked about; the stored weight and its time stay as they are.
            history.wordWeights[word] =
                aged(query.value(1).toDouble(), query.value(2).toLongLong(), now);
        }
    }
    // sum() over no rows is NULL, which coalesce turns into 0 for a text without sessions.
    query.prepare(u"SELECT count(*), coalesce(sum(duration_ms), 0) FROM sessions "
                  "WHERE text_id = ?"_s);
    query.addBindValue(id);
    if (exec(query) && query.next()) {
        history.sessionCount = query.value(0).toInt();
        history.practisedMs = query.value(1).toLongLong();
    }
    return history;
}
