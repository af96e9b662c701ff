/*
 * Counts how many pixels of a glyph change their bit when a lossy file just saved from it is
 * decoded again.
 */
#include "app/SaveReadBack.h"

#include "glyph/BitRule.h"
#include "glyph/CImage.h"
#include "glyph/LoadGlyph.h"
#include "glyph/PictureSave.h"
#include "picture/core/PictureCodec.h"
#include "picture/PictureEncoders.h"

SaveReadBack SaveReadBack::Check(const CImage& glyph, const QString& path)
{
    SaveReadBack result;
    const EncoderInfo* encoder = PictureSave::EncoderFor(path);
    // A path with no encoder counts as not lossy and returns with read false and reason empty.
    result.lossy = encoder && encoder->codec->IsLossy();
    if (!result.lossy)
        return result;
    // Read as Load and veltrin-data would read it: at 16 x 32.
    const GlyphLoad load = DecodeGlyphFile(path);
    // On this path changed stays 0, so it means something only when read is true.
    if (!load.ok()) {
        result.reason = load.reason;
        return result;
    }
    result.read = true;
    for (int y = 0; y < glyph.GetHeight(); ++y) {
        for (int x = 0; x < glyph.GetWidth(); ++x) {
            const QRgb p = load.glyph.pixel(x, y);
            if (IsSetPixel(glyph.GetPixel(x, y)) != IsSetPixel(RGB(qRed(p), qGreen(p), qBlue(p))))
                ++result.changed;
        }
    }
    return result;
}
