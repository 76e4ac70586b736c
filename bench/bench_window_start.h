#pragma once

// One start of the main window as the start benchmarks time it: from creating the window
// until it is on screen with the first text shown; taking it down is not timed.

#include "app/ui/main_window.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace BenchSupport {

// Each iteration starts a window; `beforeEach` prepares the data folder, untimed.
inline void timeWindowStarts(benchmark::State &state, const std::function<void()> &beforeEach = {})
{
    for (auto _ : state) {
        if (beforeEach) {
            state.PauseTiming();
            beforeEach();
            state.ResumeTiming();
        }
        auto window = std::make_unique<MainWindow>();
        window->setMessageHandler([](const QString &) {});
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->isVisible());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace BenchSupport
