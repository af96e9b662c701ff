#include "glyph/CodecSession.h"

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

    // The encoders in their fixed order, each present only where Qt can
    // write the format.
    static const struct {
        const char* format;
        const char* description;
        const char* patterns;
    } kKnown[] = {
        {"bmp", "BMP", "*.BMP;*.DIB;*.RLE"},
        {"jpeg", "JPEG", "*.JPG;*.JPEG;*.JPE;*.JFIF"},
        {"tiff", "TIFF", "*.TIF;*.TIFF"},
        {"png", "PNG", "*.PNG"},
    };
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    m_encoders.clear();
    for (const auto& k : kKnown) {
        if (writable.contains(QByteArray(k.format)))
            m_encoders.push_back({QByteArray(k.format), QString::fromLatin1(k.description),
                                  QString::fromLatin1(k.patterns)});
    }
    m_running = true;
    ++m_starts;
    return true;
}

void CodecSession::Shutdown()
{
    if (!m_running)
        return;
    m_running = false;
    m_encoders.clear();
    ++m_shutdowns;
}

void CodecSession::RemoveImageObject()
{
    if (m_imageObjects > 0)
        --m_imageObjects;
    if (m_imageObjects == 0)
        Shutdown();
}

const EncoderInfo* CodecSession::FindEncoderForPath(const QString& path) const
{
    const QString ext = PathFindExtension(path);
    if (ext.isEmpty())
        return nullptr;
    for (const EncoderInfo& e : m_encoders) {
        for (const QString& pattern : e.patterns.split(u';', Qt::SkipEmptyParts)) {
            if (PathFindExtension(pattern).compare(ext, Qt::CaseInsensitive) == 0)
                return &e;
        }
    }
    return nullptr;
}
