#pragma once
// The two sides of the glyph pair. The left glyph supplies the even bits of
// the data text, the right glyph the odd bits.
enum class Side { Left, Right };
