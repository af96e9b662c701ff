#pragma once
// The fuzz harnesses: each takes the raw bytes of one input, runs them
// through a part of the program that reads untrusted data, and checks what
// must hold whatever the bytes are. A broken check aborts the process, as a
// crash would, so libFuzzer and the replay test both catch it.
//
// The same functions are linked into the libFuzzer programs (fuzz build)
// and into the replay test of the regular test suite.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Sets up what the harnesses need once per process: the readers' allocation
// limit. Decoding needs no application object. Idempotent.
void SetUpOnce();

// The picture load path from the bytes of a file: the structure checks
// (whose verdict on a whole picture bytes after its end must not change),
// decode, the 16 x 32 copy, the glyph bits and the data text of the copy.
int PictureLoad(const std::uint8_t* data, std::size_t size);

// The data-text parser of veltrin-data, with a round trip for every text it
// accepts as whole blocks.
int DataText(const std::uint8_t* data, std::size_t size);

// The font import from the bytes of a font file (console fonts, BDF, PCF,
// TrueType and the rest FreeType reads, gzip-compressed or not): opening,
// then rendering all 256 characters and a part of them, with the counts of
// the result adding up and the glyphs the same each time.
int FontImportInput(const std::uint8_t* data, std::size_t size);

// The console font reader alone: what it accepts keeps every glyph and
// table entry in range, and its bitmaps agree with its pixels.
int PsfFontInput(const std::uint8_t* data, std::size_t size);

// The allocation limit the harnesses give the readers, in MB.
constexpr int kAllocationLimitMb = 64;

}  // namespace fuzz
