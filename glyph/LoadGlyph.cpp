#include "glyph/LoadGlyph.h"

#include "glyph/GlyphSink.h"
#include "picture/core/DecodeFailure.h"
#include "picture/LoadPicture.h"

namespace {

template <typename Source> GlyphLoad LoadAsGlyph(const Source& source, GlyphSink& sink)
{
    GlyphLoad result;
    result.reason = LoadPicture(source, sink);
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
    GlyphSink sink(16, 32);
    return LoadAsGlyph(path, sink);
}

GlyphLoad DecodeGlyphData(const QByteArray& data)
{
    GlyphSink sink(16, 32);
    return LoadAsGlyph(data, sink);
}

GlyphLoad DecodeGlyphFile(const QString& path, GlyphSink& sink)
{
    return LoadAsGlyph(path, sink);
}

GlyphLoad DecodeGlyphData(const QByteArray& data, GlyphSink& sink)
{
    return LoadAsGlyph(data, sink);
}
