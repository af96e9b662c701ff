/*
 * Passes decode progress from the decoding thread to the threads that wait for it. Start, RowDone
 * and Finish change the state under m_lock and then wake every waiter; the two waits sleep until
 * their condition holds or the decode has ended. Rows must be finished from the top down, since
 * the band count is taken from the latest row alone.
 */
#include "cli/SheetSink.h"

bool SheetSink::Start(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    m_image = QImage(width, height, format);
    if (m_image.isNull())
        return false;
    if (!colours.isEmpty())
        m_image.setColorTable(colours);
    // Taken once, before any copy of the image shares its pixels: later
    // writes go through this pointer, never through a detaching call.
    m_bits = m_image.bits();
    m_bytesPerLine = m_image.bytesPerLine();
    m_wholeCells = width % m_cell.width() == 0 && height % m_cell.height() == 0;
    {
        // The image fields are set before m_started, so a thread that WaitForStart lets go sees
        // them complete.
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
