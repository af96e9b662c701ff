#pragma once
// The one load path from a picture file to pixels, shared by the main
// window's Load (CImage::Load) and veltrin-data (both into a GlyphSink,
// which resamples the rows as they are decoded and holds no picture) and by
// the loads that keep a picture whole (CImage::LoadWhole, into an
// ImageSink: a font sheet). It has three entries, a path, a device
// (standard input) and the bytes of a picture file already read; all end in
// the same decode. A file or device is read as its type needs it
// (PictureStreamLoad): a bitmap's or raw portable map's rows as they are
// decoded, other types whole. Each step that fails says why: the file
// checks (BoundedFileReader, as PictureReader::ReadFile), the byte limit,
// the decoder.
//
// The load path starts nothing, so worker threads may load pictures side
// by side.

#include <QByteArray>
#include <QString>

class PictureSink;
class QIODevice;

// Reads the picture file at path and decodes it into sink. Empty on
// success, otherwise why it failed in a few words ("no such file", "not a
// picture of a supported type", "damaged or cut off", ...).
QString LoadPicture(const QString& path, PictureSink& sink);
// The same from the bytes of a picture file already read.
QString LoadPicture(const QByteArray& data, PictureSink& sink);
// The same from the picture file on device (standard input, a pipe), read
// from where it stands to its end; a read error of the device is given as
// unreadable.
QString LoadPicture(QIODevice& device, const QString& unreadable, PictureSink& sink);
