/*
 * Caches the written codecs that can encode, with their patterns, and matches file extensions
 * against such a table. All() fills the cache on demand and Clear() drops it, while the two static
 * lookups work on whatever table they are given.
 */
#include "picture/PictureEncoders.h"

#include "picture/core/PictureCodec.h"
#include "picture/PictureCodecs.h"
#include "res/Platform.h"

const std::vector<EncoderInfo>& PictureEncoders::All() const
{
    // The flag, not emptiness, marks the table as built, so one without encoders is not built
    // again on every call.
    if (!m_built) {
        m_encoders.clear();
        for (const PictureCodec* codec : PictureCodecs::Written()) {
            if (codec->CanEncode())
                m_encoders.push_back({codec, codec->Name(), PictureCodecs::EncoderPatterns(*codec)});
        }
        m_built = true;
    }
    return m_encoders;
}

void PictureEncoders::Clear()
{
    m_encoders.clear();
    m_built = false;
}

const EncoderInfo* PictureEncoders::Find(const std::vector<EncoderInfo>& encoders, const QString& path)
{
    const QString ext = PathFindExtension(path);
    if (ext.isEmpty())
        return nullptr;
    // The result points into encoders, so it holds only while that vector is unchanged; Clear()
    // ends it for the table of All().
    for (const EncoderInfo& e : encoders) {
        for (const QString& pattern : e.patterns.split(u';', Qt::SkipEmptyParts)) {
            if (PathFindExtension(pattern).compare(ext, Qt::CaseInsensitive) == 0)
                return &e;
        }
    }
    return nullptr;
}

QStringList PictureEncoders::SavedExtensions(const std::vector<EncoderInfo>& encoders)
{
    QStringList out;
    for (const EncoderInfo& e : encoders) {
        for (const QString& pattern : e.patterns.split(u';', Qt::SkipEmptyParts)) {
            // Lower-casing before the duplicate test makes ".BMP" and ".bmp" one entry, kept at
            // its first place.
            const QString ext = PathFindExtension(pattern.trimmed()).toLower();
            if (!ext.isEmpty() && !out.contains(ext))
                out << ext;
        }
    }
    return out;
}
