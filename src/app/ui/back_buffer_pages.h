#pragma once

#include <future>

class QWidget;

// The pages of a window's back buffer, made before its first paint. The buffer is memory
// shared with the X server, and each of its pages is made by the kernel when it is first
// touched: in the first paint that is one page fault after another on the window's thread,
// about two milliseconds for an 800 × 600 window. Here the buffer is made at the window's size
// as soon as the window has its native counterpart, and a thread has its pages made while the
// window is shown; nothing is written to them, so what the first paint draws is unchanged.
class BackBufferPages final
{
public:
    // Call once the window is created and sized; on a platform other than X11, or for a window
    // without a raster buffer, nothing is done.
    void prepare(QWidget *window);

private:
    // Its destructor waits for the thread, which must not outlive the application.
    std::future<void> m_made;
};
