#pragma once
// The sink of the image object's load (CImage::Load): veltrin-data's glyph
// sink, which resamples the rows to 16 x 32 as they come, so that a picture
// of any size costs the window no more than it costs veltrin-data. A host
// that lowered Qt's allocation limit below Qt's own default (the fuzz
// harness keeps decodes small under the sanitizers) has it hold as it held
// when the load kept every picture whole (ImageSink); a picture a reader
// decoded whole is taken as it was then.

#include "glyph/GlyphSink.h"

class ImageLoadSink final : public GlyphSink {
public:
    ImageLoadSink() : GlyphSink(16, 32) {}

    bool Start(int width, int height, QImage::Format format, const QList<QRgb>& colours) override;
    bool TakeWhole(QImage picture) override;

private:
    bool m_takingWhole = false;
};
