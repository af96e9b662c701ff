#include "picture/PictureStreamLoad.h"

#include "files/BoundedFileReader.h"
#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureCodec.h"
#include "picture/core/PictureStream.h"
#include "picture/PictureCodecs.h"
#include "picture/PictureReader.h"

#include <QIODevice>

namespace {

// Reads up to n bytes of device into head; false on a read error.
bool ReadHead(QIODevice& device, qint64 n, QByteArray& head)
{
    head.resize(qsizetype(n));
    qint64 got = 0;
    bool ok = true;
    while (got < n) {
        const qint64 r = device.read(head.data() + got, n - got);
        if (r < 0) {
#ifdef Q_OS_WIN
            // Windows reports the end of a pipe whose writer has closed it
            // as a read error (a broken pipe): for a stream that is its end.
            ok = device.isSequential();
#else
            ok = false;
#endif
            break;
        }
        if (r == 0) {
            // The end of a file; a device that hands its bytes over as they
            // come says with waitForReadyRead whether more will come.
            if (device.isSequential() && device.waitForReadyRead(-1))
                continue;
            break;
        }
        got += r;
    }
    head.resize(qsizetype(got));
    return ok;
}

// Decodes the bytes of a whole file, no more than the limit.
QString DecodeWhole(const QByteArray& data, PictureSink& sink)
{
    QString reason;
    PictureReader::Decode(data, sink, &reason);
    return reason;
}

}  // namespace

QString PictureStreamLoad::Load(QIODevice& device, qint64 size, PictureSink& sink, const QString& unreadable,
                                qint64 headBytes)
{
    BoundedFileReader reader(PictureReader::kMaxFileBytes);
    if (size > PictureReader::kMaxFileBytes)
        return reader.TooLargeReason();
    QByteArray head;
    if (!ReadHead(device, qMax<qint64>(headBytes, 1), head))
        return unreadable;
    // A file no longer than its head is all there.
    if (head.size() < headBytes || head.size() == size)
        return DecodeWhole(head, sink);
    const PictureCodec* codec = PictureCodecs::Sniff(head);
    if (!codec)
        return DecodeFailure::Unsupported();
    PictureStream stream(head, device, size, PictureReader::kMaxFileBytes);
    if (codec->Streams(stream)) {
        QString why;
        const bool decoded = PictureReader::DecodeStream(*codec, stream, sink, &why);
        // The whole file counts, as when it is read whole: one past the
        // limit is refused for it, whatever its rows were.
        stream.SkipToEnd();
        if (stream.PastLimit())
            return reader.TooLargeReason();
        if (stream.Failed())
            return unreadable;
        return decoded ? QString() : why;
    }
    QByteArray data = std::move(head);
    if (!reader.ReadRest(&device, data))
        return reader.Refused() == BoundedFileReader::Refusal::TooLarge ? reader.Reason() : unreadable;
    return DecodeWhole(data, sink);
}
