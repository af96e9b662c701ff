#pragma once
// The files of a font window: what a file is (by its content; by its
// name only where the name says bytes data, below), opening a data text or a font sheet into a font, saving the data
// text and exporting the sheet. Saves go through AtomicFileWriter: a file
// that cannot be written whole stays as it was.

#include "font/Font.h"

#include <QByteArray>
#include <QString>

class FontFile {
public:
    enum class Kind { DataText, Picture, FontFile };

    // Data text larger than this is refused, as veltrin-data refuses it.
    static constexpr qint64 kMaxTextBytes = 64LL * 1024 * 1024;

    // What the bytes at the start of a file are: a picture of a type Load
    // reads, a font file (TrueType, OpenType, BDF, PCF, PSF, Type 1, or
    // anything gzip-compressed), otherwise text.
    static Kind Sniff(const QByteArray& head);
    // The same for a file; a file that cannot be read counts as text, whose
    // open then says why. A file named as the bytes form's data (".bin",
    // as Export Data names it) is data whatever its first bytes: its longs
    // are any bytes, and may begin as a picture's or a font's signature.
    static Kind SniffFile(const QString& path);
    // Whether the name's extension says bytes data (".bin", in any case).
    static bool NamedAsData(const QString& path);

    // Opens a data text in any form veltrin writes (DataReader: long,
    // long-hex, c, asm or bytes; as many blocks as it holds) or a font
    // sheet of 16 x 32 cells. False, with the reason in a few words, when
    // it cannot.
    static bool Open(const QString& path, Font& font, QString& reason);
    // Reads data text of any text form into blocks. False, with "line L,
    // column C: what" or why there are no whole blocks.
    static bool ParseDataText(const QString& text, std::vector<Block>& blocks, QString& reason);

    // Writes the font's data text, CR LF line ends, atomically.
    static bool Save(const QString& path, const Font& font, QString& reason);
    // Writes the font sheet (16 x 32 cells, at most 16 across, no padding
    // cell) in the picture type the name's extension selects; a sheet that
    // veltrin-data sheet, or Open, reads back to the same text.
    static bool ExportSheet(const QString& path, const Font& font, QString& reason);
};
