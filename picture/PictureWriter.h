#pragma once
// Writing pictures: the format follows the path's extension through a
// table of installed encoders (PictureEncoders: BMP, JPEG at quality 100
// without chroma subsampling, TIFF, PNG), and the file is written through
// AtomicFileWriter. The caller hands in the table of encoders to choose
// from.

#include <QImage>
#include <QString>

#include <vector>

class QIODevice;
struct EncoderInfo;

class PictureWriter {
public:
    // Encodes the picture into device with the encoder's codec. False,
    // with reason, when the encoder refuses it.
    static bool Encode(const QImage& image, const EncoderInfo& encoder, QIODevice& device, QString& reason);

    // Writes the picture to path with the first of the encoders claiming
    // its extension. False, with reason, when there is none for the
    // extension (naming the extensions that save), when something at the
    // path stands in the way ("is a folder", "no such folder", "the file is
    // read-only", "the folder is read-only") or when the writing fails (the
    // system's reason, such as "No space left on device", or the
    // encoder's); an existing regular file then stays as it was.
    static bool Save(const QImage& image, const QString& path, const std::vector<EncoderInfo>& encoders,
                     QString& reason);
};
