#include "picture/core/PictureStream.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// What a skip ahead on a stream reads at a time.
constexpr qint64 kSkipChunk = 64 * 1024;

}  // namespace

PictureStream::PictureStream(QByteArray whole) : m_head(std::move(whole)), m_size(m_head.size())
{
    m_limit = m_size;
    m_devicePos = m_size;
}

PictureStream::PictureStream(QByteArray head, QIODevice& device, qint64 size, qint64 limit)
    : m_head(std::move(head)), m_device(&device), m_size(size), m_limit(limit), m_canSeek(!device.isSequential())
{
    m_devicePos = m_head.size();
    // A device that seeks may have been read from before the file began
    // (standard input redirected from a file, past its start).
    if (m_canSeek)
        m_base = device.pos() - m_head.size();
}

qint64 PictureStream::ReadDevice(char* into, qint64 n)
{
    if (!m_device || m_failed || m_pastLimit || n <= 0)
        return 0;
    const qint64 allowed = std::min(n, m_limit - m_devicePos);
    qint64 got = 0;
    while (got < allowed) {
        const qint64 r = m_device->read(into + got, allowed - got);
        if (r < 0) {
#ifdef Q_OS_WIN
            // Windows reports the end of a pipe whose writer has closed it
            // as a read error (a broken pipe): for a stream that is its end.
            if (m_device->isSequential())
                break;
#endif
            m_failed = true;
            break;
        }
        if (r == 0) {
            // The end of a file; a pipe's read waits for its writer, so
            // nothing read there is its end too.
            if (!m_device->isSequential() || !m_device->waitForReadyRead(-1))
                break;
            continue;
        }
        got += r;
    }
    m_devicePos += got;
    if (got == allowed && allowed < n && !m_failed) {
        // Asked past the limit: one byte more says whether there is more.
        char probe;
        if (m_device->read(&probe, 1) == 1)
            m_pastLimit = true;
    }
    return got;
}

bool PictureStream::Seek(qint64 at)
{
    if (at < 0 || (!m_canSeek && at < m_pos))
        return false;
    if (at <= m_head.size()) {
        m_pos = at;
        return true;
    }
    if (!m_device || (m_size >= 0 && at > m_size) || at > m_limit)
        return false;
    if (m_canSeek) {
        // Read() moves the device.
        m_pos = at;
        return true;
    }
    // A stream skips ahead by reading.
    m_pos = std::max(m_pos, qint64(m_head.size()));
    std::vector<char> scratch(std::size_t(std::min(kSkipChunk, at - m_pos)));
    while (m_pos < at) {
        const qint64 want = std::min(qint64(scratch.size()), at - m_pos);
        const qint64 got = ReadDevice(scratch.data(), want);
        m_pos += got;
        if (got < want)
            return false;
    }
    return true;
}

qint64 PictureStream::Read(char* into, qint64 n)
{
    qint64 done = 0;
    if (m_pos < m_head.size()) {
        const qint64 part = std::min(n, m_head.size() - m_pos);
        std::memcpy(into, m_head.constData() + m_pos, std::size_t(part));
        m_pos += part;
        done = part;
        if (done == n)
            return done;
    }
    if (!m_device)
        return done;
    if (m_canSeek && m_devicePos != m_pos) {
        if (!m_device->seek(m_base + m_pos))
            return done;
        m_devicePos = m_pos;
    }
    const qint64 got = ReadDevice(into + done, n - done);
    m_pos += got;
    return done + got;
}

const uchar* PictureStream::ReadInPlace(qint64 n)
{
    if (n < 0 || m_pos > m_head.size() - n)
        return nullptr;
    const auto* at = reinterpret_cast<const uchar*>(m_head.constData()) + m_pos;
    m_pos += n;
    return at;
}

bool PictureStream::SkipToEnd()
{
    if (!m_device)
        return true;
    if (m_canSeek) {
        // A regular file that grew past the limit while it was read.
        if (m_device->size() - m_base > m_limit)
            m_pastLimit = true;
        return !m_pastLimit && !m_failed;
    }
    std::vector<char> scratch(static_cast<std::size_t>(kSkipChunk));
    while (!m_pastLimit && !m_failed) {
        const qint64 got = ReadDevice(scratch.data(), kSkipChunk);
        m_pos += got;
        if (got < kSkipChunk && !m_pastLimit)
            break;
    }
    return !m_pastLimit && !m_failed;
}
