#include "picture/core/PictureStream.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// What the device is read in, at least: a row of a few bytes costs a copy,
// not a read of the device.
constexpr qint64 kBuffer = 64 * 1024;

}  // namespace

PictureStream::PictureStream(QByteArray whole) : m_head(std::move(whole)), m_size(m_head.size())
{
    m_limit = m_size;
    m_devicePos = m_bufferAt = m_size;
}

PictureStream::PictureStream(QByteArray head, QIODevice& device, qint64 size, qint64 limit)
    : m_head(std::move(head)), m_device(&device), m_size(size), m_limit(limit), m_canSeek(!device.isSequential())
{
    m_devicePos = m_bufferAt = m_head.size();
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

bool PictureStream::MoveDeviceTo(qint64 at)
{
    if (m_devicePos == at)
        return true;
    if (!m_canSeek || !m_device->seek(m_base + at))
        return false;
    m_devicePos = at;
    m_buffer.clear();
    m_bufferAt = at;
    return true;
}

bool PictureStream::Fill(qint64 n)
{
    // The buffer always ends where the device stands.
    if (m_pos >= m_bufferAt && m_pos <= BufferEnd()) {
        const qint64 keep = BufferEnd() - m_pos;
        std::memmove(m_buffer.data(), m_buffer.constData() + (m_pos - m_bufferAt), std::size_t(keep));
        m_buffer.resize(qsizetype(keep));
        m_bufferAt = m_pos;
    } else {
        // Rows read from the file's end back (a bitmap stored bottom-up)
        // come before the buffer: it then ends with what is asked for.
        const qint64 from = m_pos < m_bufferAt ? std::max<qint64>(m_head.size(), m_pos + n - kBuffer) : m_pos;
        if (!MoveDeviceTo(from))
            return false;
        m_buffer.clear();
        m_bufferAt = from;
    }
    if (BufferEnd() >= m_pos + n)
        return true;
    const qint64 keep = m_buffer.size();
    m_buffer.resize(qsizetype(kBuffer));
    const qint64 got = ReadDevice(m_buffer.data() + keep, kBuffer - keep);
    m_buffer.resize(qsizetype(keep + got));
    return BufferEnd() >= m_pos + n;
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
    // A file that seeks is moved to when it is read.
    if (m_canSeek || at <= BufferEnd()) {
        m_pos = at;
        return true;
    }
    // A stream skips ahead past its buffer by reading.
    m_pos = BufferEnd();
    m_buffer.clear();
    m_bufferAt = m_pos;
    std::vector<char> scratch(std::size_t(std::min(kBuffer, at - m_pos)));
    while (m_pos < at) {
        const qint64 want = std::min(qint64(scratch.size()), at - m_pos);
        const qint64 got = ReadDevice(scratch.data(), want);
        m_pos += got;
        m_bufferAt = m_pos;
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
    }
    while (done < n && m_device) {
        if (m_pos >= m_bufferAt && m_pos < BufferEnd()) {
            const qint64 part = std::min(n - done, BufferEnd() - m_pos);
            std::memcpy(into + done, m_buffer.constData() + (m_pos - m_bufferAt), std::size_t(part));
            m_pos += part;
            done += part;
            continue;
        }
        if (n - done >= kBuffer) {
            // A long read goes straight to the caller's room.
            if (!MoveDeviceTo(m_pos))
                break;
            m_buffer.clear();
            const qint64 got = ReadDevice(into + done, n - done);
            m_pos += got;
            done += got;
            m_bufferAt = m_devicePos;
            break;
        }
        if (!Fill(std::min(n - done, kBuffer)) && !(m_pos >= m_bufferAt && m_pos < BufferEnd()))
            break;
    }
    return done;
}

const uchar* PictureStream::ReadInPlace(qint64 n)
{
    if (n < 0)
        return nullptr;
    if (m_pos <= m_head.size() - n) {
        const auto* at = reinterpret_cast<const uchar*>(m_head.constData()) + m_pos;
        m_pos += n;
        return at;
    }
    if (!m_device || m_pos < m_head.size() || n > kBuffer)
        return nullptr;
    if (!(m_pos >= m_bufferAt && m_pos + n <= BufferEnd()) && !Fill(n))
        return nullptr;
    const auto* at = reinterpret_cast<const uchar*>(m_buffer.constData()) + (m_pos - m_bufferAt);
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
    m_buffer.clear();
    std::vector<char> scratch(static_cast<std::size_t>(kBuffer));
    while (!m_pastLimit && !m_failed) {
        const qint64 got = ReadDevice(scratch.data(), kBuffer);
        if (got < kBuffer && !m_pastLimit)
            break;
    }
    m_pos = m_bufferAt = m_devicePos;
    return !m_pastLimit && !m_failed;
}
