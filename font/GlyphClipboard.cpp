/*
 * Packs glyphs into clipboard data as a 32-bit count followed by 32 rows of 16 bits for each
 * glyph, and unpacks the same layout again. Make and Glyphs must agree on that layout and on the
 * stream's default byte order, so a change to one needs the same change in the other.
 * GlyphOfPicture stands apart from both: it flattens transparency and sends the picture through
 * the glyph loader.
 */
#include "font/GlyphClipboard.h"

#include "chardata/BuildCharacterData.h"
#include "font/BlockPictures.h"
#include "glyph/CImage.h"
#include "glyph/LoadGlyph.h"
#include "picture/core/OverWhite.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

const QString GlyphClipboard::kMimeType = QStringLiteral("application/x-veltrin-glyphs");

QMimeData* GlyphClipboard::Make(const std::vector<GlyphRows>& glyphs)
{
    // The object has no parent, so the caller takes over its ownership.
    auto* data = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(glyphs.size());
    for (const GlyphRows& rows : glyphs) {
        for (std::uint16_t row : rows)
            out << quint16(row);
    }
    data->setData(kMimeType, bytes);
    // An empty list still asks for one column, not none.
    const int columns = std::clamp(int(glyphs.size()), 1, 16);
    const QImage picture = BlockPictures::Sheet(glyphs, columns);
    if (!picture.isNull())
        data->setImageData(picture.convertToFormat(QImage::Format_RGB32));
    return data;
}

std::optional<std::vector<GlyphRows>> GlyphClipboard::Glyphs(const QMimeData* data)
{
    if (!data || !data->hasFormat(kMimeType))
        return std::nullopt;
    const QByteArray bytes = data->data(kMimeType);
    QDataStream in(bytes);
    quint32 count = 0;
    in >> count;
    // Two glyphs must come to 4 + 2 * 64 = 132 bytes. Checking the length before the vector is
    // made keeps a false count from sizing it, and the 64-bit product cannot wrap.
    if (in.status() != QDataStream::Ok || count == 0 || qint64(count) * 64 != bytes.size() - 4)
        return std::nullopt;
    std::vector<GlyphRows> glyphs(count);
    for (GlyphRows& rows : glyphs) {
        for (std::uint16_t& row : rows) {
            quint16 v = 0;
            in >> v;
            row = v;
        }
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return glyphs;
}

std::optional<GlyphRows> GlyphClipboard::GlyphOfPicture(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    // Over white, as a load reads a picture with transparency.
    QImage opaque = picture;
    if (picture.hasAlphaChannel()) {
        opaque = QImage(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        // One fixed pixel layout lets the loop read each row as QRgb.
        QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                out[x] = OverWhite::Pixel(in[x]);
        }
    }
    const GlyphLoad load = GlyphFromPicture(opaque);
    if (!load.ok())
        return std::nullopt;
    CImage glyph;
    glyph.Attach(load.glyph);
    return GlyphRowsOf(glyph);
}
