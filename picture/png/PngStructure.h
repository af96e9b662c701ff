#pragma once
// The chunk structure of a PNG, walked before any reader sees it: a chunk
// that declares more bytes than the file holds must never reach a reader,
// since libpng allocates what a chunk declares before it reads it.

#include <QByteArray>

class PngStructure {
public:
    // Whether every chunk from the signature to IEND lies inside the data,
    // with a length below 2^31 as the format demands. What follows IEND is
    // not looked at; a file that ends before IEND is cut off.
    static bool IsWhole(const QByteArray& data);
};
