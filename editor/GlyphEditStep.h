#pragma once
// One step of the character editor's undo history: the glyph's pixels
// before and after a stroke (press to release), Clear All or Set All. Undo
// writes the pixels back as they were before, redo as they were after.

#include "res/Platform.h"

#include <QUndoCommand>

#include <vector>

class CImage;

class GlyphEditStep : public QUndoCommand {
public:
    using Pixels = std::vector<COLORREF>;

    // The colours of every pixel of the image, row by row.
    static Pixels PixelsOf(const CImage& image);

    GlyphEditStep(CImage& image, Pixels before, Pixels after, const QString& text);

    void undo() override;
    void redo() override;

private:
    void Write(const Pixels& pixels);

    CImage& m_image;
    Pixels m_before;
    Pixels m_after;
};
