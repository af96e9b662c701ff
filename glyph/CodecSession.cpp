/*
 * Starts the codecs on first need and shuts them down on request or when the last image object
 * goes. m_running decides whether a start or shutdown does anything and whether callers see the
 * encoder table; a session shut down can be started again.
 */
#include "glyph/CodecSession.h"

CodecSession& CodecSession::Instance()
{
    static CodecSession session([] { return true; });
    return session;
}

CodecSession::CodecSession(StartFunction start) : m_start(std::move(start))
{
}

CodecSession::StartFunction CodecSession::ReplaceStart(StartFunction start)
{
    std::swap(m_start, start);
    return start;
}

bool CodecSession::EnsureStarted()
{
    if (m_running)
        return true;
    if (!m_start || !m_start())
        return false;

    m_running = true;
    ++m_starts;
    return true;
}

const std::vector<EncoderInfo>& CodecSession::Encoders() const
{
    static const std::vector<EncoderInfo> none;
    return m_running ? m_encoders.All() : none;
}

const EncoderInfo* CodecSession::FindEncoderForPath(const QString& path) const
{
    return PictureEncoders::Find(Encoders(), path);
}

void CodecSession::Shutdown()
{
    if (!m_running)
        return;
    m_running = false;
    m_encoders.Clear();
    ++m_shutdowns;
}

void CodecSession::RemoveImageObject()
{
    // A failed exchange reloads count, and a successful one leaves the old value in it, so 1 means
    // the last object went.
    int count = m_imageObjects.load();
    while (count > 0 && !m_imageObjects.compare_exchange_weak(count, count - 1)) {
    }
    if (count <= 1)
        Shutdown();
}
