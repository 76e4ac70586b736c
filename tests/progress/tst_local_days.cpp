#include "progress/local_days.h"
#include "progress/progress_captions.h"
#include "progress/progress_records.h"
#include "progress/review_grade.h"
#include "progress/text_schedule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The zone the whole process runs in; set before anything asks for the time zone.
constexpr char systemZone[] = "Europe/Berlin";

qint64 utcMoment(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// A wall-clock time in the process's own zone.
qint64 localMoment(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

// Local calendar days under zones with and without daylight saving: the moments around local
// midnight on the days the clocks change, old history, and the schedule's "due today" in a
// run that crosses midnight or a change of the clocks.
class TstLocalDays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the time-zone database every zone below would quietly be UTC.
        QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray(systemZone));
        for (const char *zone :
             {"America/New_York", "Asia/Kolkata", "Europe/Berlin", "America/Santiago"})
            QVERIFY2(QTimeZone(zone).hasTransitions(), zone);
    }

    void dayOfAMoment_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QDate>("day");
        const auto row = [](const char *name, const char *zone, const char *utc, QDate day) {
            QTest::newRow(name) << QByteArray(zone) << QString::fromLatin1(utc) << day;
        };
        // Berlin goes to summer time on 29 March 2026 and back on 25 October.
        row("berlin, before the midnight that starts the spring change", "Europe/Berlin",
            "2026-03-28T22:59:59.999Z", QDate(2026, 3, 28));
        row("berlin, midnight that starts the spring change", "Europe/Berlin",
            "2026-03-28T23:00:00.000Z", QDate(2026, 3, 29));
        row("berlin, before the first midnight in summer time", "Europe/Berlin",
            "2026-03-29T21:59:59.999Z", QDate(2026, 3, 29));
        row("berlin, first midnight in summer time", "Europe/Berlin", "2026-03-29T22:00:00.000Z",
            QDate(2026, 3, 30));
        row("berlin, before the midnight that starts the autumn change", "Europe/Berlin",
            "2026-10-24T21:59:59.999Z", QDate(2026, 10, 24));
        row("berlin, midnight that starts the autumn change", "Europe/Berlin",
            "2026-10-24T22:00:00.000Z", QDate(2026, 10, 25));
        row("berlin, before the first midnight in winter time", "Europe/Berlin",
            "2026-10-25T22:59:59.999Z", QDate(2026, 10, 25));
        row("berlin, first midnight in winter time", "Europe/Berlin", "2026-10-25T23:00:00.000Z",
            QDate(2026, 10, 26));
        // New York changes on 8 March and 1 November 2026, at 2 a.m. local time.
        row("new york, before the midnight that starts the spring change", "America/New_York",
            "2026-03-08T04:59:59.999Z", QDate(2026, 3, 7));
        row("new york, midnight that starts the spring change", "America/New_York",
            "2026-03-08T05:00:00.000Z", QDate(2026, 3, 8));
        row("new york, before the first midnight in summer time", "America/New_York",
            "2026-03-09T03:59:59.999Z", QDate(2026, 3, 8));
        row("new york, first midnight in summer time", "America/New_York",
            "2026-03-09T04:00:00.000Z", QDate(2026, 3, 9));
        row("new york, before the midnight that starts the autumn change", "America/New_York",
            "2026-11-01T03:59:59.999Z", QDate(2026, 10, 31));
        row("new york, midnight that starts the autumn change", "America/New_York",
            "2026-11-01T04:00:00.000Z", QDate(2026, 11, 1));
        row("new york, before the first midnight in winter time", "America/New_York",
            "2026-11-02T04:59:59.999Z", QDate(2026, 11, 1));
        row("new york, first midnight in winter time", "America/New_York",
            "2026-11-02T05:00:00.000Z", QDate(2026, 11, 2));
        row("utc, before midnight", "UTC", "2026-03-28T23:59:59.999Z", QDate(2026, 3, 28));
        row("utc, midnight", "UTC", "2026-03-29T00:00:00.000Z", QDate(2026, 3, 29));
        // Half an hour off the hour.
        row("kolkata, before midnight", "Asia/Kolkata", "2026-03-28T18:29:59.999Z",
            QDate(2026, 3, 28));
        row("kolkata, midnight", "Asia/Kolkata", "2026-03-28T18:30:00.000Z", QDate(2026, 3, 29));
        // History from long ago, and from before 1970 (New York had summer time in 1969).
        row("berlin, summer of 1996", "Europe/Berlin", "1996-07-01T22:00:00.000Z",
            QDate(1996, 7, 2));
        row("new york, before a midnight in 1969", "America/New_York", "1969-07-20T03:59:59.999Z",
            QDate(1969, 7, 19));
        row("new york, a midnight in 1969", "America/New_York", "1969-07-20T04:00:00.000Z",
            QDate(1969, 7, 20));
    }
    void dayOfAMoment()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, moment);
        QFETCH(QDate, day);
        LocalDays days{QTimeZone(zone)};
        // Asked for the present first, as a run does before it reads old history.
        days.dayOf(QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(days.dateOf(utcMoment(moment)), day);
    }

    // Every half hour or so of two years, and a millisecond either side of each change of the
    // clocks, in one calendar: the day is the one the zone itself gives.
    void agreesWithTheZoneAcrossYears_data()
    {
        QTest::addColumn<QByteArray>("zone");
        for (const char *zone :
             {"Europe/Berlin", "America/New_York", "Asia/Kolkata", "America/Santiago", "UTC"})
            QTest::newRow(zone) << QByteArray(zone);
    }
    void agreesWithTheZoneAcrossYears()
    {
        QFETCH(QByteArray, zone);
        const QTimeZone timeZone(zone);
        LocalDays days(timeZone);
        const qint64 from = utcMoment(u"2025-01-01T00:00:00.000Z"_s);
        const qint64 to = utcMoment(u"2027-01-01T00:00:00.000Z"_s);
        QList<qint64> moments;
        for (qint64 at = from; at < to; at += 29 * 60'000)
            moments.append(at);
        const auto changes = timeZone.transitions(QDateTime::fromMSecsSinceEpoch(from, Qt::UTC),
                                                  QDateTime::fromMSecsSinceEpoch(to, Qt::UTC));
        for (const QTimeZone::OffsetData &change : changes) {
            const qint64 at = change.atUtc.toMSecsSinceEpoch();
            moments << at - 1 << at;
        }
        for (const qint64 at : std::as_const(moments)) {
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(at, timeZone);
            QCOMPARE(days.offsetAt(at), qint64(local.offsetFromUtc()) * 1000);
            QCOMPARE(days.dateOf(at), local.date());
        }
    }

    // When the next day begins, for a browser left open over midnight.
    void nextDayStart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("next");
        const auto row = [](const char *name, const char *zone, const char *from,
                            const char *next) {
            QTest::newRow(name) << QByteArray(zone) << QString::fromLatin1(from)
                                << QString::fromLatin1(next);
        };
        row("berlin, the evening before the spring change", "Europe/Berlin",
            "2026-03-28T20:00:00.000Z", "2026-03-28T23:00:00.000Z");
        row("berlin, before the spring change on its day", "Europe/Berlin",
            "2026-03-29T00:30:00.000Z", "2026-03-29T22:00:00.000Z");
        row("berlin, before the autumn change on its day", "Europe/Berlin",
            "2026-10-25T00:30:00.000Z", "2026-10-25T23:00:00.000Z");
        row("new york, the hour that comes twice", "America/New_York", "2026-11-01T05:00:00.000Z",
            "2026-11-02T05:00:00.000Z");
        row("kolkata, a moment before midnight", "Asia/Kolkata", "2026-03-28T18:29:59.999Z",
            "2026-03-28T18:30:00.000Z");
        row("kolkata, at midnight", "Asia/Kolkata", "2026-03-28T18:30:00.000Z",
            "2026-03-29T18:30:00.000Z");
        // Santiago's clocks skip midnight itself in spring and go back at midnight in autumn.
        row("santiago, midnight skipped", "America/Santiago", "2026-09-05T20:00:00.000Z",
            "2026-09-06T04:00:00.000Z");
        row("santiago, the last hour of the day twice", "America/Santiago",
            "2026-04-05T02:30:00.000Z", "2026-04-05T04:00:00.000Z");
        row("utc", "UTC", "2026-03-28T12:00:00.000Z", "2026-03-29T00:00:00.000Z");
    }
    void nextDayStart()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, from);
        QFETCH(QString, next);
        LocalDays days{QTimeZone(zone)};
        const qint64 start = days.nextDayStart(utcMoment(from));
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(start, Qt::UTC),
                 QDateTime::fromString(next, Qt::ISODateWithMs));
        QCOMPARE(days.dayOf(start), days.dayOf(utcMoment(from)) + 1);
        QCOMPARE(days.dayOf(start - 1), days.dayOf(utcMoment(from)));
    }

    void nonsenseMomentsGiveSomeDay()
    {
        LocalDays days{QTimeZone("Europe/Berlin")};
        for (const qint64 at :
             {std::numeric_limits<qint64>::min(), qint64(-1), std::numeric_limits<qint64>::max()})
            QVERIFY(days.dateOf(at).isValid());
        QCOMPARE(days.dateOf(-1), QDate(1970, 1, 1));
    }

    // The schedule in the process's own zone: the due day is counted in calendar days from the
    // day of the review, whatever the clocks did between, and "now" is cut into days with the
    // offset of the moment.
    void dueTodayInTheLocalZone_data()
    {
        QTest::addColumn<QString>("reviewed");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("daysUntilDue");
        // In summer time, just after midnight: the practice's day is the new one.
        QTest::newRow("summer review after midnight, the evening before")
            << u"2026-07-10T00:30:00"_s << 3 << 3 << u"2026-07-12T23:59:00"_s << 1;
        // The same run goes on past midnight.
        QTest::newRow("summer review after midnight, past the next midnight")
            << u"2026-07-10T00:30:00"_s << 3 << 3 << u"2026-07-13T00:01:00"_s << 0;
        // The clocks go forward between the review and the due day: 24 hours after the review
        // is already the next day, but the text is due on the day after the review.
        QTest::newRow("over the spring change, due today")
            << u"2026-03-28T23:30:00"_s << 1 << 1 << u"2026-03-29T23:30:00"_s << 0;
        QTest::newRow("over the spring change, the evening before")
            << u"2026-03-28T23:30:00"_s << 1 << 1 << u"2026-03-28T23:59:00"_s << 1;
        // The clocks go back between them.
        QTest::newRow("over the autumn change, due today")
            << u"2026-10-25T00:30:00"_s << 1 << 1 << u"2026-10-26T00:10:00"_s << 0;
        QTest::newRow("over the autumn change, just before midnight")
            << u"2026-10-25T00:30:00"_s << 1 << 1 << u"2026-10-25T23:59:00"_s << 1;
        // A review in winter time, asked about in summer.
        QTest::newRow("winter review, summer now")
            << u"2026-01-05T23:30:00"_s << 4 << 16 << u"2026-06-01T00:30:00"_s << -131;
    }
    void dueTodayInTheLocalZone()
    {
        QFETCH(QString, reviewed);
        QFETCH(int, grade);
        QFETCH(int, interval);
        QFETCH(QString, now);
        QFETCH(int, daysUntilDue);
        const TextSchedule schedule =
            TextSchedule::fromReviews({{localMoment(reviewed), *Grades::fromNumber(grade)}});
        QCOMPARE(schedule.intervalDays(), interval);
        QCOMPARE(LocalDays::date(schedule.dueDay()),
                 QDateTime::fromString(reviewed, Qt::ISODate).date().addDays(interval));
        QCOMPARE(schedule.daysUntilDue(localMoment(now)), daysUntilDue);
        QCOMPARE(schedule.status(localMoment(now)) == TextSchedule::Status::Due, daysUntilDue <= 0);
    }

    // The browser names the day of the last practice as the learner's calendar had it.
    void lastPractiseDayBesideTheTitle()
    {
        TextProgress progress;
        progress.lastPractisedAt = localMoment(u"2026-07-10T00:30:00"_s);
        QVERIFY2(ProgressCaptions::besideTitle(&progress, progress.lastPractisedAt)
                     .endsWith(u" · 10 Jul"_s),
                 qPrintable(ProgressCaptions::besideTitle(&progress, progress.lastPractisedAt)));
    }
};

int main(int argc, char **argv)
{
    qputenv("TZ", systemZone);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCoreApplication app(argc, argv);
    TstLocalDays test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_local_days.moc"
