#include "progress/local_days.h"

#include <QDateTime>

#include <algorithm>

namespace {

// A stretch is 2^35 ms, a little over a year: a zone changes its offset at most a few times
// in one.
constexpr int stretchBits = 35;
constexpr qint64 stretchLength = qint64(1) << stretchBits;
// No zone is further than this from UTC; anything else is not an answer to trust.
constexpr int largestOffsetSeconds = 18 * 3600;
// Moments spread over more stretches than this (a damaged file) start the cache afresh.
constexpr qsizetype maximumStretches = 1024;

qint64 offsetMs(int seconds)
{
    return seconds >= -largestOffsetSeconds && seconds <= largestOffsetSeconds
               ? qint64(seconds) * 1000
               : 0;
}

QDateTime utc(qint64 at)
{
    return QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc());
}

} // namespace

LocalDays::LocalDays(const QTimeZone &zone)
    : m_zone(zone.isValid() ? zone : QTimeZone::utc())
{}

LocalDays &LocalDays::system()
{
    thread_local LocalDays days(QTimeZone::systemTimeZone());
    return days;
}

LocalDays::Stretch LocalDays::fetch(qint64 key) const
{
    const qint64 start = key * stretchLength;
    const qint64 end = start + stretchLength;
    Stretch stretch;
    stretch.offset = offsetMs(m_zone.offsetData(utc(start)).offsetFromUtc);
    if (!m_zone.hasTransitions())
        return stretch;
    for (const QTimeZone::OffsetData &change : m_zone.transitions(utc(start), utc(end - 1))) {
        const qint64 at = change.atUtc.toMSecsSinceEpoch();
        if (at > start && at < end)
            stretch.changes.append({at, offsetMs(change.offsetFromUtc)});
    }
    return stretch;
}

qint64 LocalDays::findOffset(qint64 at)
{
    // A moment far out is taken at the edge of the calendar.
    at = std::clamp(at, earliest, latest);
    const qint64 key = at >> stretchBits;
    auto it = m_stretches.constFind(key);
    if (it == m_stretches.constEnd()) {
        if (m_stretches.size() >= maximumStretches)
            m_stretches.clear();
        it = m_stretches.insert(key, fetch(key));
    }
    const Stretch &stretch = it.value();
    m_spanStart = key * stretchLength;
    m_spanEnd = m_spanStart + stretchLength;
    m_spanOffset = stretch.offset;
    for (const Change &change : stretch.changes) {
        if (at < change.at) {
            m_spanEnd = change.at;
            break;
        }
        m_spanStart = change.at;
        m_spanOffset = change.offset;
    }
    return m_spanOffset;
}

qint64 LocalDays::nextDayStart(qint64 at)
{
    at = std::clamp(at, earliest, latest);
    const qint64 day = dayOf(at);
    const qint64 midnight = (day + 1) * msPerDay;
    // Midnight with the offset of now, then with the offset that holds there.
    const qint64 guess = midnight - offsetAt(at);
    const qint64 start = midnight - offsetAt(guess);
    if (start + offsetAt(start) == midnight)
        return start;
    // The clocks skip midnight: the day begins where they change, between the two guesses.
    qint64 before = std::min(guess, start);
    qint64 after = std::max(guess, start);
    while (after - before > 1) {
        const qint64 middle = before + (after - before) / 2;
        (dayOf(middle) > day ? after : before) = middle;
    }
    return after;
}
