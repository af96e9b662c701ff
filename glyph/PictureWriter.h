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
    // The patterns of the installed encoders, lower case, for messages
    // ("*.bmp;*.dib;*.rle;*.jpg;...").
    static QString EncoderPatterns();

    // Encodes the picture into device in the encoder's format. False, with
    // reason, when the encoder refuses it. A device that cannot seek gets
    // the bytes once they are complete, since some formats (TIFF) seek.
    static bool Encode(const QImage& image, const EncoderInfo& encoder, QIODevice& device, QString& reason);

    // Writes the picture to path in the format its extension names. False,
    // with reason, when there is no encoder for the extension or the file
    // cannot be written; an existing regular file then stays as it was.
    static bool Save(const QImage& image, const QString& path, QString& reason);
};
