#include "progress/text_reading.h"

#include "progress/text_fingerprint.h"

#include <QThreadPool>

#include <memory>

TextReading::TextReading(const QString &text, std::function<void()> done)
    : m_text(text)
{
    // The task keeps what it needs, so that the reading may be dropped while it runs.
    auto promise = std::make_shared<std::promise<Result>>();
    m_result = promise->get_future().share();
    QThreadPool::globalInstance()->start([promise, text, done = std::move(done)] {
        promise->set_value(Result{TextFingerprint::of(text), TextWords::fromText(text)});
        if (done)
            done();
    });
}
