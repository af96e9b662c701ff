/*
 * Runs a picture source through LoadPicture into a glyph sink and turns the outcome into a
 * GlyphLoad. The entry points differ only in the source and in whose sink is used.
 */
#include "glyph/LoadGlyph.h"

#include "glyph/GlyphSink.h"
#include "picture/core/DecodeFailure.h"
#include "picture/LoadPicture.h"

namespace {

// Loads through LoadPicture(source..., sink): a path, the bytes of a file,
// or a device and the words for its read error.
template <typename... Source> GlyphLoad LoadAsGlyph(GlyphSink& sink, Source&&... source)
{
    GlyphLoad result;
    result.reason = LoadPicture(source..., sink);
    // An empty reason means success, and only then is the sink asked for its results.
    if (result.reason.isEmpty()) {
        result.glyph = sink.Glyph();
        result.pictureSize = sink.PictureSize();
        // A load can succeed and still leave no glyph, so the sink is asked whether memory was the
        // cause.
        if (result.glyph.isNull())
            result.reason =
                sink.OutOfMemory() ? DecodeFailure::OutOfMemory() : QStringLiteral("picture too large to copy");
    }
    // This also covers a reason set just above, so a failed load carries neither glyph nor size.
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
    return LoadAsGlyph(sink, path);
}

GlyphLoad DecodeGlyphData(const QByteArray& data)
{
    GlyphSink sink(16, 32);
    return LoadAsGlyph(sink, data);
}

GlyphLoad DecodeGlyphFile(const QString& path, GlyphSink& sink)
{
    return LoadAsGlyph(sink, path);
}

GlyphLoad DecodeGlyphData(const QByteArray& data, GlyphSink& sink)
{
    return LoadAsGlyph(sink, data);
}

GlyphLoad DecodeGlyphStream(QIODevice& device, const QString& unreadable)
{
    GlyphSink sink(16, 32);
    return LoadAsGlyph(sink, device, unreadable);
}
