/*
 * Drives ProgressStore, and once the ProgressWriter alone, against real SQLite files in temporary
 * folders. Many tests record something, let the store go out of scope and open a second one on the
 * same path, so that what is compared can have come only from the file. Within a run, progressOf()
 * answers from what the store holds in memory, while word weights and scores are fetched through
 * settledHistory(). Writes are queued for a writer, so a test calls flush() before it looks at the
 * file while the store is still open. Fixed times and a replaced clock keep schedules and weights
 * the same on each run.
 */
#include "progress/progress_store.h"
#include "progress/progress_writer.h"
#include "progress/text_fingerprint.h"
#include "progress/text_reading.h"
#include "progress/word_numbers.h"
#include "recite/text_words.h"
#include "storage/utf8_codec.h"

#include "background_wait.h"
#include "fixtures.h"
#include "settled_history.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <future>

using namespace Qt::StringLiterals;

namespace {

const QString poem = u"The woods are lovely, dark and deep,\nBut I have promises to keep,\n"
                     "And miles to go before I sleep,\nAnd miles to go before I sleep."_s;

constexpr qint64 day = TextSchedule::msPerDay;
constexpr qint64 start = 1'780'000'000'000; // a fixed moment, so that schedules repeat

// A file that is missing or cannot be opened gives the same empty result as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fingerprint ties the record to the text's content, not to a title. The amount is the same
// for all, and the JSON is just enough to be valid: a score of 0.92 gives {"score":0.92}.
RecitationRecord recitation(const QString &text, qint64 at, double score, QList<int> missed = {})
{
    RecitationRecord record;
    record.fingerprint = TextFingerprint::of(text);
    record.at = at;
    record.score = score;
    record.amount = 5;
    record.missedWords = std::move(missed);
    record.resultJson = R"({"score":)" + QByteArray::number(score) + '}';
    return record;
}

PeekRecord peek(const QString &text, qint64 at, QList<int> words)
{
    return {TextFingerprint::of(text), at, PeekKind::Word, std::move(words)};
}

} // namespace

