/*
 * Turns a bitmap number into the path of a compiled-in BMP, which ResourcePicture reads and
 * decodes; an unknown number stops before any read.
 */
#include "res/BuiltinGlyphs.h"

#include "res/ResourcePicture.h"
#include "res/resource.h"

#include <QImage>

QImage LoadBitmapResource(int resourceId)
{
    const char* path = nullptr;
    if (resourceId == IDB_GLYPH_LEFT)
        path = ":/res/glyph_left.bmp";
    else if (resourceId == IDB_GLYPH_RIGHT)
        path = ":/res/glyph_right.bmp";
    if (!path)
        return QImage();
    return ResourcePicture::FromBmp(ResourcePicture::Bytes(QString::fromLatin1(path)));
}
