/*
 * Hands an already decoded picture to a sink through the same Start, Row and RowDone calls a
 * row-by-row decoder makes.
 */
#include "picture/core/PictureSink.h"

#include <cstring>

QImage PictureSink::NewImage(int width, int height, QImage::Format format, const QList<QRgb>& colours)
{
    QImage image(width, height, format);
    if (!image.isNull() && !colours.isEmpty())
        image.setColorTable(colours);
    return image;
}

bool PictureSink::TakeWhole(QImage picture)
{
    if (picture.isNull() || !Start(picture.width(), picture.height(), picture.format(), picture.colorTable()))
        return false;
    // Only pixel bytes are copied, not the scan line's padding: 10 pixels at 1 bit take 2 bytes of
    // a 4-byte line.
    const qsizetype bytes =
        qMin(picture.bytesPerLine(), qsizetype((qint64(picture.width()) * picture.depth() + 7) / 8));
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(Row(y), picture.constScanLine(y), size_t(bytes));
        RowDone(y);
    }
    return true;
}
