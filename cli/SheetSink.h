#pragma once
// A picture sink for a font sheet: it keeps the whole picture, as ImageSink
// does, and tells as the decode goes how many bands of cells (rows of
// cells, one cell high) are complete, so that the blocks of the first bands
// are made while the later ones are still being decoded. Waiting for a
// band and writing rows may happen on different threads.

#include "picture/core/PictureSink.h"

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <mutex>

class SheetSink : public PictureSink {
public:
    explicit SheetSink(QSize cell) : m_cell(cell) {}

    bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) override;
    uchar* Row(int y) override { return m_bits + qsizetype(y) * m_bytesPerLine; }
    void RowDone(int y) override;
    bool KeepsAllRows() const override { return true; }

    // The picture, allocated at Start; its rows fill in as the decode goes
    // (they are written in place, so the image shares its pixels with any
    // copy of it taken after Start).
    const QImage& Image() const { return m_image; }
    // Whether the picture is a whole number of cells (known from Start).
    bool WholeCells() const { return m_wholeCells; }

    // Waits until the decode has started the picture (true) or ended
    // without it (false).
    bool WaitForStart();
    // Waits until band is complete, or the decode ended (Finish); true
    // when the band's rows are there.
    bool WaitForBand(int band);
    // Ends every wait: the decode is over, complete or not.
    void Finish();

private:
    QSize m_cell;
    QImage m_image;
    uchar* m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    bool m_wholeCells = false;

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_started = false;
    int m_bandsDone = 0;
    bool m_finished = false;
};
