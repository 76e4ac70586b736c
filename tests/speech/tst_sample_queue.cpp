/*
 * Pushes 16-bit samples from a second thread into a queue of fixed capacity while the test thread
 * takes them out. Word marks travel beside the samples and are collected separately. The end of
 * the stream and its error text are set by finish(), while cancel() makes push() return false.
 */
#include "speech/sample_queue.h"

#include <QTest>

#include <atomic>
#include <thread>

// The hand-over between the synthesis thread and the player: bounded, in order, and a cancel
// always frees a waiting synthesis.
class TestSampleQueue : public QObject
{
    Q_OBJECT

private slots:
    void fullQueue_holdsTheSynthesisUntilSamplesAreTaken();
    void cancel_freesAWaitingSynthesis();
    void drained_onlyWhenFinishedAndEmpty();
};

void TestSampleQueue::fullQueue_holdsTheSynthesisUntilSamplesAreTaken()
{
    SampleQueue queue(4);
    const qint16 block[4] = {1, 2, 3, 4};
    QVERIFY(queue.push(block, 4, {{0, 0, 3}}));
    std::atomic<bool> secondPushed = false;
    std::thread producer([&] {
        const qint16 more[2] = {5, 6};
        queue.push(more, 2, {{4, 4, 2}});
        secondPushed = true;
    });
    // Gives the producer time to reach its push, which has to wait: the first block fills all 4
    // places.
    QTest::qWait(50);
    QVERIFY(!secondPushed);
    qint16 out[8] = {};
    // Leaves 1 sample queued, so the 2 waiting ones fit within 4 and the join below can return.
    QCOMPARE(queue.take(out, 3), qsizetype(3));
    producer.join();
    QVERIFY(secondPushed);
    QCOMPARE(queue.take(out + 3, 8), qsizetype(3));
    QCOMPARE(QList<qint16>(out, out + 6), (QList<qint16>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(queue.takeWords(), (QList<SpokenWord>{{0, 0, 3}, {4, 4, 2}}));
    QVERIFY(queue.takeWords().isEmpty());
}

void TestSampleQueue::cancel_freesAWaitingSynthesis()
{
    SampleQueue queue(1);
    const qint16 sample = 7;
    QVERIFY(queue.push(&sample, 1, {}));
    // Starts at -1 so that a refused push, 0, can't be mistaken for one that never returned.
    std::atomic<int> result = -1;
    std::thread producer([&] { result = queue.push(&sample, 1, {}) ? 1 : 0; });
    QTest::qWait(20);
    queue.cancel();
    producer.join();
    QCOMPARE(result.load(), 0);
    QVERIFY(!queue.push(&sample, 1, {}));
}

void TestSampleQueue::drained_onlyWhenFinishedAndEmpty()
{
    SampleQueue queue(10);
    const qint16 samples[2] = {1, 2};
    queue.push(samples, 2, {});
    QVERIFY(!queue.isDrained());
    // An error doesn't discard queued samples: the queue is drained only once the 2 are taken.
    queue.finish(QStringLiteral("broke"));
    QVERIFY(!queue.isDrained());
    qint16 out[2];
    queue.take(out, 2);
    QVERIFY(queue.isDrained());
    QCOMPARE(queue.error(), QStringLiteral("broke"));
}

QTEST_GUILESS_MAIN(TestSampleQueue)
#include "tst_sample_queue.moc"
