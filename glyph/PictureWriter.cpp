/*
 * Saves a picture in the format that its path's extension selects. Save finds the encoder, opens
 * an atomic file, lets Encode write into it and commits only when that succeeded. Encode also
 * works on its own with any open device. Failures return false with the cause in reason.
 */
#include "glyph/PictureWriter.h"

#include "files/AtomicFileWriter.h"
#include "glyph/CodecSession.h"
#include "glyph/JpegEncoder.h"
#include "glyph/PictureTypes.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QStringList>

const EncoderInfo* PictureWriter::EncoderFor(const QString& path)
{
    CodecSession& session = CodecSession::Instance();
    // A session that does not start gives null, the same answer as an extension without an
    // encoder.
    return session.EnsureStarted() ? session.FindEncoderForPath(path) : nullptr;
}

bool PictureWriter::Encode(const QImage& image, const EncoderInfo& encoder, QIODevice& device, QString& reason)
{
    if (image.isNull()) {
        reason = QStringLiteral("no picture to write");
        return false;
    }
    if (encoder.format == "jpeg") {
        // libjpeg directly: Qt's writer subsamples the colours at any quality.
        QByteArray bytes;
        if (!JpegEncoder::Encode(image, bytes, reason))
            return false;
        // The JPEG is complete in memory before the device sees a byte, and a short write counts
        // as a failure.
        if (device.write(bytes) != bytes.size()) {
            reason = device.errorString();
            return false;
        }
        return true;
    }
    QBuffer buffer;
    QIODevice* target = &device;
    // A sequential device cannot seek, so the writer works on a memory buffer and the bytes are
    // copied over afterwards.
    if (device.isSequential()) {
        buffer.open(QIODevice::WriteOnly);
        target = &buffer;
    }
    QImageWriter writer(target, encoder.format);
    if (!writer.write(image)) {
        // The device takes every byte, so the encoder refused the picture
        // itself; Qt's own text for that is mostly "Unknown error".
        reason = QStringLiteral("the %1 encoder refused %2 x %3 pixels")
                     .arg(encoder.description)
                     .arg(image.width())
                     .arg(image.height());
        return false;
    }
    // Only buffered output still has to be sent; a device that can seek was written to directly.
    if (target == &buffer && device.write(buffer.data()) != buffer.size()) {
        reason = device.errorString();
        return false;
    }
    return true;
}

namespace {

// Why no encoder takes the path, with the extensions that do save.
QString NoEncoderReason(const QString& path)
{
    const QString ext = PathFindExtension(path);
    const QString what =
        ext.isEmpty() ? QStringLiteral("a name without an extension") : QStringLiteral("the extension \"%1\"").arg(ext);
    return QStringLiteral("no picture type is saved with %1; pictures are saved with %2")
        .arg(what, PictureTypes::SavedExtensions().join(QLatin1String(", ")));
}

}  // namespace

bool PictureWriter::Save(const QImage& image, const QString& path, QString& reason)
{
    // The encoder and the picture are both checked before the file is opened, so a save that
    // cannot work does not touch the path.
    const EncoderInfo* encoder = EncoderFor(path);
    if (!encoder) {
        reason = NoEncoderReason(path);
        return false;
    }
    if (image.isNull()) {
        reason = QStringLiteral("no picture to write");
        return false;
    }
    AtomicFileWriter file(path);
    if (!file.Open()) {
        reason = file.OpenFailureReason();
        return false;
    }
    if (!Encode(image, *encoder, file, reason)) {
        // Gives up the partial output, so that an existing file at the path stays as it was.
        file.Cancel();
        return false;
    }
    // Encoding without an error is not enough: the save counts only once the commit succeeds.
    if (!file.Commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}
