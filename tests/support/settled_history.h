#pragma once

#include "background_wait.h"
#include "progress/progress_store.h"

#include <QTest>

#include <chrono>

// The history of a text once the writer has taken every record before it: the store answers a
// question within a short bound so that the window never waits long, and a loaded machine
// must not turn that bound into an empty answer in a test.
inline TextHistory settledHistory(ProgressStore &store, const QByteArray &fingerprint)
{
    if (!store.flush(std::chrono::milliseconds(BackgroundWait::boundMs)))
        qWarning("the progress writer did not answer");
    return store.history(fingerprint);
}
