#pragma once
// The one ordered registry of picture types (PictureCodec, one per type).
// Everything that lists picture types is made from it: the content sniffing
// of PictureReader, the encoder table (PictureEncoders), the Load dialog's
// filter, the extensions named in messages, the desktop entry's MimeType=
// (made at build time by app/MakeDesktopEntry) and the tests' tables.
//
// A type that is not registered is never decoded, also when Qt has a
// reader for it: several of Qt's rarer readers are not safe against hostile
// input, and recognising by content would reach them even for a file named
// ".png".

#include <QByteArray>
#include <QString>

#include <vector>

class PictureCodec;

class PictureCodecs {
public:
    // Every codec, in the order of the Load dialog's "All Pictures" entry.
    static const std::vector<const PictureCodec*>& All();

    // The codec whose content data has, or null.
    static const PictureCodec* Sniff(const QByteArray& data);
    // The codec of Qt's format name ("bmp"), or null.
    static const PictureCodec* OfFormat(const QByteArray& format);
    // The written codecs in the encoder table's order.
    static std::vector<const PictureCodec*> Written();

    // The dialog patterns of every type: "*.bmp;*.jpg;...".
    static QString ReadPatterns();
    // A codec's encoder patterns, upper case: "*.BMP;*.DIB;*.RLE".
    static QString EncoderPatterns(const PictureCodec& codec);
    // The MIME types of every type, each ended by ';', as a desktop
    // entry's MimeType= takes them.
    static QString MimeTypes();
    // The Load dialog's filter, in the form ui/AskUser takes: "Pictures"
    // with the usual extension of the types the window was made for, "All
    // Pictures" with ReadPatterns(), "All Files".
    static QString LoadDialogFilter();
};
