#pragma once
// The characters a font import takes, and the slots they go into: ranges
// and single codes written "32-126", "65", "48-57,65-90", each from 0 to
// 255 (Unicode code points U+0000 to U+00FF, the Latin-1 characters), and
// remapped parts written "0x2500-0x251F=>0", which put the characters of any
// code point range into the slots from the one after "=>" on. Decimal, or
// hex with "0x". Where parts overlap, the later part decides what a slot
// holds. Characters 2k and 2k + 1 share block k; a range touches the blocks
// of the slots it fills.

#include <QString>

#include <array>
#include <bitset>
#include <optional>
#include <vector>

class CharRange {
public:
    static constexpr int kCharacters = 256;
    // The last Unicode code point.
    static constexpr char32_t kMaxCodePoint = 0x10FFFF;

    // No character.
    CharRange();
    // Every character, 0 to 255, each in its own slot.
    static CharRange All();

    // Parses the text. Nothing, with the reason, on a malformed text, an
    // empty one, a reversed range ("90-65"), a code past 255 that is not
    // remapped, or a remap that runs past slot 255.
    static std::optional<CharRange> Parse(const QString& text, QString& reason);

    // Whether slot c (0 to 255) is filled by the range.
    bool Contains(int c) const { return c >= 0 && c < kCharacters && m_chars.test(std::size_t(c)); }
    // The code point that goes into slot c: c itself unless remapped.
    char32_t SourceOf(int c) const { return Contains(c) ? m_source[std::size_t(c)] : char32_t(c); }
    bool IsEmpty() const { return m_chars.none(); }
    int Count() const { return int(m_chars.count()); }
    // True when some slot holds another code point than its own.
    bool Remaps() const;
    // The blocks that hold at least one slot of the range, in order.
    std::vector<int> Blocks() const;

private:
    std::bitset<kCharacters> m_chars;
    std::array<char32_t, kCharacters> m_source{};
};
