/*
 * Each direction makes a new QImage, tests it for null and moves it into the receiver; only the
 * copy into the glyph image empties its target first.
 */
#include "app/GlyphSteps.h"

#include "glyph/CImage.h"
#include "ui/CStatic.h"
#include "glyph/CopyImage.h"

bool CopyImageToPreview(const CImage& image, CStatic& preview)
{
    QImage copy = CopyImage(image, 16, 32);
    if (copy.isNull())
        return false;
    preview.SetBitmap(std::move(copy));
    return true;
}

bool CopyPreviewToImage(CImage& image, const CStatic& preview)
{
    image.Destroy();
    QImage copy = CopyImage(preview.GetBitmap(), 16, 32);
    if (copy.isNull())
        return false;
    image.Attach(std::move(copy));
    return true;
}
