#pragma once
// The table of installed encoders: the written codecs of PictureCodecs in
// the encoder table's order, each present only where its encoder is
// installed (PictureCodec::CanEncode). The table is built the first time it
// is asked for, not before: a run that only loads pictures loads no
// encoder.

#include <QString>
#include <QStringList>

#include <vector>

class PictureCodec;

struct EncoderInfo {
    const PictureCodec* codec;
    QString description;  // e.g. "BMP"
    QString patterns;  // file-name patterns separated by ';', e.g. "*.BMP;*.DIB;*.RLE"
};

class PictureEncoders {
public:
    // The installed encoders, the table built on the first call.
    const std::vector<EncoderInfo>& All() const;
    // Forgets the table; the next call of All() builds it again.
    void Clear();

    // The first encoder of the table with a pattern whose extension equals
    // the path's extension (PathFindExtension: from the file name's last
    // dot to its end), ignoring case; null when none matches or the name
    // has no extension.
    static const EncoderInfo* Find(const std::vector<EncoderInfo>& encoders, const QString& path);
    // The extensions that the encoders save, lower case with their dot, in
    // the table's order (".bmp", ".dib", ...).
    static QStringList SavedExtensions(const std::vector<EncoderInfo>& encoders);

private:
    mutable bool m_built = false;
    mutable std::vector<EncoderInfo> m_encoders;
};
