#pragma once

#include "speech/espeak_synthesis.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>

// The samples of one text on their way from the thread that synthesises them to the sound
// card. The synthesis waits while the queue is full, so that a long text never fills memory;
// cancelling wakes it and makes it stop.
class SampleQueue final
{
public:
    explicit SampleQueue(qsizetype capacity);
    Q_DISABLE_COPY_MOVE(SampleQueue)

    // The synthesising side: false once the queue is cancelled.
    bool push(const qint16 *samples, int count, const QList<SpokenWord> &words);
    // No more samples come; the error is empty when all of the text was said.
    void finish(const QString &error);

    // The playing side: moves up to `maximum` samples into `out`, returning how many.
    qsizetype take(qint16 *out, qsizetype maximum);
    QList<SpokenWord> takeWords();
    // Finished and every sample taken.
    bool isDrained() const;
    QString error() const;
    void cancel();

private:
    const qsizetype m_capacity;
    mutable std::mutex m_lock;
    std::condition_variable m_space;
    std::deque<qint16> m_samples;
    QList<SpokenWord> m_words;
    bool m_finished = false;
    bool m_cancelled = false;
    QString m_error;
};
