/*
 * Ties one kind of portable map to the shared PnmDecoder. The kind given at construction settles
 * the names and the two digits that Matches accepts; the decoding calls don't pass it on, since
 * PnmDecoder reads the digit from the data itself.
 */
#include "picture/pnm/PnmCodec.h"

#include "picture/core/PictureLimits.h"
#include "picture/pnm/PnmDecoder.h"

namespace {

PictureCodec::Names NamesOf(PnmCodec::Kind kind)
{
    switch (kind) {
    case PnmCodec::Kind::Bitmap: return {"PBM", "pbm", "pbm", "", "image/x-portable-bitmap", 0};
    case PnmCodec::Kind::Graymap: return {"PGM", "pgm", "pgm", "", "image/x-portable-graymap", 0};
    case PnmCodec::Kind::Pixmap: break;
    }
    // File managers give .pnm files the family's own type, anymap; their
    // content is one of the three.
    return {"PPM", "ppm", "ppm", "", "image/x-portable-pixmap;image/x-portable-anymap", 0};
}

}  // namespace

// m_raw is computed from m_plain, so m_plain must stay declared first in the class. A graymap gets
// '2' and '5'.
PnmCodec::PnmCodec(Kind kind)
    : PictureCodec(NamesOf(kind)),
      m_plain(kind == Kind::Bitmap    ? '1'
              : kind == Kind::Graymap ? '2'
                                      : '3'),
      m_raw(char(m_plain + 3))
{
}

bool PnmCodec::Matches(const QByteArray& data) const
{
    // 'P', the digit of its kind, then white space or a comment.
    if (data.size() < 3 || data[0] != 'P' || (data[1] != m_plain && data[1] != m_raw))
        return false;
    const char c = data[2];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#';
}

QSize PnmCodec::HeaderSize(const QByteArray& data) const
{
    return PnmDecoder::HeaderSize(data);
}

bool PnmCodec::Decode(const QByteArray& data, PictureSink& sink, QString& why) const
{
    return PnmDecoder::Decode(data, sink, PictureLimits::kMaxPixels, &why);
}

// True only for a raw kind whose whole header lies in the stream's head; DecodeStream refuses the
// plain kinds as unsupported.
bool PnmCodec::Streams(const PictureStream& stream) const
{
    return PnmDecoder::Streams(stream);
}

bool PnmCodec::DecodeStream(PictureStream& stream, PictureSink& sink, QString& why) const
{
    return PnmDecoder::DecodeStream(stream, sink, PictureLimits::kMaxPixels, &why);
}
