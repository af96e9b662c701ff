#include "font/FontSheet.h"

#include <QCoreApplication>

#include "chardata/BuildCharacterData.h"
#include "chardata/DataTextParser.h"
#include "glyph/AreaResampler.h"
#include "glyph/CImage.h"
#include "glyph/GlyphLoad.h"

#include <QRegularExpression>

std::optional<QSize> FontSheet::ParseCellSize(const QString& text)
{
    // Six digits at most keep both numbers within an int. "16x32" gives 16 by 32; "0x32" passes
    // the pattern but is refused below.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,6})[xX]([0-9]{1,6})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    if (w < 1 || h < 1)
        return std::nullopt;
    return QSize(w, h);
}

bool FontSheet::Set(const QImage& picture, QSize cell, QString& reason)
{
    m_picture = QImage();
    m_columns = m_rows = 0;
    if (picture.isNull() || cell.width() < 1 || cell.height() < 1) {
        reason = QCoreApplication::translate("FontSheet", "no picture");
        return false;
    }
    if (picture.width() % cell.width() != 0 || picture.height() % cell.height() != 0) {
        reason = QCoreApplication::translate("FontSheet", "%1x%2 pixels is not a whole number of %3x%4 cells")
                     .arg(picture.width())
                     .arg(picture.height())
                     .arg(cell.width())
                     .arg(cell.height());
        return false;
    }
    const qint64 cells = qint64(picture.width() / cell.width()) * (picture.height() / cell.height());
    const qint64 blocks = (cells + 1) / 2;
    if (blocks > MaxBlocks()) {
        reason = QCoreApplication::translate("FontSheet",
                                             "%1 cells make %2 blocks, more than a data text holds (%3 blocks, %4 MB)")
                     .arg(cells)
                     .arg(blocks)
                     .arg(MaxBlocks())
                     .arg(DataTextParser::kMaxTextBytes / (1024 * 1024));
        return false;
    }
    m_picture = picture;
    m_cell = cell;
    m_columns = picture.width() / cell.width();
    m_rows = picture.height() / cell.height();
    return true;
}

int FontSheet::MaxBlocks()
{
    // Measured once on an all-zero block, whose text length stands for that of any block; the
    // division rounds down.
    static const int blocks = int(DataTextParser::kMaxTextBytes / FormatCharacterData(Block{}).size());
    return blocks;
}

GlyphRows FontSheet::Glyph(int index) const
{
    if (index < 0 || index >= Count())
        return GlyphRows{};
    const int cx = index % m_columns;
    const int cy = index / m_columns;
    const int x0 = cx * m_cell.width(), y0 = cy * m_cell.height();
    if (m_cell == QSize(16, 32)) {
        // A cell of the glyph's own size is its glyph pixel for pixel: its
        // bits are read straight from the sheet's rows, without a copy. One
        // reader a thread, so that a palette is flattened once a sheet.
        thread_local AreaResampler exact(16, 32, 16, 32);
        GlyphRows rows{};
        if (exact.ExactCellMasks(m_picture, x0, y0, rows.data()))
            return rows;
    }
    // The cell is read in place where its rows start on a byte (a view on
    // the sheet's rows, no copy of the pixels); packed bits are copied.
    QImage cell;
    if (m_picture.depth() >= 8) {
        cell = QImage(m_picture.constScanLine(y0) + qsizetype(x0) * (m_picture.depth() / 8), m_cell.width(),
                      m_cell.height(), m_picture.bytesPerLine(), m_picture.format());
        cell.setColorTable(m_picture.colorTable());
    } else {
        cell = m_picture.copy(x0, y0, m_cell.width(), m_cell.height());
    }
    CImage glyph;
    glyph.Attach(GlyphFromPicture(cell).glyph);
    return GlyphRowsOf(glyph);
}

Block FontSheet::BlockAt(int k) const
{
    // With five cells, block 2 pairs character 4 with index 5, which Glyph answers with a blank.
    return InterleaveRows(Glyph(2 * k), Glyph(2 * k + 1));
}
