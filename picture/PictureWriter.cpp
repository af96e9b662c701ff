/*
 * Save picks the encoder from the path, refuses a null picture, and only then opens an
 * AtomicFileWriter, which it passes to Encode as the device. The encoder's bytes count as saved
 * only once Commit succeeds. Each failing step leaves its explanation in reason.
 */
#include "picture/PictureWriter.h"

#include "files/AtomicFileWriter.h"
#include "picture/core/PictureCodec.h"
#include "picture/PictureEncoders.h"
#include "res/Platform.h"

#include <QStringList>

bool PictureWriter::Encode(const QImage& image, const EncoderInfo& encoder, QIODevice& device, QString& reason)
{
    if (image.isNull()) {
        reason = QStringLiteral("no picture to write");
        return false;
    }
    // The codec fills in reason itself when it refuses, so its result is passed on unchanged.
    return encoder.codec->Encode(image, device, reason);
}

namespace {

// Why no encoder takes the path, with the extensions that do save.
QString NoEncoderReason(const QString& path, const std::vector<EncoderInfo>& encoders)
{
    const QString ext = PathFindExtension(path);
    const QString what =
        ext.isEmpty() ? QStringLiteral("a name without an extension") : QStringLiteral("the extension \"%1\"").arg(ext);
    return QStringLiteral("no picture type is saved with %1; pictures are saved with %2")
        .arg(what, PictureEncoders::SavedExtensions(encoders).join(QLatin1String(", ")));
}

}  // namespace

bool PictureWriter::Save(const QImage& image, const QString& path, const std::vector<EncoderInfo>& encoders,
                         QString& reason)
{
    const EncoderInfo* encoder = PictureEncoders::Find(encoders, path);
    if (!encoder) {
        reason = NoEncoderReason(path, encoders);
        return false;
    }
    // Encode makes the same check, but by then the file would already be open.
    if (image.isNull()) {
        reason = QStringLiteral("no picture to write");
        return false;
    }
    AtomicFileWriter file(path);
    if (!file.Open()) {
        reason = file.OpenFailureReason();
        return false;
    }
    // Encode has already set reason; Cancel drops the partial output so that it is not committed.
    if (!Encode(image, *encoder, file, reason)) {
        file.Cancel();
        return false;
    }
    // A write can still fail here, after encoding went well, so success is not reported earlier.
    if (!file.Commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}
