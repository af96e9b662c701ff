/*
 * Wraps a 16 x 32 copy of a picture already in memory in a GlyphLoad, giving a reason when that
 * copy is null.
 */
#include "glyph/GlyphLoad.h"

#include "glyph/CopyImage.h"

GlyphLoad GlyphFromPicture(const QImage& picture)
{
    GlyphLoad result;
    result.pictureSize = picture.size();
    result.glyph = CopyImage(picture, 16, 32);
    if (result.glyph.isNull())
        result.reason = QStringLiteral("picture too large to copy");
    return result;
}
