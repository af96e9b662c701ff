#include "editor/GlyphEditStep.h"

#include "glyph/CImage.h"

GlyphEditStep::Pixels GlyphEditStep::PixelsOf(const CImage& image)
{
    Pixels pixels;
    pixels.reserve(static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            pixels.push_back(image.GetPixel(x, y));
    return pixels;
}

GlyphEditStep::GlyphEditStep(CImage& image, Pixels before, Pixels after, const QString& text)
    : QUndoCommand(text), m_image(image), m_before(std::move(before)), m_after(std::move(after))
{
}

void GlyphEditStep::undo()
{
    Write(m_before);
}

void GlyphEditStep::redo()
{
    Write(m_after);
}

void GlyphEditStep::Write(const Pixels& pixels)
{
    // The image keeps its size while the editor runs; a snapshot of another
    // size (never made) would be left unwritten rather than misplaced.
    const int width = m_image.GetWidth();
    if (static_cast<size_t>(width) * static_cast<size_t>(m_image.GetHeight()) != pixels.size())
        return;
    for (size_t i = 0; i < pixels.size(); ++i)
        m_image.SetPixel(static_cast<int>(i % static_cast<size_t>(width)),
                         static_cast<int>(i / static_cast<size_t>(width)), pixels[i]);
}
