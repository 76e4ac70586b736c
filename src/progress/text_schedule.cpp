/*
 * Folds reviews one at a time into a memory state and its interval, from which due dates,
 * retention and status are derived on request. Each review builds on the state before it, so their
 * order matters.
 */
#include "progress/text_schedule.h"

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
    // Keeps the elapsed time from going negative when a review is dated before the last one.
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

qint64 TextSchedule::dueDay() const
{
    return m_state ? LocalDays::system().dayOf(m_lastReviewAt) + m_intervalDays : 0;
}

int TextSchedule::daysUntilDue(qint64 now) const
{
    if (!m_state)
        return 0;
    // Counts calendar days: reviewed late on Monday with an interval of 1, the text is due as soon
    // as Tuesday begins.
    return int(dueDay() - LocalDays::system().dayOf(now));
}

TextSchedule::Status TextSchedule::status(qint64 now) const
{
    if (!m_state)
        return Status::New;
    if (daysUntilDue(now) <= 0)
        return Status::Due;
    return m_intervalDays >= knownIntervalDays ? Status::Known : Status::Scheduled;
}
