/*
 * Replays short review histories through the schedule and compares the outcome with fixed numbers.
 * A history is a line of text that parseHistory turns into dated grades; TextSchedule::fromReviews
 * folds these into one schedule, whose state, interval, due time, retention and status the tests
 * read. The time of asking is passed in as milliseconds, so the results do not hang on the day of
 * the run. Turning scores and numbers into grades is checked separately at the end.
 */
#include "progress/memory_model.h"
#include "progress/review_grade.h"
#include "progress/text_schedule.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 day = TextSchedule::msPerDay;

// Noon, so that a whole number of days later is always a new calendar day.
qint64 noon()
{
    // The fixed date makes runs repeat. It is local time, and from noon a clock change of an hour
    // still lands on the same date, at 11:00 or 13:00.
    return QDateTime(QDate(2026, 3, 2), QTime(12, 0)).toMSecsSinceEpoch();
}

// "0:3 3:3" is a first review graded Good, then another Good three days later.
QList<TextSchedule::Review> parseHistory(const QString &history)
{
    QList<TextSchedule::Review> reviews;
    qint64 at = noon();
    for (const QString &step : history.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(u':');
        // The gaps add up, each counted from the review before: "0:3 3:3 10:3" falls on days 0, 3
        // and 13. A fraction is allowed, so 0.25 is six hours later, 18:00 on the same day.
        at += qint64(parts.at(0).toDouble() * double(day));
        // The grade must be 1 to 4, because fromNumber gives an empty optional for 0 or 5 and the
        // result is dereferenced here.
        reviews.append({at, *Grades::fromNumber(parts.at(1).toInt())});
    }
    return reviews;
}

} // namespace

// The review schedule: the memory model's states after a history of reviews, with the
// published default weights, and what the browser makes of them.
class TstTextSchedule : public QObject
{
    Q_OBJECT

private slots:
    void historyGivesStateAndInterval_data()
    {
        // In these rows the interval is the stability rounded to whole days and at least 1:
        // 15.6911 gives 16, 4.4669 gives 4 and 0.4026 gives 1.
        QTest::addColumn<QString>("history");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<int>("interval");

        // First reviews: the stability is the grade's own weight.
        QTest::newRow("again") << u"0:1"_s << 0.4026 << 7.1949 << 1;
        QTest::newRow("hard") << u"0:2"_s << 1.1839 << 6.4883 << 1;
        QTest::newRow("good") << u"0:3"_s << 3.1730 << 5.2824 << 3;
        QTest::newRow("easy") << u"0:4"_s << 15.6911 << 3.2245 << 16;
        // Reviews when due grow the stability, less for hard, more for easy.
        QTest::newRow("good, good") << u"0:3 3:3"_s << 10.7389 << 5.2730 << 11;
        QTest::newRow("good, hard") << u"0:3 3:2"_s << 4.9245 << 6.0350 << 5;
        QTest::newRow("good x3") << u"0:3 3:3 10:3"_s << 32.6152 << 5.2635 << 33;
        QTest::newRow("good x5") << u"0:3 3:3 10:3 30:3 80:3"_s << 227.1228 << 5.2448 << 227;
        QTest::newRow("easy, easy") << u"0:4 16:4"_s << 150.2836 << 2.1301 << 150;
        // Forgetting falls back to a short stability; relearning climbs again.
        QTest::newRow("good, again") << u"0:3 3:1"_s << 1.0556 << 6.7969 << 1;
        QTest::newRow("again, good, good") << u"0:1 1:3 3:3"_s << 7.3380 << 7.1585 << 7;
        // A second review on the same day takes the short-term step.
        QTest::newRow("good twice a day") << u"0:3 0.25:3"_s << 4.4669 << 5.2730 << 4;
    }
    void historyGivesStateAndInterval()
    {
        QFETCH(QString, history);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(int, interval);
        const TextSchedule schedule = TextSchedule::fromReviews(parseHistory(history));
        QVERIFY(schedule.state().has_value());
        // The table holds four decimals, so a fixed tolerance is used; QCOMPARE on doubles would
        // ask for agreement to about twelve digits.
        QVERIFY2(qAbs(schedule.state()->stability - stability) < 5e-4,
                 qPrintable(QString::number(schedule.state()->stability)));
        QVERIFY2(qAbs(schedule.state()->difficulty - difficulty) < 5e-4,
                 qPrintable(QString::number(schedule.state()->difficulty)));
        QCOMPARE(schedule.intervalDays(), interval);
        QCOMPARE(schedule.dueAt(), schedule.lastReviewAt() + interval * day);
    }

