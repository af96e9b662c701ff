#pragma once
// Writing pictures: the format follows the path's extension through the
// codec session's table of installed encoders (BMP, JPEG at quality 100
// without chroma subsampling, TIFF, PNG), and the file is written through AtomicFileWriter. The
// window's Save and veltrin-data's pictures are written by these.

#include <QImage>
#include <QString>

class QIODevice;
struct EncoderInfo;

class PictureWriter {
public:
    // The first installed encoder claiming the path's extension, starting
    // the codec session first; null when none does or it cannot start.
    static const EncoderInfo* EncoderFor(const QString& path);

    // Encodes the picture into device in the encoder's format. False, with
    // reason, when the encoder refuses it. A device that cannot seek gets
    // the bytes once they are complete, since some formats (TIFF) seek.
    static bool Encode(const QImage& image, const EncoderInfo& encoder, QIODevice& device, QString& reason);

    // Writes the picture to path in the format its extension names. False,
    // with reason, when there is no encoder for the extension (naming the
    // extensions that save), when something at the path stands in the way
    // ("is a folder", "no such folder", "the file is read-only", "the
    // folder is read-only") or when the writing fails (the system's reason,
    // such as "No space left on device", or the encoder's); an existing
    // regular file then stays as it was.
    static bool Save(const QImage& image, const QString& path, QString& reason);
};
