#pragma once
// After a save in a lossy format: the written file read back through the
// load path and compared with the glyph by the bit rule. Any JPEG noise
// makes exactly white pixels off-white, which the bit rule reads as ink.

#include <QString>

class CImage;

struct SaveReadBack {
    // Whether the saved file is of a lossy type (JPEG), and so was read back.
    bool lossy = false;
    // Whether it could be read back; reason says why not.
    bool read = false;
    QString reason;
    // The glyph pixels whose bit the file, read back, gives otherwise.
    int changed = 0;

    // Reads back the file just saved at path from glyph.
    static SaveReadBack Check(const CImage& glyph, const QString& path);
};
