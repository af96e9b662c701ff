#pragma once
// The two copy steps between a side's glyph image and its preview. A bitmap
// never passes between them: every transfer is a fresh 16 x 32 copy.

class CImage;
class CStatic;

// Hands the preview a 16 x 32 copy of the glyph image's bitmap (the one step
// that resamples a loaded picture); the image is left unchanged. False, with
// the preview unchanged, when the image is empty or the copy cannot be made.
bool CopyImageToPreview(const CImage& image, CStatic& preview);

// Replaces the glyph image by a 16 x 32 copy of the bitmap the preview
// shows; the preview is left unchanged. False, with the image empty, when
// the copy cannot be made.
bool CopyPreviewToImage(CImage& image, const CStatic& preview);
