#pragma once
// The area-average resampler behind the bitmap copy, fed one source row at a
// time, so that a decoder can hand it rows as they come and no picture need
// be held whole. Rows are read in whatever format they have; see
// CopyImage.h for the rules the result follows.

#include <QImage>
#include <QList>

#include <array>
#include <cstdint>
#include <vector>

class AreaResampler {
public:
    // A resampler from sw x sh source pixels to cx x cy; invalid when any
    // size is not positive.
    AreaResampler(int sw, int sh, int cx, int cy);
    bool IsValid() const { return m_valid; }

    // Rows wider than this are read a destination column at a time, so
    // that a row of any width costs its own bytes and a column's worth of
    // working memory, never three bytes a pixel of the whole row.
    static constexpr int kWideRow = 1 << 20;

    // Adds row y of row's pixels as the next source row (rows go top to
    // bottom; rows past the source height are ignored). The row image has
    // the source width.
    void AddRow(const QImage& row, int y);
    // Adds rows first to first + count - 1 of rows as the next source rows,
    // as that many AddRow calls would.
    void AddRows(const QImage& rows, int first, int count);
    // Adds row y of row's pixels as source row sy, in any order: each
    // source row once, and no AddRow or AddRows after it. The sums are
    // those the rows in order give.
    void AddRowAt(const QImage& row, int y, int sy);
    // Source rows added so far.
    int RowsAdded() const { return m_nextRow; }
    // True when the memory for a row's sums could not be had; the
    // resampler is invalid from then on and gives no result.
    bool OutOfMemory() const { return m_outOfMemory; }

    // The opaque cx x cy result (QImage::Format_RGB32); null when invalid or
    // when not every source row was added.
    QImage Result() const;

    // For a resampler whose source is the result's size, at most 16 pixels
    // wide (a sheet's cell of the glyph's size): reads the sw x sh pixels of
    // picture whose top-left one is (x0, y0) and sets bit x of masks[y]
    // exactly where Result's pixel (x, y) would not be exact white, the
    // rows read where they are, with no result picture made. Adds no rows.
    // False, with nothing written, when the cell is not inside the picture
    // or the picture's format is not one whose rows are read directly (then
    // AddRow and Result give the pixels).
    bool ExactCellMasks(const QImage& picture, int x0, int y0, std::uint16_t* masks);

private:
    // A source pixel that covers part of a destination column, with the
    // length of the overlap on the common axis.
    struct Edge {
        int sx;
        std::uint64_t weight;
    };
    // Destination column dx: the source pixels wholly inside it, whose
    // weight is cx each (a source pixel's whole length), and the edge
    // pixels that cover only part of it.
    struct Column {
        int interiorBegin, interiorEnd;
        std::size_t edgeBegin, edgeEnd;  // range in m_edges
        int first, end;  // every source pixel it touches
    };
    // Source pixels x0 onwards of a row as bytes over white: one grey level
    // a pixel (channels 1) or red, green, blue triples (channels 3); px
    // points at pixel x0.
    struct RowBytes {
        const std::uint8_t* px;
        int channels;
        int x0 = 0;
    };

    // Reads pixels x0 to x1 - 1 of row y of src as bytes, where they are
    // when the row's layout already is one of the two, else into m_row.
    RowBytes ReadRow(const QImage& src, int y, int x0, int x1);
    RowBytes ReadRow(const QImage& src, int y) { return ReadRow(src, y, 0, m_sw); }
    // The same for a row of one of the formats ReadsLines names, given by
    // its bits; an indexed row's palette must have been taken by
    // UsePalette.
    RowBytes ReadLine(const uchar* bits, QImage::Format format, int x0, int x1);
    // Whether ReadLine reads rows of format (the others are converted
    // through QImage a row at a time).
    static bool ReadsLines(QImage::Format format);
    // Rows of format are read where they are (one byte a channel already).
    static bool InPlace(QImage::Format format);
    static bool Indexed(QImage::Format format);
    // Makes m_lut the colour table of src flattened over white (once per
    // table).
    void UsePalette(const QImage& src);

    // AddRow and AddRows without the guard that turns an allocation
    // failure into OutOfMemory (they are called from decoders' callbacks,
    // through which no exception may pass).
    void AddOneRow(const QImage& row, int y);
    // Adds it as source row sy.
    void AddSourceRow(const QImage& row, int y, int sy);
    void AddRowRuns(const QImage& rows, int first, int count);
    // Runs add, turning an allocation failure into OutOfMemory.
    template <class Add> void Guarded(Add add);
    // Whether source row sy lies wholly inside one destination row, dy.
    bool WhollyInside(int sy, int& dy) const;
    // Sums row px (N channels a source pixel, of type T) across the
    // destination columns into m_rowAcc (three channels a column; a grey
    // level counts for all three).
    template <class T, int N> void SumAcross(const T* px) { SumColumns<T, N>(px, 0, 0, m_cx); }
    // The same for destination columns dx0 to dx1 - 1 only, px pointing at
    // source pixel x0.
    template <class T, int N> void SumColumns(const T* px, int x0, int dx0, int dx1);
    // Sums row y of src across the destination columns, reading a wide row
    // a column at a time.
    void SumRow(const QImage& src, int y);
    // Adds a row wholly inside the pending destination row to the column
    // sums.
    void AddPending(RowBytes row);
    // Moves the narrow column sums into m_pendingSums.
    void SpillNarrow();
    // Adds the pending interior rows' column sums into their destination
    // row and clears them.
    void FlushPending();

    bool m_valid = false;
    bool m_outOfMemory = false;
    int m_sw = 0, m_sh = 0, m_cx = 0, m_cy = 0;
    int m_nextRow = 0;
    // A picture of the result's size is copied pixel for pixel (each
    // destination pixel is exactly one source pixel): no sums, no division.
    bool m_identity = false;
    bool m_wide = false;  // wider than kWideRow
    QImage m_identityResult;

    std::vector<Column> m_columns;
    std::vector<Edge> m_edges;
    std::vector<std::uint64_t> m_acc;  // channel sums of every destination pixel
    std::vector<std::uint64_t> m_rowAcc;
    std::vector<std::uint8_t> m_row;
    // Source rows that lie wholly inside one destination row are first
    // summed column by column (per source pixel and channel) and spread
    // across the destination columns once, when that destination row is
    // done: a tall picture then costs per row only its own pixels. The sums
    // are kept in 16 bits (a vector adds 8 or 16 of them at once), grey and
    // colour rows apart, and moved into m_pendingSums before the 258th row
    // could overflow them.
    std::vector<std::uint64_t> m_pendingSums;
    std::vector<std::uint16_t> m_narrowRgb, m_narrowGrey;
    int m_narrowRgbRows = 0, m_narrowGreyRows = 0;
    int m_pendingRow = -1;  // their destination row; -1 when none pending

    // The colour table of indexed rows, flattened over white: red, green,
    // blue for each of 256 indices (an index past the table is black).
    QList<QRgb> m_table;
    qint64 m_tableKey = 0;  // the cache key of the image it was taken from
    bool m_lutReady = false;
    bool m_lutGrey = false;  // every entry grey: indexed rows read as grey
    std::array<std::uint8_t, 256 * 3> m_lut{};
    std::array<std::uint8_t, 256> m_greyLut{};  // the red of each, for a grey table
};
