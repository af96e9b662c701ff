/*
 * Feeds each source row, top first, to one resampler; a null source or non-positive size gives a
 * null image.
 */
#include "glyph/CopyImage.h"

#include "glyph/AreaResampler.h"

QImage CopyImage(const QImage& source, int cx, int cy)
{
    if (source.isNull() || cx <= 0 || cy <= 0)
        return QImage();
    AreaResampler resampler(source.width(), source.height(), cx, cy);
    for (int y = 0; y < source.height(); ++y)
        resampler.AddRow(source, y);
    return resampler.Result();
}
