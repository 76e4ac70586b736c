/*
 * Words a text's progress for display: state() chooses a phrase from the schedule, and
 * besideTitle() appends the day of the last practice and the best recent score where they exist.
 */
#include "progress/progress_captions.h"

#include "progress/local_days.h"
#include "progress/progress_records.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

QString ProgressCaptions::state(const TextProgress *progress, qint64 now)
{
    if (!progress || progress->schedule.isNew())
        return tr("new");
    switch (progress->schedule.status(now)) {
    case TextSchedule::Status::New:
        return tr("new");
    case TextSchedule::Status::Due:
        return tr("due today");
    case TextSchedule::Status::Known:
        return tr("known");
    // The one status that needs a number; it goes on to the day count below.
    case TextSchedule::Status::Scheduled:
        break;
    }
    const int days = progress->schedule.daysUntilDue(now);
    return days == 1 ? tr("due tomorrow") : tr("due in %1 days").arg(days);
}

QString ProgressCaptions::percent(double share)
{
    // Rounds to the nearest whole number: 0.916 becomes 92 %.
    return QString::number(int(std::lround(share * 100))) % u" %"_s;
}

QString ProgressCaptions::besideTitle(const TextProgress *progress, qint64 now)
{
    QString caption = state(progress, now);
    if (!progress)
        return caption;
    // 0 stands for a text that was noted but not yet practised, which gets no date.
    if (progress->lastPractisedAt > 0) {
        // Built by hand: a date format string is parsed anew on every call, and the browser
        // asks for a thousand rows at once.
        static const QLocale locale;
        const QDate day = LocalDays::system().dateOf(progress->lastPractisedAt);
        caption += u" · "_s % QString::number(day.day()) % u' ' %
                   locale.monthName(day.month(), QLocale::ShortFormat);
    }
    if (const std::optional<double> best = progress->bestRecentScore())
        caption += u" · "_s % percent(*best);
    return caption;
}
