#pragma once

#include <QtGlobal>

#include <exception>

// Runs a handler's work so that an unexpected failure never leaves through the event loop:
// the failure is logged and the program goes on.
template<typename Work> void guarded(const char *what, Work &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        qWarning("%s failed: %s", what, e.what());
    } catch (...) {
        qWarning("%s failed", what);
    }
}
