#pragma once

// How long a test waits for what another thread works out (speech recognised, a long text laid
// out, a file checked): on a loaded two-core machine that takes many times what it takes here,
// and a wait that is cut short fails a test that would have passed.
namespace BackgroundWait {
constexpr int boundMs = 30'000;
} // namespace BackgroundWait
