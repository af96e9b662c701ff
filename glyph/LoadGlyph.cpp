#include "glyph/LoadGlyph.h"

#include "glyph/GlyphSink.h"
#include "picture/core/DecodeFailure.h"
#include "picture/LoadPicture.h"

namespace {

template <typename... Source> GlyphLoad LoadAsGlyph(Source&&... source)
{
    GlyphLoad result;
    GlyphSink sink(16, 32);
    result.reason = LoadPicture(source..., sink);
    if (result.reason.isEmpty()) {
        result.glyph = sink.Glyph();
        result.pictureSize = sink.PictureSize();
        if (result.glyph.isNull())
            result.reason =
                sink.OutOfMemory() ? DecodeFailure::OutOfMemory() : QStringLiteral("picture too large to copy");
    }
    if (!result.reason.isEmpty()) {
        result.glyph = QImage();
        result.pictureSize = QSize();
    }
    return result;
}

}  // namespace

GlyphLoad DecodeGlyphFile(const QString& path)
{
    return LoadAsGlyph(path);
}

GlyphLoad DecodeGlyphData(const QByteArray& data)
{
    return LoadAsGlyph(data);
}

GlyphLoad DecodeGlyphStream(QIODevice& device, const QString& unreadable)
{
    return LoadAsGlyph(device, unreadable);
}
