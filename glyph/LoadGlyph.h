#pragma once
// The glyph load entry: a picture file, or the bytes of one, decoded
// through the one load path (picture/LoadPicture) into a GlyphSink, which
// resamples the rows as they are decoded and holds no picture, as a
// 16 x 32 glyph. Used by veltrin-data, by the main window's image object
// (CImage::Load, which keeps the glyph and the picture's size) and
// wherever else a picture becomes a glyph.
//
// It starts nothing and counts no image object, so worker threads may load
// glyphs side by side once the codec session runs (it is used from one
// thread only; CImage::Load starts it).

#include "glyph/GlyphLoad.h"

#include <QByteArray>
#include <QString>

class GlyphSink;
class QIODevice;

GlyphLoad DecodeGlyphFile(const QString& path);
GlyphLoad DecodeGlyphData(const QByteArray& data);
// The same into a sink of the caller's (of its own glyph size, or one that
// refuses some pictures when they start).
GlyphLoad DecodeGlyphFile(const QString& path, GlyphSink& sink);
GlyphLoad DecodeGlyphData(const QByteArray& data, GlyphSink& sink);
// The picture file on device (standard input), read as it is decoded where
// its type allows; a read error of the device is given as unreadable.
GlyphLoad DecodeGlyphStream(QIODevice& device, const QString& unreadable);
