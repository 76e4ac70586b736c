#include "progress/text_schedule.h"

#include <QDateTime>

#include <algorithm>

TextSchedule TextSchedule::fromReviews(const QList<Review> &reviews)
{
    TextSchedule schedule;
    for (const Review &review : reviews)
        schedule.add(review);
    return schedule;
}

void TextSchedule::add(const Review &review)
{
    const qint64 at = std::max(review.at, m_lastReviewAt);
    const double elapsedDays = m_state ? double(at - m_lastReviewAt) / double(msPerDay) : 0.0;
    m_state = MemoryModel::review(m_state, elapsedDays, review.grade);
    m_lastReviewAt = at;
    m_intervalDays = MemoryModel::intervalDays(*m_state);
    ++m_reviewCount;
}

qint64 TextSchedule::dueAt() const
{
    return m_state ? m_lastReviewAt + qint64(m_intervalDays) * msPerDay : 0;
}

double TextSchedule::retention(qint64 at) const
{
    if (!m_state)
        return 0;
    return MemoryModel::retrievability(*m_state, double(at - m_lastReviewAt) / double(msPerDay));
}

namespace {

qint64 utcOffsetMs()
{
    static const qint64 offset = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
    return offset;
}

} // namespace

qint64 TextSchedule::localDay(qint64 at)
{
    const qint64 local = at + utcOffsetMs();
    return local >= 0 ? local / msPerDay : (local - msPerDay + 1) / msPerDay;
}

QDate TextSchedule::localDate(qint64 at)
{
    return QDate(1970, 1, 1).addDays(localDay(at));
}

int TextSchedule::daysUntilDue(qint64 now) const
{
    if (!m_state)
        return 0;
    return int(localDay(dueAt()) - localDay(now));
}

TextSchedule::Status TextSchedule::status(qint64 now) const
{
    if (!m_state)
        return Status::New;
    if (daysUntilDue(now) <= 0)
        return Status::Due;
    return m_intervalDays >= knownIntervalDays ? Status::Known : Status::Scheduled;
}
