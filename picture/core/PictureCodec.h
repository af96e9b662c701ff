#pragma once
// One picture type: what names it (for messages, dialogs and the desktop
// entry), how its content is told, what its header claims, the structure
// check that rules a file out before it is decoded, the decoder into a
// picture sink within the limits of PictureLimits, and, for a type that is
// written, its encoder. One implementation per type (picture/bmp, ...,
// picture/webp); PictureCodecs holds them in order.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class PictureSink;
class PictureStream;
class QImage;
class QIODevice;

class PictureCodec {
public:
    // What a type is called and where it stands, fixed by its codec.
    struct Names {
        // The type's name in messages and the encoder table: "BMP".
        const char* name;
        // Qt's writer format, and what SniffFormat gives: "bmp".
        const char* format;
        // The extensions, without dots, that a file dialog lists for it,
        // separated by ';': "jpg;jpeg". The first is the usual one.
        const char* extensions;
        // Further extensions its encoder claims for a save: "jpe;jfif".
        const char* moreSaveExtensions;
        // Its MIME types, separated by ';'.
        const char* mimeTypes;
        // Where its encoder stands in the encoder table, from 1; 0 for a
        // type that is never written.
        int encoderRank;
        // One of the three types the main window was made for: its usual
        // extension is in the Load dialog's "Pictures" entry.
        bool inPicturesEntry = false;
    };

    explicit PictureCodec(const Names& names) : m_names(names) {}
    virtual ~PictureCodec() = default;
    PictureCodec(const PictureCodec&) = delete;
    PictureCodec& operator=(const PictureCodec&) = delete;

    QString Name() const { return QString::fromLatin1(m_names.name); }
    QByteArray Format() const { return QByteArray(m_names.format); }
    QStringList Extensions() const;
    // The extensions a save with its encoder takes: Extensions() and the
    // further ones.
    QStringList SaveExtensions() const;
    QStringList MimeTypes() const;
    int EncoderRank() const { return m_names.encoderRank; }
    bool IsWritten() const { return m_names.encoderRank > 0; }
    bool InPicturesEntry() const { return m_names.inPicturesEntry; }

    // Whether data starts as a file of this type does.
    virtual bool Matches(const QByteArray& data) const = 0;
    // The picture size the header claims; empty when it cannot be told.
    virtual QSize HeaderSize(const QByteArray& data) const = 0;
    // Why the structure of the data rules it out before it is decoded, in
    // a few words; empty when it does not (the default: the decoder checks
    // everything itself).
    virtual QString StructureFault(const QByteArray& data) const;
    // Decodes the data into the sink, top row first, within PictureLimits.
    // False when it cannot, with why in a few words where the decoder can
    // tell (left empty for "damaged or cut off", or for the sink's own
    // refusal).
    virtual bool Decode(const QByteArray& data, PictureSink& sink, QString& why) const = 0;
    // Whether the file of stream, whose head (PictureStream::Head) the
    // reader has read, is decoded with DecodeStream as it is read, instead
    // of from the bytes of the whole file: by default it is not. Asked of a
    // file longer than its head only; a codec that says yes has its header
    // (all that HeaderSize and the structure check need) in the head.
    virtual bool Streams(const PictureStream& stream) const;
    // Decodes such a file as Decode does the whole file's bytes, with the
    // same checks and reasons, reading the rest of the file from the stream
    // as its rows need it. A file that ends early is "damaged or cut off",
    // also when rows have gone to the sink by then.
    virtual bool DecodeStream(PictureStream& stream, PictureSink& sink, QString& why) const;

    // Whether its encoder is installed (for a written type): by default
    // whether Qt has a writer for Format().
    virtual bool CanEncode() const;
    // Encodes the picture into device; false, with reason, when the encoder
    // refuses it. By default Qt's writer for Format(); a device that cannot
    // seek gets the bytes once they are complete, since some formats
    // (TIFF) seek.
    virtual bool Encode(const QImage& image, QIODevice& device, QString& reason) const;
    // Whether a save loses detail, so that a saved glyph is worth reading
    // back.
    virtual bool IsLossy() const { return false; }

private:
    Names m_names;
};
