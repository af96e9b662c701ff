#pragma once
// Where a decoder puts a picture's rows: told the picture's size and pixel
// layout first, then handed room for each row in turn, top to bottom, and
// told when it is written. A sink may keep the whole picture (ImageSink) or
// take each row as it comes and keep only what it makes of it (a sink that
// resamples the rows into a smaller picture).

#include <QImage>
#include <QList>

class PictureSink {
public:
    virtual ~PictureSink() = default;

    // The picture is width x height pixels in format (with its colour table
    // for an indexed format). False refuses it, e.g. out of memory.
    virtual bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) = 0;
    // Room for row y, in the format given to Start; rows come in order
    // (unless the sink takes them in any order).
    virtual uchar* Row(int y) = 0;
    // Row y is written.
    virtual void RowDone(int y) = 0;
    // True when the sink keeps every row, so that a decoder that must come
    // back to earlier rows (an interlaced picture) may write into it.
    virtual bool KeepsAllRows() const = 0;
    // True when the sink takes the rows in any order, each once (Row and
    // RowDone for one row before the next): a decoder of interlaced rows
    // may then hand each row on as it is decoded instead of holding the
    // picture. By default rows must come in order.
    virtual bool TakesRowsInAnyOrder() const { return false; }
    // Takes a picture that a reader decoded whole. By default it is handed
    // on row by row (Start, Row, RowDone); a sink that keeps the picture
    // takes it as it is, so that it is never held twice. False as for Start.
    virtual bool TakeWhole(QImage picture);

protected:
    // An image of width x height pixels in format, with colours as its
    // colour table when there are any; null when its memory cannot be had.
    static QImage NewImage(int width, int height, QImage::Format format, const QList<QRgb>& colours);
};
