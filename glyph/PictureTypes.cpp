/*
 * Keeps the picture types in one constant table and answers questions about them by walking its
 * rows. Content tests, read patterns and MIME types come from the rows alone, so they need no
 * codec session. The extensions a save accepts come from the encoders that the session reports, so
 * the session has to start first. Lists within a row are text with ';' between the entries, which
 * Split cuts apart.
 */
#include "glyph/PictureTypes.h"

#include "glyph/CodecSession.h"

#include <algorithm>
#include <cstring>

namespace {

// The length is passed in because the TIFF magics contain a zero byte, where a string function
// would stop. The size is compared first, so data too short for the magic is a mismatch and is not
// read past its end.
bool StartsWith(const QByteArray& data, const char* magic, qsizetype n, qsizetype at = 0)
{
    return data.size() >= at + n && std::memcmp(data.constData() + at, magic, size_t(n)) == 0;
}

// A Netpbm header: 'P', the digit of its kind, then white space or a comment.
bool IsNetpbm(const QByteArray& data, char plain, char raw)
{
    // Each kind has a text form and a raw form: P2 and P5 are both PGM. Checking the third byte as
    // well keeps out text that merely begins with such a pair, like "P5x".
    if (data.size() < 3 || data[0] != 'P' || (data[1] != plain && data[1] != raw))
        return false;
    const char c = data[2];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#';
}

// Row order decides the order of the dialog patterns and of the content tests, while encoderRank
// alone orders the writable types: BMP, JPEG, TIFF, PNG. Each mimeTypes text must end with ';',
// since MimeTypes joins them with nothing in between.
const PictureType kTypes[] = {
    {"BMP", "bmp", [](const QByteArray& d) { return StartsWith(d, "BM", 2); }, "bmp", "dib;rle", "image/bmp;", true, 1},
    {"JPEG", "jpeg", [](const QByteArray& d) { return StartsWith(d, "\xFF\xD8\xFF", 3); }, "jpg;jpeg", "jpe;jfif",
     "image/jpeg;", true, 2},
    {"PNG", "png", [](const QByteArray& d) { return StartsWith(d, "\x89PNG\r\n\x1A\n", 8); }, "png", "", "image/png;",
     true, 4},
    {"GIF", "gif", [](const QByteArray& d) { return StartsWith(d, "GIF87a", 6) || StartsWith(d, "GIF89a", 6); }, "gif",
     "", "image/gif;", true, 0},
    // Classic TIFF and BigTIFF, both read by libtiff.
    {"TIFF", "tiff",
     [](const QByteArray& d) {
         return StartsWith(d, "II*\0", 4) || StartsWith(d, "MM\0*", 4) || StartsWith(d, "II+\0", 4)
                || StartsWith(d, "MM\0+", 4);
     },
     "tif;tiff", "", "image/tiff;", true, 3},
    {"WebP", "webp", [](const QByteArray& d) { return StartsWith(d, "RIFF", 4) && StartsWith(d, "WEBP", 4, 8); },
     "webp", "", "image/webp;", true, 0},
    {"PBM", "pbm", [](const QByteArray& d) { return IsNetpbm(d, '1', '4'); }, "pbm", "", "image/x-portable-bitmap;",
     true, 0},
    {"PGM", "pgm", [](const QByteArray& d) { return IsNetpbm(d, '2', '5'); }, "pgm", "", "image/x-portable-graymap;",
     true, 0},
    // File managers give .pnm files the family's own type, anymap; their
    // content is one of the three.
    {"PPM", "ppm", [](const QByteArray& d) { return IsNetpbm(d, '3', '6'); }, "ppm", "",
     "image/x-portable-pixmap;image/x-portable-anymap;", true, 0},
};

QStringList Split(const char* list)
{
    return QString::fromLatin1(list).split(u';', Qt::SkipEmptyParts);
}

}  // namespace

std::span<const PictureType> PictureTypes::All()
{
    return kTypes;
}

const PictureType* PictureTypes::Sniff(const QByteArray& data)
{
    for (const PictureType& type : kTypes) {
        if (type.readable && type.matches(data))
            return &type;
    }
    return nullptr;
}

std::vector<const PictureType*> PictureTypes::Writable()
{
    std::vector<const PictureType*> out;
    for (const PictureType& type : kTypes) {
        if (type.encoderRank > 0)
            out.push_back(&type);
    }
    // The sort is not stable, so the order is only settled while no two rows share a rank above 0.
    std::sort(out.begin(), out.end(),
              [](const PictureType* a, const PictureType* b) { return a->encoderRank < b->encoderRank; });
    return out;
}

QString PictureTypes::ReadPatterns()
{
    QStringList patterns;
    for (const PictureType& type : kTypes) {
        if (!type.readable)
            continue;
        for (const QString& ext : Split(type.extensions))
            patterns << QStringLiteral("*.") + ext;
    }
    return patterns.join(u';');
}

QString PictureTypes::EncoderPatterns(const PictureType& type)
{
    QStringList patterns;
    for (const QString& ext : Split(type.extensions) + Split(type.moreExtensions))
        patterns << QStringLiteral("*.") + ext.toUpper();
    return patterns.join(u';');
}

QString PictureTypes::MimeTypes()
{
    QString out;
    for (const PictureType& type : kTypes) {
        if (type.readable)
            out += QString::fromLatin1(type.mimeTypes);
    }
    return out;
}

QStringList PictureTypes::SavedExtensions()
{
    QStringList out;
    CodecSession& session = CodecSession::Instance();
    if (!session.EnsureStarted())
        return out;
    for (const EncoderInfo& e : session.Encoders()) {
        for (const QString& pattern : e.patterns.split(u';', Qt::SkipEmptyParts)) {
            // A pattern "*.JPG" becomes ".jpg". An extension claimed by two encoders is listed
            // once, at the place of the first.
            const QString ext = PathFindExtension(pattern.trimmed()).toLower();
            if (!ext.isEmpty() && !out.contains(ext))
                out << ext;
        }
    }
    return out;
}

QString PictureTypes::KnownSaveExtensions()
{
    QStringList patterns;
    for (const QString& ext : SavedExtensions())
        patterns << u'*' + ext;
    return patterns.join(u';');
}
