#pragma once
// The one table of picture types: which types a load reads, recognised by
// their content, and which a save writes, chosen by the path's extension.
// Everything that lists picture types is made from it: the content sniffing
// of PictureReader, the encoder table of the codec session, the Load
// dialog's "All Pictures" entry, the extensions named in messages, and the
// desktop entry's MimeType= (made at build time by app/MakeDesktopEntry).
//
// A type that is not in the table is never decoded, also when Qt has a
// reader for it: several of Qt's rarer readers are not safe against hostile
// input, and recognising by content would reach them even for a file named
// ".png".

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

struct PictureType {
    // The type's name in messages and the encoder table: "BMP".
    const char* name;
    // Qt's reader and writer format: "bmp".
    const char* format;
    // Whether data starts as a file of this type does.
    bool (*matches)(const QByteArray& data);
    // The extensions, without dots, that a file dialog lists for it,
    // separated by ';': "jpg;jpeg".
    const char* extensions;
    // Further extensions its encoder claims for a save: "jpe;jfif".
    const char* moreExtensions;
    // Its MIME types, separated by ';'.
    const char* mimeTypes;
    // Whether a load reads it.
    bool readable;
    // Where its encoder stands in the encoder table, from 1; 0 for a type
    // that is never written.
    int encoderRank;
};

class PictureTypes {
public:
    // Every type, in the order of the Load dialog's "All Pictures" entry.
    static std::span<const PictureType> All();

    // The readable type whose content data has, or null.
    static const PictureType* Sniff(const QByteArray& data);
    // The writable types in the encoder table's order.
    static std::vector<const PictureType*> Writable();

    // The dialog patterns of every readable type: "*.bmp;*.jpg;...".
    static QString ReadPatterns();
    // A type's encoder patterns, upper case: "*.BMP;*.DIB;*.RLE".
    static QString EncoderPatterns(const PictureType& type);
    // The MIME types of every readable type, each ended by ';', as a
    // desktop entry's MimeType= takes them.
    static QString MimeTypes();

    // The extensions that the installed encoders save, lower case with
    // their dot, in the encoders' order (".bmp", ".dib", ...). Starts the
    // codec session; empty when it cannot start.
    static QStringList SavedExtensions();
    // The same as patterns for a message: "*.bmp;*.dib;...;*.png".
    static QString KnownSaveExtensions();
};