// The history file: what is recorded is there at the next start, edits carry it along, and no
// damaged, foreign or unwritable file stops practice.
class TstProgressStore : public QObject
{
    Q_OBJECT

private slots:
    // The inner block ends the first store, and its destructor has to write what is still queued,
    // as nothing here calls flush().
    void recordsSurviveARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        const QByteArray fingerprint = TextFingerprint::of(poem);
        {
            ProgressStore store;
            store.setClock([] { return start; });
            QCOMPARE(store.open(path), QString());
            QCOMPARE(store.status(), ProgressStore::Status::Recording);
            store.noteText(u"Stopping by Woods"_s, poem);
            store.recordSession({fingerprint, start, 60'000, 0b10000, 5});
            store.recordRecitation(recitation(poem, start + 60'000, 0.92));
            store.recordRecitation(recitation(poem, start + 3 * day, 1.0));
            store.setRaisedAmount(fingerprint, 6);
        }
        ProgressStore store;
        QCOMPARE(store.open(path), QString());
        const TextProgress *text = store.progressOf(fingerprint);
        QVERIFY(text);
        QCOMPARE(text->title, u"Stopping by Woods"_s);
        // Scores come back oldest first.
        QCOMPARE(text->recentScores, (QList<double>{0.92, 1.0}));
        QCOMPARE(text->bestRecentScore(), 1.0);
        // The latest record counts: the recitation three days on, not the session or the first
        // recitation.
        QCOMPARE(text->lastPractisedAt, start + 3 * day);
        QCOMPARE(text->raisedAmount, 6);
        QCOMPARE(text->schedule.reviewCount(), 2);
        QCOMPARE(text->schedule.lastReviewAt(), start + 3 * day);
        QVERIFY(!text->schedule.isNew());
        // A text without history gives null, not an empty record, so callers have to check the
        // pointer.
        QVERIFY(store.progressOf(TextFingerprint::of(u"another"_s)) == nullptr);
    }

    // What a kill -9 leaves: the file and its write-ahead log as they are on disk while the
    // writer still has them open. A committed record is in them.
    void committedRecordSurvivesACrash()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        const QString crashed = dir.filePath(u"crashed.db"_s);
        ProgressStore store;
        QCOMPARE(store.open(path), QString());
        store.recordRecitation(recitation(poem, start, 0.75));
        // Waits for the commit; without it the copies below could be taken before the record is in
        // the log.
        QVERIFY(store.flush());
        // Copied while the store is open, because closing the last connection would move the log
        // into the database file and delete it.
        QVERIFY(QFile::copy(path, crashed));
        // SQLite looks for the log under the database's name plus "-wal", so the copy has to be
        // renamed alike. The shared-memory file is not needed, as it is rebuilt from the log.
        QVERIFY(QFile::copy(path % u"-wal"_s, crashed % u"-wal"_s));

        ProgressStore after;
        QCOMPARE(after.open(crashed), QString());
        const TextProgress *text = after.progressOf(TextFingerprint::of(poem));
        QVERIFY(text);
        QCOMPARE(text->recentScores, QList<double>{0.75});
    }

    void recordingDoesNotWaitForTheDisk()
    {
        QTemporaryDir dir;
        ProgressStore store;
        QCOMPARE(store.open(dir.filePath(u"progress.db"_s)), QString());
        // Queued records are all committed in order, the peeks' words adding up per word.
        for (int i = 0; i < 500; ++i)
            store.recordPeek(peek(poem, start + i, {i % 3}));
        QVERIFY(store.flush());
        // Weights fall with age, so the clock is put just behind the last peek; otherwise they
        // would depend on the day the test runs.
        store.setClock([] { return start + 500; });
        const TextHistory history = settledHistory(store, TextFingerprint::of(poem));
        QCOMPARE(history.wordWeights.size(), 3);
        // Word 0 is peeked at for i = 0, 3, up to 498, which makes 167 times. The range allows
        // about one per peek, less a little for age, and fails if many peeks are lost or counted
        // twice.
        QVERIFY(history.wordWeights.at(0) > 160 && history.wordWeights.at(0) <= 167);
    }

    void weightsFavourRecentMissesOverOldPeeks()
    {
        QTemporaryDir dir;
        ProgressStore store;
        QCOMPARE(store.open(dir.filePath(u"progress.db"_s)), QString());
        // Word 0 gets one old peek, word 1 gets two with the next line, and word 2 only the miss
        // thirty days later.
        store.recordPeek(peek(poem, start, {0, 1}));
        store.recordPeek(peek(poem, start, {1}));
        store.recordRecitation(recitation(poem, start + 30 * day, 0.8, {2}));
        store.setClock([] { return start + 30 * day; });
        const TextHistory history = settledHistory(store, TextFingerprint::of(poem));
        // The list reaches only as far as the last marked word: the highest number is 2, so it has
        // three entries although the poem has 27 words.
        QCOMPARE(history.wordWeights.size(), 3);
        // Two peeks a month ago weigh less than one miss today; one old peek least.
        QVERIFY(history.wordWeights[2] > history.wordWeights[1]);
        QVERIFY(history.wordWeights[1] > history.wordWeights[0]);
        QCOMPARE(history.scores.size(), 1);
        QCOMPARE(history.scores.first().score, 0.8);
    }

    void missedLineMakesItsWordsWeak()
    {
        QTemporaryDir dir;
        ProgressStore store;
        QCOMPARE(store.open(dir.filePath(u"progress.db"_s)), QString());
        store.setClock([] { return start; });
        // Lines are counted from 0, so this is the one beginning with "But". The line recited
        // correctly after it must leave no mark.
        store.recordLineOutcome(poem, 1, false);
        store.recordLineOutcome(poem, 2, true);
        const TextHistory history = settledHistory(store, TextFingerprint::of(poem));
        const QList<int> line1 = WordNumbers::onLine(TextWords::fromText(poem), 1);
        QCOMPARE(line1.size(), 6);
        QCOMPARE(history.wordWeights.size(), line1.last() + 1);
        for (int word = 0; word < history.wordWeights.size(); ++word)
            QCOMPARE(history.wordWeights[word] > 0, line1.contains(word));
        // recordLineOutcome() is given no time, so the moment comes from the store's clock.
        QCOMPARE(store.progressOf(TextFingerprint::of(poem))->lastPractisedAt, start);
    }

    // An edit keeps the marks of the words that stay, under their new numbers.
    void editCarriesWordHistory()
    {
        QTemporaryDir dir;
        // replace() changes the string in place, hence the copy. One word is dropped from the
        // first line, so each word after it moves down by one.
        const QString edited = QString(poem).replace(u"lovely, dark and"_s, u"lovely and"_s);
        ProgressStore store;
        QCOMPARE(store.open(dir.filePath(u"progress.db"_s)), QString());
        store.setClock([] { return start; });
        store.noteText(u"Woods"_s, poem);
        store.recordPeek(peek(poem, start, {6, 7}));               // "deep", "But"
        store.recordRecitation(recitation(poem, start, 0.5, {4})); // "dark"
        store.moveHistory(poem, u"Woods"_s, edited);

        // The history is moved, not copied: the old text is unknown afterwards.
        QVERIFY(store.progressOf(TextFingerprint::of(poem)) == nullptr);
        const TextProgress *moved = store.progressOf(TextFingerprint::of(edited));
        QVERIFY(moved);
        QCOMPARE(moved->recentScores, QList<double>{0.5});
        const TextHistory history = settledHistory(store, TextFingerprint::of(edited));
        QCOMPARE(history.scores.size(), 1);
        // "deep" is now word 5 and "But" word 6; "dark" is gone with its mark.
        QCOMPARE(history.wordWeights.size(), 7);
        for (int word = 0; word < 7; ++word)
            QCOMPARE(history.wordWeights[word] > 0, word == 5 || word == 6);
        // Asks for the old text's stored history too, since the check above sees only what the
        // store holds in memory.
        QVERIFY(settledHistory(store, TextFingerprint::of(poem)).scores.isEmpty());
    }

    void textChangedElsewhereIsFoundByTitleOrKeptAsOrphan()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        const QString other = u"Whose woods these are I think I know."_s;
        {
            ProgressStore store;
            QCOMPARE(store.open(path), QString());
            store.noteText(u"Woods"_s, poem);
            store.recordRecitation(recitation(poem, start, 0.9));
            store.noteText(u"Other"_s, other);
            store.recordRecitation(recitation(other, start, 0.4));
        }
        const QString changed = QString(poem).replace(u"lovely"_s, u"lonely"_s);
        ProgressStore store;
        QCOMPARE(store.open(path), QString());
        // The list stands for the collection as it is now. "Woods" has a new fingerprint but a
        // known title, so it takes over the old history; "New" matches nothing and gets none;
        // "Other" is not in the list at all.
        store.adoptChangedTexts({{u"Woods"_s, changed}, {u"New"_s, u"Nothing alike here."_s}});
        const TextProgress *found = store.progressOf(TextFingerprint::of(changed));
        QVERIFY(found);
        QCOMPARE(found->recentScores, QList<double>{0.9});
        QVERIFY(store.progressOf(TextFingerprint::of(u"Nothing alike here."_s)) == nullptr);
        // The text that is no longer in the collection keeps its history.
        QVERIFY(store.progressOf(TextFingerprint::of(other)));
        // The first store is still open when the second one reads the file, so the changes have to
        // be committed here and not by the destructor.
        QVERIFY(store.flush());

        ProgressStore again;
        QCOMPARE(again.open(path), QString());
        QVERIFY(again.progressOf(TextFingerprint::of(changed)));
        QVERIFY(again.progressOf(TextFingerprint::of(other)));
        QVERIFY(again.progressOf(TextFingerprint::of(poem)) == nullptr);
    }

    void backgroundOpen_holdsRecordsUntilOpenAndFindsChangedTexts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        {
            ProgressStore store;
            QCOMPARE(store.open(path), QString());
            store.noteText(u"Woods"_s, poem);
            store.recordRecitation(recitation(poem, start, 0.9));
        }
        const QString changed = QString(poem).replace(u"lovely"_s, u"lonely"_s);
        const QString added = u"Nothing alike here."_s;
        {
            ProgressStore store;
            // Connected before the open begins, so that the signal cannot be missed.
            QSignalSpy opened(&store, &ProgressStore::opened);
            // Here the collection goes along with the open as UTF-8 bytes, and changed texts are
            // matched as part of it, without a call to adoptChangedTexts().
            store.openInBackground(
                path, {{"Woods", Utf8Codec::encode(changed)}, {"New", Utf8Codec::encode(added)}});
            store.noteText(u"New"_s, added);
            store.recordRecitation(recitation(added, start + day, 0.5));
            // Until something asks, the records wait for the file.
            QVERIFY(store.isOpening());
            // Asking for the problem waits for the open to finish. An empty string means that it
            // went well, and by then opened() has been emitted once.
            QCOMPARE(store.takeOpenProblem(), QString());
            QCOMPARE(opened.size(), 1);
            // Both kinds of history have to be there: the one moved from the file to the changed
            // text, and the record that was held while the file was opening.
            const TextProgress *moved = store.progressOf(TextFingerprint::of(changed));
            QVERIFY(moved);
            QCOMPARE(moved->recentScores, QList<double>{0.9});
            const TextProgress *recorded = store.progressOf(TextFingerprint::of(added));
            QVERIFY(recorded);
            QCOMPARE(recorded->recentScores, QList<double>{0.5});
        }
        ProgressStore again;
        QCOMPARE(again.open(path), QString());
        QVERIFY(again.progressOf(TextFingerprint::of(changed)));
        QVERIFY(again.progressOf(TextFingerprint::of(poem)) == nullptr);
        const TextProgress *recorded = again.progressOf(TextFingerprint::of(added));
        QVERIFY(recorded);
        QCOMPARE(recorded->title, u"New"_s);
        QCOMPARE(recorded->recentScores, QList<double>{0.5});
    }

