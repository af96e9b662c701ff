/*
 * Copies a finished picture into a sink row by row, leaving out the padding at the end of scan
 * lines.
 */
#include "glyph/PictureSink.h"

#include <cstring>

bool PictureSink::TakeWhole(QImage picture)
{
    if (picture.isNull() || !Start(picture.width(), picture.height(), picture.format(), picture.colorTable()))
        return false;
    // Three RGB888 pixels are 9 bytes in a 12-byte scan line.
    const qsizetype bytes =
        qMin(picture.bytesPerLine(), qsizetype((qint64(picture.width()) * picture.depth() + 7) / 8));
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(Row(y), picture.constScanLine(y), size_t(bytes));
        RowDone(y);
    }
    return true;
}
