#pragma once
// The characters a font import takes: ranges and single codes written
// "32-126", "65", "48-57,65-90", each from 0 to 255 (Unicode code points
// U+0000 to U+00FF, the Latin-1 characters). Decimal, or hex with "0x".
// Characters 2k and 2k + 1 share block k; a range touches the blocks of the
// characters it holds.

#include <QString>

#include <bitset>
#include <optional>
#include <vector>

class CharRange {
public:
    static constexpr int kCharacters = 256;

    // Every character, 0 to 255.
    static CharRange All();

    // Parses the text. Nothing on a malformed text or a code past 255, with
    // the reason. A well-formed text that selects nothing ("90-65") parses
    // to an empty range.
    static std::optional<CharRange> Parse(const QString& text, QString& reason);

    bool Contains(int c) const { return c >= 0 && c < kCharacters && m_chars.test(std::size_t(c)); }
    bool IsEmpty() const { return m_chars.none(); }
    int Count() const { return int(m_chars.count()); }
    // The blocks that hold at least one character of the range, in order.
    std::vector<int> Blocks() const;

private:
    std::bitset<kCharacters> m_chars;
};
