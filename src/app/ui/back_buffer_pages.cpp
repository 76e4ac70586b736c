#include "app/ui/back_buffer_pages.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// Pages made per step: a 800 × 600 buffer takes about thirty steps.
constexpr std::uintptr_t pagesAStep = 16;

} // namespace

void BackBufferPages::prepare(QWidget *window)
{
    // Only X11's buffer is made whole by a resize; other platforms may make theirs at the first
    // paint and have no paint device before it.
    QBackingStore *store = window->backingStore();
    if (!store || m_made.valid() || QGuiApplication::platformName() != u"xcb"_s)
        return;
    // The same size the first paint asks for, so the buffer made here is the one it paints.
    store->resize(window->size());
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto *image = static_cast<const QImage *>(device);
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = std::uintptr_t(image->constBits()) / page * page;
    const auto end = std::uintptr_t(image->constBits()) + std::uintptr_t(image->sizeInBytes());
    // The kernel makes the pages as a write would, without writing; a kernel without that
    // advice returns an error and the first paint makes them as before. The advice holds the
    // process's memory map for reading while it lasts, so it goes a few pages at a time and
    // lets a map or unmap of the window's thread in between.
    m_made = std::async(std::launch::async, [begin, end, step = page * pagesAStep] {
        for (std::uintptr_t at = begin; at < end; at += step) {
            if (madvise(reinterpret_cast<void *>(at), std::min(step, end - at),
                        MADV_POPULATE_WRITE) != 0)
                return;
        }
    });
}
