#pragma once
// Picture files for the robustness tests and the stress script: valid small
// files of every accepted type, and hostile ones made from them or from
// scratch. Everything is made in memory; nothing is read from disk.

#include <QByteArray>
#include <QList>
#include <QString>

namespace hostile {

struct NamedBytes {
    QString name;  // a file name, with an extension that suits the content
    QByteArray bytes;
};

// A small valid picture of every accepted type (BMP, JPEG, PNG, GIF, TIFF,
// WebP, PBM, PGM, PPM), 16 x 32 unless said otherwise, with ink in it.
QList<NamedBytes> ValidPictures();

// Files that must fail to load: headers claiming tens of thousands of
// pixels a side (PNG, GIF, BMP, TIFF, WebP, PPM), absurd and negative
// sizes, refused types (ICNS asking for 2 GB, ICO, TGA, XPM, SVG) named
// .png, a progressive JPEG of thousands of empty scans, empty and tiny
// files.
QList<NamedBytes> HostileHeaders();

// A progressive JPEG whose last scan is repeated until it has `scans` scans.
QByteArray JpegWithScans(int scans);

// The 29-byte ICNS file whose one element claims 2 GB.
QByteArray IcnsClaiming2GB();

// Copies of data cut at a position picked by rng seed, inside the part that
// holds the picture (before the format's trailer of `keepTail` bytes).
QByteArray Truncated(const QByteArray& data, quint32 seed, int keepTail);
// A copy of data with `flips` bits flipped at positions picked by the seed.
QByteArray BitFlipped(const QByteArray& data, quint32 seed, int flips);

// Bytes of trailer that a format may lose without losing pixels (PNG: its
// IEND chunk; the others none).
int TrailerBytes(const QString& name);

} // namespace hostile