    // Nothing asks, flushes or handles events here, so the destructor alone has to finish the open
    // and write the held record.
    void backgroundOpen_writesHeldRecordsWhenNothingAsked()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        {
            ProgressStore store;
            store.openInBackground(path, {});
            store.recordRecitation(recitation(poem, start, 0.7));
        }
        ProgressStore again;
        QCOMPARE(again.open(path), QString());
        QVERIFY(again.progressOf(TextFingerprint::of(poem)));
    }

    // Records made while the file opens are held only up to a bound: then the open is waited
    // for and they go on to the file, none lost.
    void backgroundOpen_heldRecordsBounded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        // One more than may be held. If the bound were 3, this would be 4: the loop holds peeks 0,
        // 1 and 2, and the fourth, recorded after it, forces the open to finish.
        const int recorded = int(ProgressStore::maximumHeldRecords) + 1;
        {
            ProgressStore store;
            store.openInBackground(path, {});
            for (int i = 0; i + 1 < recorded; ++i)
                store.recordPeek(peek(poem, start + i, {i % 20}));
            // No event has been handled, so the open is not taken over yet.
            QVERIFY(store.isOpening());
            store.recordPeek(peek(poem, start + recorded, {1}));
            QVERIFY(!store.isOpening());
            QVERIFY(store.flush(std::chrono::seconds(30)));
        }
        // The rows are counted over a connection of its own, past the store. The inner block ends
        // the query and the handle first, because removeDatabase() must not be called while either
        // is in use.
        const QString reader = u"held-reader"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, reader);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(u"SELECT count(*) FROM peeks"_s, db);
            QVERIFY(query.next());
            // Each peek carries one word, so a lost or doubled record would show as a different
            // count.
            QCOMPARE(query.value(0).toInt(), recorded);
        }
        QSqlDatabase::removeDatabase(reader);
    }

    // A noted text is read on the thread pool; its row still comes before whatever is recorded
    // or asked after it, and is written even when nothing asks.
    void notedText_keepsItsPlaceWhileRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        const QString other = u"Whose woods these are I think I know."_s;
        {
            ProgressStore store;
            QCOMPARE(store.open(path), QString());
            // The reading is used straight away, so its results have to be right even if the pool
            // has not got to it yet.
            const std::shared_ptr<const TextReading> reading = store.noteText(u"Woods"_s, poem);
            QCOMPARE(reading->fingerprint(), TextFingerprint::of(poem));
            QCOMPARE(reading->words().size(), TextWords::fromText(poem).size());
            // Forgotten before anything waited for the reading: the row must not come back.
            store.noteText(u"Other"_s, other);
            store.forget(TextFingerprint::of(other));
            // The question has to settle the pending note first and then the forgetting, in the
            // order of the calls.
            QVERIFY(store.progressOf(TextFingerprint::of(other)) == nullptr);
            store.noteText(u"Other"_s, other);
        }
        ProgressStore again;
        QCOMPARE(again.open(path), QString());
        QCOMPARE(again.progressOf(TextFingerprint::of(poem))->title, u"Woods"_s);
        // Noted last with no question after it.
        QVERIFY(again.progressOf(TextFingerprint::of(other)));
        // This time the text already has a row in the file. Forgetting has to remove it and also
        // outlast the new title, which may still be on its way.
        again.noteText(u"Woods again"_s, poem);
        again.forget(TextFingerprint::of(poem));
        QVERIFY(again.flush());
        QVERIFY(again.progressOf(TextFingerprint::of(poem)) == nullptr);
    }

    void forgetRemovesOneText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        const QString other = u"Whose woods these are I think I know."_s;
        {
            ProgressStore store;
            QCOMPARE(store.open(path), QString());
            store.recordRecitation(recitation(poem, start, 0.9));
            store.recordPeek(peek(poem, start, {1}));
            store.recordRecitation(recitation(other, start, 0.4));
            // The records before this may still be queued, so the removal has to take its place
            // behind them; otherwise they would be written after it and bring the text back.
            store.forget(TextFingerprint::of(poem));
            QVERIFY(store.progressOf(TextFingerprint::of(poem)) == nullptr);
        }
        ProgressStore store;
        QCOMPARE(store.open(path), QString());
        QVERIFY(store.progressOf(TextFingerprint::of(poem)) == nullptr);
        // Peeks are kept apart from what progressOf() shows, so they are checked separately.
        QVERIFY(settledHistory(store, TextFingerprint::of(poem)).wordWeights.isEmpty());
        QVERIFY(store.progressOf(TextFingerprint::of(other)));
    }

    // Qt Test runs the function of the same name without "_data" once for each of these rows.
    void damagedFile_isCopiedAsideAndReplaced_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::newRow("not SQLite") << u"not_sqlite.db"_s;
        QTest::newRow("another program's SQLite file") << u"foreign.db"_s;
        QTest::newRow("broken pages") << u"damaged.db"_s;
    }
    void damagedFile_isCopiedAsideAndReplaced()
    {
        QFETCH(QString, fixtureName);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        QVERIFY(QFile::copy(Fixtures::path(u"progress/"_s + fixtureName), path));
        const QByteArray original = readAll(path);

        ProgressStore store;
        QSignalSpy problems(&store, &ProgressStore::problem);
        // Damage seen at once comes back as the return value; damage found later arrives through
        // the problem signal. The rest of the test takes the message from whichever of the two
        // spoke.
        const QString atOpen = store.open(path);
        // Broken pages behind a good header show only in the check that follows the start.
        if (atOpen.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(problems.size(), 1, BackgroundWait::boundMs);
        const QString message = atOpen.isEmpty() ? problems.first().first().toString() : atOpen;
        QVERIFY2(message.contains(u"copied"_s), qPrintable(message));
        // Only the header's journal mode and change counter may differ: the start switches a
        // file to its write-ahead log before the full check finds broken pages.
        const QByteArray copy = readAll(path % u".damaged"_s);
        QCOMPARE(copy.size(), original.size());
        // The header of an SQLite file is its first 100 bytes; everything behind it has to be the
        // same byte for byte.
        QCOMPARE(copy.mid(100), original.mid(100));
        QCOMPARE(store.status(), ProgressStore::Status::Recording);
        store.recordRecitation(recitation(poem, start, 0.6));
        QVERIFY(store.flush());
        // Lets a second report that is still waiting in the event queue arrive before the count.
        QCoreApplication::processEvents();
        // One report in all, whichever way it came: a message from open() counts as one and leaves
        // no room for a signal, and an empty one requires exactly one signal.
        QCOMPARE(problems.size() + (atOpen.isEmpty() ? 0 : 1), 1);

        ProgressStore again;
        QCOMPARE(again.open(path), QString());
        QVERIFY(again.progressOf(TextFingerprint::of(poem)));
    }

    void unusableFile_practiceGoesOnWithoutRecording_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("newer schema") << u"newer"_s << u"newer version"_s;
        QTest::newRow("locked") << u"locked"_s << u"in use"_s;
        QTest::newRow("folder cannot be written") << u"unwritable"_s << u"cannot be written"_s;
    }
    void unusableFile_practiceGoesOnWithoutRecording()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString path = dir.filePath(u"progress.db"_s);
        const QString holder = u"holder"_s;
        if (kind == u"newer"_s) {
            QVERIFY(QFile::copy(Fixtures::path(u"progress/newer_schema.db"_s), path));
        } else if (kind == u"locked"_s) {
            // Another program inside a write transaction of a file in the old journal mode.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, holder);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(u"CREATE TABLE other(x)"_s));
            QVERIFY(query.exec(u"PRAGMA locking_mode=EXCLUSIVE"_s));
            QVERIFY(query.exec(u"BEGIN EXCLUSIVE"_s));
            QVERIFY(query.exec(u"INSERT INTO other VALUES(1)"_s));
        } else {
            // A folder inside a plain file can never be made, whoever runs the test.
            QFile blocker(dir.filePath(u"data"_s));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            path = dir.filePath(u"data/progress.db"_s);
        }
        // Matters for the newer schema, where it is compared at the end. In the last case there is
        // no file and this is empty.
        const QByteArray before = readAll(path);
        {
            ProgressStore store;
            QSignalSpy problems(&store, &ProgressStore::problem);
            const QString message = store.open(path);
            QVERIFY2(message.contains(expected), qPrintable(message));
            QCOMPARE(store.status(), ProgressStore::Status::NotRecording);
            // The run still keeps what happens in memory; nothing more is said about it.
            store.recordRecitation(recitation(poem, start, 0.8));
            store.recordPeek(peek(poem, start, {1}));
            // Succeeds although nothing can be written, so callers need not treat a store that is
            // not recording as a special case.
            QVERIFY(store.flush());
            QCOMPARE(store.progressOf(TextFingerprint::of(poem))->recentScores, QList<double>{0.8});
            // The message was already returned by open(), and a signal as well would tell the user
            // twice.
            QCOMPARE(problems.size(), 0);
        }
        // A file from a newer program must not be changed in any way, since that program will want
        // to read it again.
        if (kind == u"newer"_s)
            QCOMPARE(readAll(path), before);
        // Only the locked case has made this connection. Its handle lives in a block of its own so
        // that it is gone before the connection is removed.
        if (QSqlDatabase::contains(holder)) {
            {
                QSqlDatabase db = QSqlDatabase::database(holder);
                QSqlQuery(db).exec(u"ROLLBACK"_s);
                db.close();
            }
            QSqlDatabase::removeDatabase(holder);
        }
    }

    // A writer held up for good: what waits for it stays within the queue's bound, the caller
    // is told once when a record finds it full, and what was waiting is committed when the
    // writer comes back.
    void stuckWriter_queueBoundedAndToldOnce()
    {
        QTemporaryDir dir;
        // Atomic because jobs run on the writer's thread while the test reads the counts on its
        // own. All of these are declared before the writer's block, so they outlive the jobs that
        // refer to them.
        std::atomic_int faults{0};
        std::atomic_int stalls{0};
        std::atomic_int committed{0};
        std::promise<void> stuck;
        std::promise<void> comeBack;
        {
            ProgressWriter writer([&](ProgressDatabase::Fault fault) {
                ++faults;
                // The comparison adds 1 for a stall and 0 for any other fault, while faults counts
                // them all.
                stalls += fault == ProgressDatabase::Fault::Stalled;
            });
            writer.post([path = dir.filePath(u"progress.db"_s)](ProgressDatabase &db) {
                return db.open(path).fault == ProgressDatabase::Fault::None;
            });
            writer.setRecording(true);
            // This job keeps the writer busy until the test lets it go. The future is shared
            // because a plain one can only be moved, which would make the lambda impossible to
            // copy.
            writer.post([&stuck, held = comeBack.get_future().share()](ProgressDatabase &) {
                stuck.set_value();
                held.wait();
                return true;
            });
            // Waits until the writer is inside the job. From here on nothing leaves the queue, so
            // the number of records that fit is exact.
            stuck.get_future().wait();
            // The queue takes the first records up to its capacity. The 51st from the end of the
            // loop is the last to fit, and the 50 after it are refused.
            const int recorded = int(ProgressWriter::capacity) + 50;
            for (int i = 0; i < recorded; ++i)
                writer.write([&committed](ProgressDatabase &) {
                    ++committed;
                    return true;
                });
            // Read while the writer is still held, so the report has to come from the refused
            // write itself and not from the writer.
            QCOMPARE(stalls.load(), 1);
            comeBack.set_value();
            // The question queues up behind the waiting records, so its answer means that they
            // have all been run.
            QVERIFY(writer.ask<bool>([](ProgressDatabase &) { return true; },
                                     std::chrono::seconds(30)));
            QCOMPARE(committed.load(), int(ProgressWriter::capacity));
            // Refused from now on, without another word.
            writer.write([&committed](ProgressDatabase &) {
                ++committed;
                return true;
            });
            QVERIFY(writer.ask<bool>([](ProgressDatabase &) { return true; },
                                     std::chrono::seconds(30)));
            QCOMPARE(committed.load(), int(ProgressWriter::capacity));
        }
        // Counted after the writer is gone, so a report made while it shuts down would show as
        // well.
        QCOMPARE(faults.load(), 1);
    }

    // The same in the running program: another program holds the file while the practice
    // goes on; the user hears of it once through the store's problem, and practice goes on.
    void stuckFile_toldOnceAndPracticeGoesOn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        const QString holder = u"stuck-holder"_s;
        {
            ProgressStore store;
            QSignalSpy problems(&store, &ProgressStore::problem);
            QCOMPARE(store.open(path), QString());
            // Work left over from the open has to be finished before the other connection takes
            // the lock, or the writer would get stuck on that instead of on a peek.
            QVERIFY(store.flush());
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, holder);
                db.setDatabaseName(path);
                QVERIFY(db.open());
                // Takes the write lock at once instead of at the first change. The transaction
                // stays open with the named connection after this block.
                QVERIFY(QSqlQuery(db).exec(u"BEGIN IMMEDIATE"_s));
            }
            // The writer takes the first one and waits for the file; twice the queue's bound
            // fills it even if the writer wakes once more in between.
            store.recordPeek(peek(poem, start, {1}));
            QTest::qWait(100);
            // The loop records 2 * capacity + 1 peeks. With a capacity of 10 that is 21: if the
            // writer takes a full queue of 10 once, 11 are left, one more than fits.
            const int recorded = 2 * int(ProgressWriter::capacity) + 2;
            for (int i = 1; i < recorded; ++i)
                store.recordPeek(peek(poem, start + i, {i % 20}));
            QTRY_COMPARE(problems.size(), 1);
            const QString message = problems.first().first().toString();
            QVERIFY2(message.contains(u"stopped answering"_s), qPrintable(message));
            QCOMPARE(store.status(), ProgressStore::Status::NotRecording);
            store.recordRecitation(recitation(poem, start + day, 0.9));
            QCOMPARE(store.progressOf(TextFingerprint::of(poem))->recentScores, QList<double>{0.9});
            // Frees the file, so that the writer can finish what it was waiting with and flush()
            // can return.
            QSqlQuery(QSqlDatabase::database(holder)).exec(u"ROLLBACK"_s);
            QVERIFY(store.flush(std::chrono::seconds(30)));
            QCOMPARE(problems.size(), 1);
        }
        // The handle is a temporary that is gone at the end of the statement, so the connection
        // can be removed right after.
        QSqlDatabase::database(holder).close();
        QSqlDatabase::removeDatabase(holder);
    }

    void fullDisk_toldOnceAndEarlierRecordsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"progress.db"_s);
        {
            ProgressStore store;
            QSignalSpy problems(&store, &ProgressStore::problem);
            QCOMPARE(store.open(path), QString());
            store.recordRecitation(recitation(poem, start, 0.7));
            QVERIFY(store.flush());
            // Set only after the first recitation is committed, so that one record is certain to
            // be in the file when space runs out.
            store.limitFileSize(16);
            const QByteArray words(4000, 'w');
            // Forty results of 4000 bytes each come to 160,000 bytes. Each is flushed by itself,
            // so a failure cannot take earlier ones with it, and flush() has to succeed even after
            // the limit is reached.
            for (int i = 0; i < 40; ++i) {
                RecitationRecord big = recitation(poem, start + day + i, 0.9);
                big.resultJson = words;
                store.recordRecitation(big);
                QVERIFY(store.flush());
            }
            QTRY_COMPARE(problems.size(), 1);
            QVERIFY(problems.first().first().toString().contains(u"disk is full"_s));
            QCOMPARE(store.status(), ProgressStore::Status::NotRecording);
            // Practice goes on: the run's own record of the text keeps growing.
            QCOMPARE(store.progressOf(TextFingerprint::of(poem))->schedule.reviewCount(), 41);
            store.recordRecitation(recitation(poem, start + 2 * day, 0.9));
            QVERIFY(store.flush());
            QCoreApplication::processEvents();
            QCOMPARE(problems.size(), 1);
        }
        ProgressStore store;
        QCOMPARE(store.open(path), QString());
        const TextProgress *text = store.progressOf(TextFingerprint::of(poem));
        QVERIFY(text);
        // How many of the big records fitted is left open; what is certain is the first one, whose
        // score differs from all the others.
        QVERIFY(text->schedule.reviewCount() >= 1);
        QCOMPARE(text->recentScores.first(), 0.7);
    }

    void noPath_keepsTheRunInMemory()
    {
        ProgressStore store;
        // Having no path is not a failure: there is no message, and the status is InMemory, not
        // NotRecording as for a file that cannot be used.
        QCOMPARE(store.open(QString()), QString());
        QCOMPARE(store.status(), ProgressStore::Status::InMemory);
        store.recordRecitation(recitation(poem, start, 1.0));
        QVERIFY(store.flush());
        QCOMPARE(store.progressOf(TextFingerprint::of(poem))->schedule.reviewCount(), 1);
    }
};

// No window is needed, but the background work and its signals need an event loop, so the tests
// run with a QCoreApplication.
QTEST_GUILESS_MAIN(TstProgressStore)
#include "tst_progress_store.moc"
