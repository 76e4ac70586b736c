#pragma once

#include "recite/text_words.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <future>

// What the practice history reads of a text put on screen: its fingerprint and its words. On a
// long text that takes milliseconds, so it is read on the program's thread pool while the window
// lays the text out and paints it; whoever needs the result first waits for it.
class TextReading final
{
public:
    // Starts the reading; `done` runs on the pool's thread once the result is in.
    explicit TextReading(const QString &text, std::function<void()> done = {});
    Q_DISABLE_COPY_MOVE(TextReading)

    const QString &text() const { return m_text; }
    // Both wait for the reading.
    const QByteArray &fingerprint() const { return m_result.get().fingerprint; }
    const TextWords &words() const { return m_result.get().words; }

private:
    struct Result
    {
        QByteArray fingerprint;
        TextWords words;
    };

    QString m_text;
    std::shared_future<Result> m_result;
};
