/*
 * Holds one running flag and a list of encoders that is filled only on request. After
 * EnsureStarted, FindEncoderForPath walks the list through Encoders, which builds it once per
 * session. Shutdown empties the list, so pointers to its entries must not outlive the session.
 */
#include "glyph/CodecSession.h"

#include "glyph/PictureTypes.h"

#include <QBuffer>
#include <QImageWriter>

CodecSession& CodecSession::Instance()
{
    static CodecSession session;
    return session;
}

bool CodecSession::EnsureStarted()
{
    if (m_running)
        return true;
    if (m_startFails)
        return false;

    m_running = true;
    ++m_starts;
    return true;
}

void CodecSession::BuildEncoderTable() const
{
    // The encoders in the picture-type table's order, each present only
    // where Qt can write the format. Each format's writer is asked on its
    // own, which loads that format's plugin only, not every installed one.
    m_encoders.clear();
    for (const PictureType* type : PictureTypes::Writable()) {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QImageWriter writer(&sink, type->format);
        if (writer.canWrite())
            m_encoders.push_back(
                {QByteArray(type->format), QString::fromLatin1(type->name), PictureTypes::EncoderPatterns(*type)});
    }
    // Set even when no writer was found, so an empty table is not probed again.
    m_tableBuilt = true;
}

const std::vector<EncoderInfo>& CodecSession::Encoders() const
{
    if (m_running && !m_tableBuilt)
        BuildEncoderTable();
    return m_encoders;
}

void CodecSession::Shutdown()
{
    if (!m_running)
        return;
    m_running = false;
    m_encoders.clear();
    m_tableBuilt = false;
    ++m_shutdowns;
}

void CodecSession::RemoveImageObject()
{
    int count = m_imageObjects.load();
    // A failed exchange reloads count, and the test against zero keeps the counter from going
    // negative.
    while (count > 0 && !m_imageObjects.compare_exchange_weak(count, count - 1)) {
    }
    // count still holds the value before the decrement: 2 leaves one object and a running session,
    // 1 was the last.
    if (count <= 1)
        Shutdown();
}

const EncoderInfo* CodecSession::FindEncoderForPath(const QString& path) const
{
    const QString ext = PathFindExtension(path);
    if (ext.isEmpty())
        return nullptr;
    for (const EncoderInfo& e : Encoders()) {
        for (const QString& pattern : e.patterns.split(u';', Qt::SkipEmptyParts)) {
            // The pattern "*.DIB" gives ".DIB", which matches a path ending in ".dib".
            if (PathFindExtension(pattern).compare(ext, Qt::CaseInsensitive) == 0)
                return &e;
        }
    }
    return nullptr;
}
