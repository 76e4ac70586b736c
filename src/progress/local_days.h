#pragma once

#include <QDate>
#include <QHash>
#include <QTimeZone>
#include <QVarLengthArray>
#include <QtGlobal>

#include <algorithm>

// Which local calendar day a moment falls on, with the offset from UTC that held at that very
// moment (daylight saving included), for records of long ago as for now. Asking the time zone
// for every row of a long list is slow, so the zone's changes are fetched once per stretch of
// about a year and looked up from then on.
class LocalDays final
{
public:
    static constexpr qint64 msPerDay = 86'400'000;

    explicit LocalDays(const QTimeZone &zone);
    Q_DISABLE_COPY_MOVE(LocalDays)

    // The system's time zone, one calendar per thread so that no lock is taken per row.
    static LocalDays &system();

    // The local day of a moment (milliseconds since the epoch) as days since 1 January 1970.
    qint64 dayOf(qint64 at)
    {
        at = std::clamp(at, earliest, latest);
        const qint64 local = at + offsetAt(at);
        return local >= 0 ? local / msPerDay : (local - msPerDay + 1) / msPerDay;
    }
    QDate dateOf(qint64 at) { return date(dayOf(at)); }
    // The first moment of the local day after the one `at` falls on.
    qint64 nextDayStart(qint64 at);
    // The date of a day number.
    static QDate date(qint64 day) { return QDate(1970, 1, 1).addDays(day); }
    // Milliseconds to add to the moment to get the local time.
    qint64 offsetAt(qint64 at)
    {
        // Most moments asked in a row fall between the same two changes of the clocks.
        return at >= m_spanStart && at < m_spanEnd ? m_spanOffset : findOffset(at);
    }

private:
    // A damaged file may hold any moment; far beyond these the calendar means nothing, and the
    // arithmetic must not overflow. About 35 000 years either way.
    static constexpr qint64 earliest = -(qint64(1) << 50);
    static constexpr qint64 latest = qint64(1) << 50;

    // The offset at the start of a stretch and the changes inside it, in order.
    struct Change
    {
        qint64 at = 0;
        qint64 offset = 0;
    };
    struct Stretch
    {
        qint64 offset = 0;
        QVarLengthArray<Change, 4> changes;
    };

    qint64 findOffset(qint64 at);
    Stretch fetch(qint64 key) const;

    QTimeZone m_zone;
    QHash<qint64, Stretch> m_stretches;
    // The moments of the last answer that share its offset.
    qint64 m_spanStart = 0;
    qint64 m_spanEnd = 0;
    qint64 m_spanOffset = 0;
};
