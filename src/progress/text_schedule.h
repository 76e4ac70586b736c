#pragma once

#include "progress/local_days.h"
#include "progress/memory_model.h"
#include "progress/review_grade.h"

#include <QList>
#include <QtGlobal>

#include <optional>

// When a text is next due and how well it is held, worked out from its reviews in the order
// they happened. A text without reviews is new.
class TextSchedule final
{
public:
    struct Review
    {
        qint64 at = 0; // milliseconds since the epoch
        Grade grade = Grade::Good;
    };

    enum class Status { New, Due, Scheduled, Known };

    // A text whose next interval is at least this long counts as known.
    static constexpr int knownIntervalDays = 60;
    static constexpr qint64 msPerDay = LocalDays::msPerDay;

    TextSchedule() = default;
    // The reviews sorted by time.
    static TextSchedule fromReviews(const QList<Review> &reviews);
    // One more review after those already counted; one earlier than the last is taken as
    // happening with it.
    void add(const Review &review);

    bool isNew() const { return !m_state.has_value(); }
    std::optional<MemoryModel::State> state() const { return m_state; }
    qint64 lastReviewAt() const { return m_lastReviewAt; }
    int intervalDays() const { return m_intervalDays; }
    int reviewCount() const { return m_reviewCount; }
    // Milliseconds since the epoch, the interval's whole days after the last review; 0 for a
    // new text.
    qint64 dueAt() const;
    // The local day it is due on: the interval counted in calendar days from the day of the
    // last review, so that a change of the clocks between them never moves it (days since
    // 1 January 1970, see LocalDays); 0 for a new text.
    qint64 dueDay() const;
    // The chance of recalling the text at the time given; 0 for a new text.
    double retention(qint64 at) const;

    Status status(qint64 now) const;
    // Calendar days from the day of now to the due day (0 or less: due); 0 for a new text.
    int daysUntilDue(qint64 now) const;

private:
    std::optional<MemoryModel::State> m_state;
    qint64 m_lastReviewAt = 0;
    int m_intervalDays = 0;
    int m_reviewCount = 0;
};
