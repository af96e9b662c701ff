#include "cli/SheetSink.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

bool SheetSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    m_image = NewImage(width, height, format, colours);
    if (m_image.isNull())
        return false;
    // Taken once, before any copy of the image shares its pixels: later
    // writes go through this pointer, never through a detaching call.
    m_bits = m_image.bits();
    m_bytesPerLine = m_image.bytesPerLine();
#if defined(MADV_HUGEPAGE)
    // The picture's memory in 2 MB pages where the kernel gives them: a
    // sheet of megabytes then costs the decoder a few page faults, not one
    // every 4 kB. Only whole 2 MB pieces inside the picture are asked for.
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const auto first = reinterpret_cast<std::uintptr_t>(m_bits);
    const std::uintptr_t begin = (first + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (first + std::uintptr_t(m_image.sizeInBytes())) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
    m_wholeCells = width % m_cell.width() == 0 && height % m_cell.height() == 0;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_started = true;
    }
    m_changed.notify_all();
    return true;
}

bool SheetSink::WaitForStart()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [&] { return m_started || m_finished; });
    return m_started;
}

void SheetSink::RowDone(int y)
{
    // With cells 32 high, row 31 completes the first band and row 63 the second; other rows wake
    // nobody.
    if ((y + 1) % m_cell.height() != 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_bandsDone = (y + 1) / m_cell.height();
    }
    m_changed.notify_all();
}

bool SheetSink::WaitForBand(int band)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [&] { return m_bandsDone > band || m_finished; });
    // Asked again after the wait: a band completed before Finish still counts, one cut short does
    // not.
    return m_bandsDone > band;
}

void SheetSink::Finish()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_finished = true;
    }
    m_changed.notify_all();
}
