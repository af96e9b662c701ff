/*
 * Holds one object of each codec for the life of the process and derives the lookups and text
 * lists by walking that table. Its order therefore decides which codec wins a content match and
 * how the dialog patterns are listed; only Written() reorders its result, by encoder rank. Callers
 * get plain pointers and do not own the codecs.
 */
#include "picture/PictureCodecs.h"

#include "picture/core/PictureCodec.h"
#include "picture/bmp/BmpCodec.h"
#include "picture/gif/GifCodec.h"
#include "picture/jpeg/JpegCodec.h"
#include "picture/png/PngCodec.h"
#include "picture/pnm/PnmCodec.h"
#include "picture/tiff/TiffCodec.h"
#include "picture/webp/WebpCodec.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <memory>

const std::vector<const PictureCodec*>& PictureCodecs::All()
{
    // One line per type, in the order of the Load dialog's "All Pictures".
    static const std::unique_ptr<const PictureCodec> codecs[] = {
        std::make_unique<BmpCodec>(),
        std::make_unique<JpegCodec>(),
        std::make_unique<PngCodec>(),
        std::make_unique<GifCodec>(),
        std::make_unique<TiffCodec>(),
        std::make_unique<WebpCodec>(),
        std::make_unique<PnmCodec>(PnmCodec::Kind::Bitmap),
        std::make_unique<PnmCodec>(PnmCodec::Kind::Graymap),
        std::make_unique<PnmCodec>(PnmCodec::Kind::Pixmap),
    };
    // Plain pointers into the owning array above. They stay valid because that array is const and
    // is constructed first, so it is destroyed after this vector.
    static const std::vector<const PictureCodec*> all = [] {
        std::vector<const PictureCodec*> out;
        for (const auto& codec : codecs)
            out.push_back(codec.get());
        return out;
    }();
    return all;
}

const PictureCodec* PictureCodecs::Sniff(const QByteArray& data)
{
    // The first match wins, so a codec that accepts another type's content would hide that type if
    // it stood earlier in the table.
    for (const PictureCodec* codec : All()) {
        if (codec->Matches(data))
            return codec;
    }
    return nullptr;
}

const PictureCodec* PictureCodecs::OfFormat(const QByteArray& format)
{
    for (const PictureCodec* codec : All()) {
        // The comparison is exact, case included: "BMP" does not find a codec whose Format() is
        // "bmp".
        if (codec->Format() == format)
            return codec;
    }
    return nullptr;
}

std::vector<const PictureCodec*> PictureCodecs::Written()
{
    std::vector<const PictureCodec*> out;
    for (const PictureCodec* codec : All()) {
        if (codec->IsWritten())
            out.push_back(codec);
    }
    // The sort must be stable so that codecs of equal rank keep their order from All().
    std::stable_sort(out.begin(), out.end(),
                     [](const PictureCodec* a, const PictureCodec* b) { return a->EncoderRank() < b->EncoderRank(); });
    return out;
}

QString PictureCodecs::ReadPatterns()
{
    QStringList patterns;
    for (const PictureCodec* codec : All()) {
        for (const QString& ext : codec->Extensions())
            patterns << QStringLiteral("*.") + ext;
    }
    return patterns.join(u';');
}

QString PictureCodecs::EncoderPatterns(const PictureCodec& codec)
{
    QStringList patterns;
    for (const QString& ext : codec.SaveExtensions())
        patterns << QStringLiteral("*.") + ext.toUpper();
    return patterns.join(u';');
}

QString PictureCodecs::MimeTypes()
{
    QString out;
    for (const PictureCodec* codec : All()) {
        for (const QString& type : codec->MimeTypes())
            out += type + u';';
    }
    return out;
}

QString PictureCodecs::LoadDialogFilter()
{
    // The Pictures entry names the types the window was made for; All
    // Pictures every type a load reads (recognised by content, so All Files
    // still reaches a picture with another name).
    QStringList first;
    for (const PictureCodec* codec : All()) {
        // first() needs a non-empty list, so a codec that is in the Pictures entry must have at
        // least one extension, its usual one in front.
        if (codec->InPicturesEntry())
            first << QStringLiteral("*.") + codec->Extensions().first();
    }
    const QString pictures = first.join(u';');
    // Each entry is a label and its patterns, both ended by a bar, and a further bar ends the
    // filter. One arg() fills both places of %1: "*.bmp;*.jpg" gives "Pictures
    // (*.bmp;*.jpg)|*.bmp;*.jpg|".
    return QCoreApplication::translate("PictureCodecs", "Pictures (%1)|%1|").arg(pictures)
           + QCoreApplication::translate("PictureCodecs", "All Pictures (%1)|%1|").arg(ReadPatterns())
           + QCoreApplication::translate("PictureCodecs", "All Files (*.*)|*.*||");
}
