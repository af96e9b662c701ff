#include "picture/PictureReader.h"

#include "files/BoundedFileReader.h"
#include "picture/core/DecodeFailure.h"
#include "picture/core/ImageSink.h"
#include "picture/core/PictureCodec.h"
#include "picture/PictureCodecs.h"
#include "picture/core/PictureSink.h"
#include "picture/core/PictureStream.h"

#include <type_traits>

QByteArray PictureReader::SniffFormat(const QByteArray& data)
{
    const PictureCodec* codec = PictureCodecs::Sniff(data);
    return codec ? codec->Format() : QByteArray();
}

bool PictureReader::ReadFile(const QString& path, QByteArray& data, QString& reason)
{
    BoundedFileReader reader(kMaxFileBytes, {QStringLiteral(", not a picture"), QString(), false});
    const bool read = reader.Read(path, data);
    reason = reader.Reason();
    return read;
}

QString PictureReader::StructureFault(const QByteArray& data)
{
    const PictureCodec* codec = PictureCodecs::Sniff(data);
    return codec ? codec->StructureFault(data) : QString();
}

namespace {

// The codec of data that may be decoded, or null with reason saying why
// not: no accepted type, a header claiming too many pixels, a structure
// that rules it out. The size comes first: a header claiming too much says
// more than the short data that usually follows it.
const PictureCodec* CheckedCodec(const QByteArray& data, QString& reason)
{
    if (data.isEmpty()) {
        reason = QStringLiteral("empty, not a picture");
        return nullptr;
    }
    const PictureCodec* codec = PictureCodecs::Sniff(data);
    if (!codec) {
        reason = QStringLiteral("not a picture of a supported type");
        return nullptr;
    }
    reason = PictureReader::SizeRefusal(data);
    if (!reason.isEmpty())
        return nullptr;
    // Qt's readers fill in what a cut-off BMP, GIF or JPEG lacks, and some
    // readers spend time or memory on what a file only declares.
    reason = codec->StructureFault(data);
    if (!reason.isEmpty())
        return nullptr;
    return codec;
}

// Passes everything on to the sink and notes whether it refused the
// picture, so that a failure can be told from damage.
class WatchedSink : public PictureSink {
public:
    explicit WatchedSink(PictureSink& sink) : m_sink(sink) {}
    bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) override
    {
        m_refused = !m_sink.Start(width, height, format, colours);
        return !m_refused;
    }
    uchar* Row(int y) override { return m_sink.Row(y); }
    void RowDone(int y) override { m_sink.RowDone(y); }
    bool KeepsAllRows() const override { return m_sink.KeepsAllRows(); }
    bool TakesRowsInAnyOrder() const override { return m_sink.TakesRowsInAnyOrder(); }
    bool Refused() const { return m_refused; }

private:
    PictureSink& m_sink;
    bool m_refused = false;
};

// Every type is decoded by its codec, row by row into the sink: no picture
// goes through Qt's readers, which decode whole pictures first. A decoder
// that gives no reason failed on damage, or because the sink refused the
// picture (out of memory).
template <typename Source> bool DecodeWith(const PictureCodec& codec, Source& source, PictureSink& sink, QString& why)
{
    WatchedSink watched(sink);
    bool decoded = false;
    if constexpr (std::is_same_v<Source, PictureStream>)
        decoded = codec.DecodeStream(source, watched, why);
    else
        decoded = codec.Decode(source, watched, why);
    if (!decoded && why.isEmpty())
        why = watched.Refused() ? DecodeFailure::OutOfMemory() : DecodeFailure::Damaged();
    return decoded;
}

}  // namespace

QImage PictureReader::Decode(const QByteArray& data, QString* reason)
{
    ImageSink sink;
    return Decode(data, sink, reason) ? sink.TakeImage() : QImage();
}

bool PictureReader::Decode(const QByteArray& data, PictureSink& sink, QString* reason)
{
    QString why;
    const PictureCodec* codec = CheckedCodec(data, why);
    const bool decoded = codec && DecodeWith(*codec, data, sink, why);
    if (reason)
        *reason = decoded ? QString() : why;
    return decoded;
}

bool PictureReader::DecodeStream(const PictureCodec& codec, PictureStream& stream, PictureSink& sink, QString* reason)
{
    QString why = SizeRefusal(stream.Head());
    const bool decoded = why.isEmpty() && DecodeWith(codec, stream, sink, why);
    if (reason)
        *reason = decoded ? QString() : why;
    return decoded;
}

QSize PictureReader::HeaderSize(const QByteArray& data)
{
    const PictureCodec* codec = PictureCodecs::Sniff(data);
    return codec ? codec->HeaderSize(data) : QSize();
}

QString PictureReader::SizeRefusal(const QByteArray& data)
{
    const QSize size = HeaderSize(data);
    if (!size.isValid() || qint64(size.width()) * size.height() <= kMaxPixels)
        return QString();
    return QStringLiteral("too large: %1 x %2 pixels, the limit is %3 megapixels")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPixels / 1'000'000);
}
