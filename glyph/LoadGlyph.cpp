/*
 * Brings a path or a file's bytes to the same decode: the path overload reads the file, then calls
 * the bytes overload. LoadAsGlyph runs either into a 16 x 32 GlyphSink and returns a glyph or a
 * reason, never both.
 */
#include "glyph/LoadGlyph.h"

#include "glyph/DecodeFailure.h"
#include "glyph/GlyphSink.h"
#include "glyph/PictureReader.h"

QString LoadPicture(const QByteArray& data, PictureSink& sink)
{
    // Bytes handed in directly have not been through ReadFile, so the limit is applied here too;
    // exactly kMaxFileBytes still passes.
    if (data.size() > PictureReader::kMaxFileBytes)
        return QStringLiteral("more than %1 MB").arg(PictureReader::kMaxFileBytes / (1024 * 1024));
    QString reason;
    // The result can be dropped, as Decode also clears the reason on success.
    PictureReader::Decode(data, sink, &reason);
    return reason;
}

QString LoadPicture(const QString& path, PictureSink& sink)
{
    QByteArray data;
    QString reason;
    if (!PictureReader::ReadFile(path, data, reason))
        return reason;
    return LoadPicture(data, sink);
}

namespace {

template <typename Source> GlyphLoad LoadAsGlyph(const Source& source)
{
    GlyphLoad result;
    GlyphSink sink(16, 32);
    result.reason = LoadPicture(source, sink);
    if (result.reason.isEmpty()) {
        result.glyph = sink.Glyph();
        result.pictureSize = sink.PictureSize();
        if (result.glyph.isNull())
            result.reason =
                sink.OutOfMemory() ? DecodeFailure::OutOfMemory() : QStringLiteral("picture too large to copy");
    }
    // A null glyph after a good decode arrives here with its size already set; clearing it makes
    // all failures look alike.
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
