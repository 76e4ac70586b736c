#pragma once

// One start of the main window as the start benchmarks time it: from creating the window
// until it is on screen with the first text shown; taking it down is not timed.

#include "app/ui/main_window.h"
#include "practice/practice_session.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace BenchSupport {

// What a timed start waits for after the window is shown: its first events, or also its first
// text, which a long text brings after the first paint.
enum class StartEnd { Shown, TextShown };

// Each iteration starts a window; `beforeEach` prepares the data folder, untimed.
inline void timeWindowStarts(benchmark::State &state, const std::function<void()> &beforeEach = {},
                             StartEnd end = StartEnd::Shown)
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
        while (end == StartEnd::TextShown && window->practice().currentText().isEmpty())
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->isVisible());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace BenchSupport
