#pragma once
// Reads of the fixed-size numbers that picture headers and structures hold,
// in the byte order their type stores them.

#include <QtGlobal>

class ByteOrder {
public:
    // The 16-bit and 32-bit numbers whose lowest byte comes first.
    static quint16 LittleU16(const uchar* p) { return quint16(p[0] | p[1] << 8); }
    static quint32 LittleU32(const uchar* p)
    {
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
};
