#pragma once
// Reading data text for veltrin-data: a regular file, or "-" for standard
// input. Like pictures, nothing else is opened for reading: a FIFO, a
// device or a socket is refused at once instead of waiting for a writer
// or reading without end.

#include "chardata/DataTextParser.h"

#include <QString>

class QIODevice;

class DataTextInput {
public:
    // Data text larger than this is refused (DataTextParser::kMaxTextBytes).
    static constexpr qint64 kMaxBytes = DataTextParser::kMaxTextBytes;

    // Reads the text at path (or, for "-", from in): UTF-8, or UTF-16 with
    // its byte order mark (DataTextDecoder). False, with reason in a few
    // words, when it cannot or the bytes are not valid text.
    static bool Read(const QString& path, QIODevice* in, QString& text, QString& reason);
    // The bytes at path (or, for "-", from in), for a reader that tells the
    // forms apart (DataReader). False, with reason, when it cannot.
    static bool ReadBytes(const QString& path, QIODevice* in, QByteArray& bytes, QString& reason);
};
