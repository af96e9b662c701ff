/*
 * Decodes a list of pictures on one worker thread and hands each result to the caller that asks
 * for it. Run fills m_loads in list order and publishes its progress in m_decoded under m_lock;
 * TakeInto waits for that count to pass its index, then moves the load out. m_taken is used
 * without the lock, so IsDecoded and TakeInto belong on one thread.
 */
#include "glyph/BackgroundLoads.h"

#include "glyph/CodecSession.h"
#include "glyph/ImageLoadSink.h"
#include "glyph/LoadGlyph.h"

BackgroundLoads::BackgroundLoads(const QStringList& paths)
    : m_paths(paths), m_loads(std::size_t(paths.size())), m_taken(std::size_t(paths.size()), false)
{
    if (!m_paths.isEmpty() && CodecSession::Instance().EnsureStarted())
        m_thread = std::thread([this] { Run(); });
}

BackgroundLoads::~BackgroundLoads()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    // The lock is released before the join, because Run needs it to store its last load and could
    // not finish otherwise.
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundLoads::Run()
{
    for (int i = 0; i < Count(); ++i) {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopping)
                return;
        }
        // The sink of CImage::Load, so that the glyph and the picture's
        // size are the ones Load would keep.
        ImageLoadSink sink;
        GlyphLoad load = DecodeGlyphFile(m_paths[i], sink);
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_loads[std::size_t(i)] = std::move(load);
            m_decoded = i + 1;
        }
        m_decodedOne.notify_all();
    }
}

int BackgroundLoads::Untaken(const QString& path) const
{
    int i = 0;
    while (i < Count() && (m_taken[std::size_t(i)] || m_paths[i] != path))
        ++i;
    return i;
}

bool BackgroundLoads::IsDecoded(const QString& path)
{
    const int i = Untaken(path);
    if (i == Count() || !m_thread.joinable())
        return true;
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_decoded > i;
}

HRESULT BackgroundLoads::TakeInto(const QString& path, CImage& image, QString* reason)
{
    const int i = Untaken(path);
    if (i == Count() || !m_thread.joinable())
        return image.Load(path, reason);
    // Marking the entry makes a path listed twice give its second load next time.
    m_taken[std::size_t(i)] = true;
    GlyphLoad load;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Index 2 is ready once m_decoded is 3, which may already hold on entry.
        m_decodedOne.wait(lock, [&] { return m_decoded > i; });
        load = std::move(m_loads[std::size_t(i)]);
    }
    return image.Adopt(std::move(load), reason);
}
