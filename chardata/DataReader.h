#pragma once
// Reads blocks back from any form veltrin writes, told apart by content,
// never by a file's name:
//
// - bytes: a whole number of 128-byte blocks that is no text (it holds
//   control characters text does not, or is no valid text and mostly
//   bytes above 0x7F);
// - c: text whose first word (after comments and "#" lines) starts a C
//   declaration (extern, const, static, uint32_t, ...), or any other word
//   after a "#" line;
// - asm: text whose first word (after the same) is a directive (".long",
//   ".globl", ...), a label ("name:") or a symbol ("name = 4");
// - long and long-hex, and any other text: the LONG statements
//   (DataTextParser), whose errors say what such a text should hold.
//
// Text is decoded as DataTextDecoder does (UTF-8, or UTF-16 with its byte
// order mark). An error in a text has its line and column.

#include "chardata/Block.h"
#include "chardata/DataTextParser.h"

#include <QByteArray>
#include <QString>

#include <vector>

class DataReader {
public:
    using Position = DataTextParser::Position;
    enum class Kind { Long, C, Assembler, Bytes };

    // The blocks of a file's bytes. False on an error: its position (line
    // 0 when it has none, as for bytes that are no text) and message.
    bool Read(QByteArray bytes, std::vector<Block>& blocks);
    // The blocks of a text of one of the text forms.
    bool ReadText(const QString& text, std::vector<Block>& blocks);

    // What the text or bytes were read as.
    Kind KindRead() const { return m_kind; }
    const Position& ErrorPosition() const { return m_errorPosition; }
    const QString& ErrorMessage() const { return m_errorMessage; }
    // "line 3, column 7: what is wrong", or the message alone.
    QString ErrorText() const;

    // What a text is, from its first words.
    static Kind KindOfText(const QString& text);
    // True when bytes are the bytes form rather than text.
    static bool IsBytes(const QByteArray& bytes);

private:
    bool Fail(Position at, const QString& message);
    bool TakeBlocks(const std::vector<std::uint32_t>& longs, const std::vector<Position>& starts, Position end,
                    std::vector<Block>& blocks);

    Kind m_kind = Kind::Long;
    Position m_errorPosition;
    QString m_errorMessage;
};
