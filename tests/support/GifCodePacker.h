#pragma once
// Packs codes of varying widths least significant bit first, as a GIF's
// LZW data holds them.

#include <QByteArray>

class GifCodePacker {
public:
    void Put(int code, int width);
    // The packed bytes, the last one filled up with zero bits.
    QByteArray Finish();

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_bits = 0;
};
