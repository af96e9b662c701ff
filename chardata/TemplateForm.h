#pragma once
// An output form the user writes: a small text file of up to five parts,
// each begun by its name alone on a line:
//
//   [header]      written once, first
//   [block]       written at the start of each block
//   [long]        written for each long (the one part a template needs)
//   [separator]   written between two longs (before the next block's part)
//   [footer]      written once, last
//
// Lines before the first part are a description and not written. A part's
// text is its lines, each ended by the output's line end, but for a line
// that ends in '\', which runs on into the next. Placeholders:
//
//   {{font}} {{blocks}} {{longs}}       the data's name, and its counts (every part)
//   {{block}}                           the block's number (block, long)
//   {{left}} {{right}}                  the numbers of the block's two characters
//   {{left-char}} {{left-name}} ...     the characters and their Unicode names
//   {{row}} {{long}} {{value}}          the long's row (0 to 31), number and value (long)
//
// A number takes a base and a width of zeros, {{value:bin:32}},
// {{value:hex:8}} (HEX: upper-case digits), {{block:dec:3}}; "{{{{" writes
// "{{". An error names its line and column.

#include "chardata/DataForm.h"
#include "chardata/DataTextParser.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <vector>

class TemplateForm : public DataForm {
public:
    using Position = DataTextParser::Position;

    TemplateForm();
    ~TemplateForm() override;
    TemplateForm(const TemplateForm&) = delete;
    TemplateForm& operator=(const TemplateForm&) = delete;

    // Reads the template's text. False, with the error's place and what is
    // wrong, when it is no template.
    bool Parse(const QString& text);
    const Position& ErrorPosition() const { return m_errorPosition; }
    const QString& ErrorMessage() const { return m_errorMessage; }

    bool TakesName() const override { return true; }
    void AppendStart(QByteArray& out, const Options& options) const override;
    void AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const override;
    void AppendEnd(QByteArray& out, const Options& options) const override;

private:
    enum class Field {
        Text,
        LineEnd,
        Font,
        Blocks,
        Longs,
        Block,
        Left,
        Right,
        LeftChar,
        RightChar,
        LeftName,
        RightName,
        Row,
        Long,
        Value
    };
    enum class Base { Dec, Bin, Hex, UpperHex };
    struct Piece {
        Field field = Field::Text;
        QByteArray text;
        Base base = Base::Dec;
        int width = 0;
    };
    enum Part { kHeader, kBlock, kLong, kSeparator, kFooter, kParts };
    // Where a placeholder stands: the block and long it is written for.
    struct Place {
        int block = 0;
        int row = 0;
    };

    bool Fail(int line, int column, const QString& message);
    // The pieces of one line of a part; false on a bad placeholder.
    bool ParseLine(const QString& line, int number, Part part);

    // A part made ready for one writing: text, line ends, the data's name
    // and the counts run together into literals (their bytes in the pool),
    // between the numbers and characters that change from block to block
    // and from long to long.
    struct Op {
        enum class Kind : std::uint8_t { Literal, Number, BlockNumber, Characters };
        Kind kind = Kind::Literal;
        Field field = Field::Text;
        Base base = Base::Dec;
        std::uint8_t width = 0;
        // A literal's bytes in the pool; a block number's slot.
        std::uint32_t offset = 0, length = 0;
    };
    // A number of the block (its number, its characters' numbers), written
    // once for each block; kSlack bytes of room past it for the copy.
    struct BlockText {
        char bytes[64];
        qsizetype length = 0;
    };
    struct Compiled {
        bool valid = false;
        QString lineEnd, name;
        int blockCount = 0;
        std::vector<Op> ops[kParts];
        qsizetype bound[kParts] = {};  // the most bytes each part writes
        QByteArray pool;
        std::vector<Op> blockNumbers;  // the slots' numbers
        bool usesCharacters = false;
    };
    // The parts made ready for the options, made again when they change.
    // Called with m_lock held.
    const Compiled& CompiledFor(const Options& options) const;
    void Compile(const Options& options) const;
    static qsizetype BlockBound(const Compiled& compiled);
    // number in base with at least width digits at put; the position
    // after it.
    static char* PutNumber(char* put, std::uint32_t number, Base base, int width);
    // The part at put, for the block and long of place; the position after
    // it. characters holds the block's two characters and their names.
    // blockTexts holds the block's numbers by slot.
    char* Put(char* put, Part part, const Place& place, const Block* block, const QByteArray* characters,
              const BlockText* blockTexts) const;
    // The header or the footer at the end of out.
    void AppendPart(QByteArray& out, Part part, const Options& options) const;

    std::vector<Piece> m_parts[kParts];
    bool m_have[kParts] = {};
    Position m_errorPosition;
    QString m_errorMessage;
    // The writing's ready parts; a form may be written from more than one
    // thread, one writing at a time.
    mutable std::mutex m_lock;
    mutable Compiled m_compiled;
    mutable std::vector<BlockText> m_blockTexts;
};
