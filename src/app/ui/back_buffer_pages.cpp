#include "app/ui/back_buffer_pages.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void BackBufferPages::prepare(QWidget *window)
{
    QBackingStore *store = window->backingStore();
    if (!store || m_made.valid())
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
    // advice returns an error and the first paint makes them as before.
    m_made = std::async(std::launch::async, [begin, end] {
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
    });
}