    void retentionIsNinetyPercentAfterStabilityDays()
    {
        const TextSchedule schedule = TextSchedule::fromReviews(parseHistory(u"0:3 3:3"_s));
        const double s = schedule.state()->stability;
        const qint64 last = schedule.lastReviewAt();
        QCOMPARE(schedule.retention(last), 1.0);
        // One stability after the last review, here about 10.74 days, retention should be 0.9. The
        // cut to whole milliseconds is far below the tolerance.
        QVERIFY(qAbs(schedule.retention(last + qint64(s * double(day))) - 0.9) < 1e-6);
        QVERIFY(schedule.retention(last + 100 * day) < 0.6);
        QCOMPARE(TextSchedule().retention(last), 0.0);
    }

    void statusForTheBrowser_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<double>("daysLater");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("daysUntilDue");
        using S = TextSchedule::Status;
        // An empty history yields no reviews, as parseHistory skips empty parts. Its 0 days until
        // due is also what a text due today gives, so the status has to tell them apart.
        QTest::newRow("never reviewed") << u""_s << 0.0 << int(S::New) << 0;
        QTest::newRow("due in 3 days") << u"0:3"_s << 0.0 << int(S::Scheduled) << 3;
        QTest::newRow("due tomorrow") << u"0:3"_s << 2.0 << int(S::Scheduled) << 1;
        QTest::newRow("due today") << u"0:3"_s << 3.0 << int(S::Due) << 0;
        QTest::newRow("overdue") << u"0:3"_s << 9.0 << int(S::Due) << -6;
        QTest::newRow("long interval is known") << u"0:4 16:4"_s << 1.0 << int(S::Known) << 149;
        // Being due wins over being known: the interval is still 150 days, but 151 have passed.
        QTest::newRow("known but due") << u"0:4 16:4"_s << 151.0 << int(S::Due) << -1;
    }
    void statusForTheBrowser()
    {
        QFETCH(QString, history);
        QFETCH(double, daysLater);
        QFETCH(int, status);
        QFETCH(int, daysUntilDue);
        const QList<TextSchedule::Review> reviews = parseHistory(history);
        const TextSchedule schedule = TextSchedule::fromReviews(reviews);
        const qint64 last = reviews.isEmpty() ? noon() : reviews.last().at;
        const qint64 now = last + qint64(daysLater * double(day));
        QCOMPARE(int(schedule.status(now)), status);
        QCOMPARE(schedule.daysUntilDue(now), daysUntilDue);
    }

    void reviewOutOfOrderCountsAtTheLastOne()
    {
        TextSchedule schedule = TextSchedule::fromReviews(parseHistory(u"0:3 3:3"_s));
        const qint64 last = schedule.lastReviewAt();
        // The reviews so far lie on days 0 and 3, and this one on day 1. It is counted, but the
        // last review time must not move back.
        schedule.add({last - 2 * day, Grade::Good});
        QCOMPARE(schedule.lastReviewAt(), last);
        QCOMPARE(schedule.reviewCount(), 3);
    }

    void gradeFromScore_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<int>("grade");
        QTest::newRow("nothing") << 0.0 << 1;
        QTest::newRow("just under 60 %") << 0.599 << 1;
        QTest::newRow("60 %") << 0.6 << 2;
        QTest::newRow("just under 90 %") << 0.899 << 2;
        QTest::newRow("90 %") << 0.9 << 3;
        QTest::newRow("one slip") << 0.99 << 3;
        QTest::newRow("flawless") << 1.0 << 4;
        // NaN compares false with every number, so it needs a settled answer, and that is the
        // lowest grade.
        QTest::newRow("not a number") << qQNaN() << 1;
    }
    void gradeFromScore()
    {
        QFETCH(double, score);
        QFETCH(int, grade);
        QCOMPARE(int(Grades::fromScore(score)), grade);
    }

    void gradeFromNumber()
    {
        QCOMPARE(Grades::fromNumber(0), std::nullopt);
        QCOMPARE(Grades::fromNumber(5), std::nullopt);
        QCOMPARE(Grades::fromNumber(1), Grade::Again);
        QCOMPARE(Grades::fromNumber(4), Grade::Easy);
    }
};

QTEST_GUILESS_MAIN(TstTextSchedule)
#include "tst_text_schedule.moc"
