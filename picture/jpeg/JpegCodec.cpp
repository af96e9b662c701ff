/*
 * Adapts the JPEG walker, decoder and encoder to the codec interface and supplies the limits from
 * PictureLimits. StructureFault judges a file by the walk of its markers alone; Decode and Encode
 * pass the work on, and Encode also carries the finished bytes to the device.
 */
#include "picture/jpeg/JpegCodec.h"

#include "picture/core/DecodeFailure.h"
#include "picture/core/PictureLimits.h"
#include "picture/jpeg/JpegDecoder.h"
#include "picture/jpeg/JpegEncoder.h"
#include "picture/jpeg/JpegStructure.h"

#include <QIODevice>

JpegCodec::JpegCodec() : PictureCodec({"JPEG", "jpeg", "jpg;jpeg", "jpe;jfif", "image/jpeg", 2, true})
{
}

bool JpegCodec::Matches(const QByteArray& data) const
{
    // The start-of-image marker and the FF that opens the next marker.
    return data.startsWith("\xFF\xD8\xFF");
}

QSize JpegCodec::HeaderSize(const QByteArray& data) const
{
    return JpegDecoder::HeaderSize(data);
}

QString JpegCodec::StructureFault(const QByteArray& data) const
{
    using L = PictureLimits;
    const JpegStructure::Walk walk = JpegStructure::Read(data, {L::kMaxJpegScans, L::kJpegScansAnySize,
                                                                L::kMaxJpegScanPixels, L::kMaxJpegMetadataSegments});
    if (walk.whole)
        return QString();
    if (!walk.overLimit)
        return DecodeFailure::Damaged();
    // A count over its own limit is named first; what remains is reported as too many scans for
    // the picture's size.
    if (walk.metadataSegments > L::kMaxJpegMetadataSegments)
        return QStringLiteral("more than %1 metadata segments").arg(L::kMaxJpegMetadataSegments);
    if (walk.scans > L::kMaxJpegScans)
        return QStringLiteral("more than %1 scans").arg(L::kMaxJpegScans);
    return QStringLiteral("too many scans (%1 or more) for %2 x %3 pixels")
        .arg(walk.scans)
        .arg(walk.width)
        .arg(walk.height);
}

bool JpegCodec::Decode(const QByteArray& data, PictureSink& sink, QString&) const
{
    return JpegDecoder::Decode(data, sink, PictureLimits::kMaxPixels, PictureLimits::kMaxDecodeBytes);
}

bool JpegCodec::Encode(const QImage& image, QIODevice& device, QString& reason) const
{
    // Encoding into memory first keeps a failed encode from leaving part of a file on the device.
    QByteArray bytes;
    if (!JpegEncoder::Encode(image, bytes, reason))
        return false;
    if (device.write(bytes) != bytes.size()) {
        reason = device.errorString();
        return false;
    }
    return true;
}
