#include "chardata/TemplateForm.h"

#include "chardata/Latin1Names.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

const char* const kPartNames[] = {"[header]", "[block]", "[long]", "[separator]", "[footer]"};

}  // namespace

bool TemplateForm::Fail(int line, int column, const QString& message)
{
    m_errorPosition = Position{line, column};
    m_errorMessage = message;
    return false;
}

bool TemplateForm::Parse(const QString& text)
{
    for (int p = 0; p < kParts; ++p) {
        m_parts[p].clear();
        m_have[p] = false;
    }
    m_errorPosition = {};
    m_errorMessage.clear();
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_compiled.valid = false;
    }
    QStringList lines = QString(text).remove(u'\r').split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the line end of the last line starts no line
    int part = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        int named = -1;
        for (int p = 0; p < kParts; ++p) {
            if (line.trimmed() == QLatin1String(kPartNames[p]))
                named = p;
        }
        if (named >= 0) {
            if (m_have[named])
                return Fail(i + 1, 1, QStringLiteral("a second %1 part").arg(QLatin1String(kPartNames[named])));
            m_have[named] = true;
            part = named;
        } else if (part >= 0 && !ParseLine(line, i + 1, Part(part))) {
            return false;
        }
    }
    if (!m_have[kLong])
        return Fail(int(lines.size()) + 1, 1, QStringLiteral("a template needs a [long] part"));
    return true;
}

bool TemplateForm::ParseLine(const QString& line, int number, Part part)
{
    static const struct {
        const char* name;
        Field field;
        bool number;
        int fromPart;  // the first part that has it: every part, or block and long, or long
    } kFields[] = {
        {"font", Field::Font, false, -1},
        {"blocks", Field::Blocks, true, -1},
        {"longs", Field::Longs, true, -1},
        {"block", Field::Block, true, kBlock},
        {"left", Field::Left, true, kBlock},
        {"right", Field::Right, true, kBlock},
        {"left-char", Field::LeftChar, false, kBlock},
        {"right-char", Field::RightChar, false, kBlock},
        {"left-name", Field::LeftName, false, kBlock},
        {"right-name", Field::RightName, false, kBlock},
        {"row", Field::Row, true, kLong},
        {"long", Field::Long, true, kLong},
        {"value", Field::Value, true, kLong},
    };
    std::vector<Piece>& pieces = m_parts[part];
    const bool runsOn = line.endsWith(u'\\');
    const QString body = runsOn ? line.left(line.size() - 1) : line;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            pieces.push_back(Piece{Field::Text, literal.toUtf8()});
        literal.clear();
    };
    for (qsizetype i = 0; i < body.size();) {
        if (!body.mid(i).startsWith(QLatin1String("{{"))) {
            literal += body[i++];
            continue;
        }
        if (body.mid(i).startsWith(QLatin1String("{{{{"))) {
            literal += QLatin1String("{{");
            i += 4;
            continue;
        }
        const int column = int(i) + 1;
        const qsizetype close = body.indexOf(QLatin1String("}}"), i + 2);
        if (close < 0)
            return Fail(number, column, QStringLiteral("'{{' is not closed on its line"));
        const QStringList fields = body.mid(i + 2, close - i - 2).split(u':');
        const QString name = fields[0].trimmed();
        int found = -1;
        for (int f = 0; f < int(std::size(kFields)); ++f) {
            if (name == QLatin1String(kFields[f].name))
                found = f;
        }
        if (found < 0)
            return Fail(number, column + 2, QStringLiteral("unknown placeholder '%1'").arg(name));
        const auto& field = kFields[found];
        const bool inPart = field.fromPart < 0 || (field.fromPart == kBlock && (part == kBlock || part == kLong))
                            || (field.fromPart == kLong && part == kLong);
        if (!inPart)
            return Fail(number, column + 2,
                        QStringLiteral("'%1' has no value in the %2 part").arg(name, QLatin1String(kPartNames[part])));
        Piece piece;
        piece.field = field.field;
        if (fields.size() > 1 && !field.number)
            return Fail(number, column + 2, QStringLiteral("'%1' is text and takes no base or width").arg(name));
        if (fields.size() > 3)
            return Fail(number, column + 2, QStringLiteral("expected {{NAME:BASE:WIDTH}} at most"));
        if (fields.size() > 1) {
            const QString base = fields[1].trimmed();
            if (base == QLatin1String("dec"))
                piece.base = Base::Dec;
            else if (base == QLatin1String("bin"))
                piece.base = Base::Bin;
            else if (base == QLatin1String("hex"))
                piece.base = Base::Hex;
            else if (base == QLatin1String("HEX"))
                piece.base = Base::UpperHex;
            else
                return Fail(number, column + 3 + int(fields[0].size()),
                            QStringLiteral("unknown base '%1' (dec, bin, hex or HEX)").arg(base));
        }
        if (fields.size() > 2) {
            bool ok = false;
            piece.width = fields[2].trimmed().toInt(&ok);
            if (!ok || piece.width < 1 || piece.width > 32)
                return Fail(number, column + 4 + int(fields[0].size() + fields[1].size()),
                            QStringLiteral("the width '%1' is no number from 1 to 32").arg(fields[2].trimmed()));
        }
        flush();
        pieces.push_back(piece);
        i = close + 2;
    }
    flush();
    if (!runsOn)
        pieces.push_back(Piece{Field::LineEnd, QByteArray()});
    return true;
}

namespace {

// The digit writers: a template writes one or more numbers for each of a
// font's thousands of longs, so each writes whole groups of digits from
// tables made once (eight binary digits, two hex digits or two decimal
// digits at a time) instead of one digit at a time. Each may store up to
// kSlack bytes past what it writes; the output always has that room.
constexpr qsizetype kSlack = 32;

struct DigitTables {
    std::uint64_t binary[256] = {};  // the eight binary digits of a byte, first digit in the lowest byte
    char lowerHex[256][2] = {};
    char upperHex[256][2] = {};
    char decimal[100][2] = {};
    // The two decimal digits of 0 to 99 as they lie in memory, first digit
    // in the lower byte.
    std::uint16_t decimalPair[100] = {};

    constexpr DigitTables()
    {
        constexpr char kLower[] = "0123456789abcdef", kUpper[] = "0123456789ABCDEF";
        for (int b = 0; b < 256; ++b) {
            for (int i = 0; i < 8; ++i)
                binary[b] |= std::uint64_t('0' + ((b >> (7 - i)) & 1)) << (8 * i);
            lowerHex[b][0] = kLower[b >> 4];
            lowerHex[b][1] = kLower[b & 15];
            upperHex[b][0] = kUpper[b >> 4];
            upperHex[b][1] = kUpper[b & 15];
        }
        for (int d = 0; d < 100; ++d) {
            decimal[d][0] = char('0' + d / 10);
            decimal[d][1] = char('0' + d % 10);
            decimalPair[d] = std::uint16_t(('0' + d / 10) | ('0' + d % 10) << 8);
        }
    }
};

// Made by the compiler: no guard to test on each use.
constexpr DigitTables kDigitTables{};

const DigitTables& Digits()
{
    return kDigitTables;
}

// The 32 binary digits of number at to.
inline void Binary32(char* to, std::uint32_t number, const DigitTables& t)
{
    std::memcpy(to, &t.binary[number >> 24], 8);
    std::memcpy(to + 8, &t.binary[(number >> 16) & 0xFFu], 8);
    std::memcpy(to + 16, &t.binary[(number >> 8) & 0xFFu], 8);
    std::memcpy(to + 24, &t.binary[number & 0xFFu], 8);
}

// The 8 hex digits of number at to.
inline void Hex8(char* to, std::uint32_t number, const char (*pairs)[2])
{
    std::memcpy(to, pairs[number >> 24], 2);
    std::memcpy(to + 2, pairs[(number >> 16) & 0xFFu], 2);
    std::memcpy(to + 4, pairs[(number >> 8) & 0xFFu], 2);
    std::memcpy(to + 6, pairs[number & 0xFFu], 2);
}

// number with at least width digits (zeros before), at put; each returns
// the position after it.
inline char* PutBinary(char* put, std::uint32_t number, int width, const DigitTables& t)
{
    const int significant = number == 0 ? 1 : 32 - std::countl_zero(number);
    const int length = std::max(significant, width);
    if (length >= 32) {
        Binary32(put, number, t);
        return put + 32;
    }
    char buffer[64];  // the digits, and room for the fixed-size copy to read
    Binary32(buffer, number, t);
    std::memcpy(put, buffer + 32 - length, 32);  // the digits wanted, and slack
    return put + length;
}

inline char* PutHex(char* put, std::uint32_t number, int width, const char (*pairs)[2])
{
    const int significant = number == 0 ? 1 : (35 - std::countl_zero(number)) / 4;
    const int length = std::max(significant, width);
    if (length >= 8) {
        for (int i = 8; i < length; ++i)
            *put++ = '0';
        Hex8(put, number, pairs);
        return put + 8;
    }
    char buffer[16];
    Hex8(buffer, number, pairs);
    std::memcpy(put, buffer + 8 - length, 8);
    return put + length;
}

inline char* PutDecimal(char* put, std::uint32_t number, int width, const DigitTables& t)
{
    if (number < 100u && width <= 2) {
        // A row, a block's number: the most common numbers but the values.
        if (number < 10u && width <= 1) {
            *put = char('0' + number);
            return put + 1;
        }
        std::memcpy(put, t.decimal[number], 2);
        return put + 2;
    }
    // The count of digits from the count of bits: log10(2) is close to
    // 1233 / 4096, which may be one too high.
    static constexpr std::uint32_t kPowers[] = {1u,      10u,      100u,      1000u,      10000u,
                                                100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
    const int estimate = ((32 - std::countl_zero(number | 1u)) * 1233) >> 12;
    const int digits = estimate - (number < kPowers[estimate] ? 1 : 0) + 1;
    for (int i = digits; i < width; ++i)
        *put++ = '0';
    // The digits in pairs, from independent quotients rather than one chain
    // of divisions, gathered in a register and stored at once (digits put
    // together in memory and read back whole would wait for each store).
    const std::uint32_t high = number / 100000000u, low = number % 100000000u;
    const std::uint32_t upper = low / 10000u, lower = low % 10000u;
    // The last eight digits, the first of them in the lowest byte.
    std::uint64_t last = std::uint64_t(t.decimalPair[upper / 100u]) | std::uint64_t(t.decimalPair[upper % 100u]) << 16
                         | std::uint64_t(t.decimalPair[lower / 100u]) << 32
                         | std::uint64_t(t.decimalPair[lower % 100u]) << 48;
    if (digits > 8) {
        if (digits == 10)
            std::memcpy(put, t.decimal[high], 2);
        else
            *put = char('0' + high);
        put += digits - 8;
        std::memcpy(put, &last, 8);
        return put + 8;
    }
    if (digits == 0)
        return put;  // 0 wider than two digits: the zeros of its width
    last >>= 8 * (8 - digits);
    std::memcpy(put, &last, 8);  // the digits wanted, and slack
    return put + digits;
}

// bytes at put, with up to kSlack bytes stored past them: a literal of a
// template is mostly a few bytes, for which two fixed stores beat a call.
// from has kSlack readable bytes past length.
inline char* PutLiteral(char* put, const char* from, qsizetype length)
{
    if (length <= 16) {
        std::memcpy(put, from, 16);
    } else {
        std::memcpy(put, from, std::size_t(length));
    }
    return put + length;
}

// The most bytes a character's UTF-8 name takes (the longest Latin-1 name
// has 43 letters).
constexpr qsizetype kMaxName = 64;

// The characters and names of characters 0 to 255 in UTF-8, made once;
// past 255 there are none.
struct CharacterTexts {
    QByteArray glyph[256], name[256];
    CharacterTexts()
    {
        for (int c = 0; c < 256; ++c) {
            glyph[c] = Latin1Names::Glyph(c).toUtf8().left(kMaxName);
            name[c] = Latin1Names::Name(c).toUtf8().left(kMaxName);
        }
    }
};

const CharacterTexts& Characters()
{
    static const CharacterTexts texts;
    return texts;
}

QByteArray CharacterText(int c, bool name)
{
    if (c >= 0 && c < 256)
        return name ? Characters().name[c] : Characters().glyph[c];
    return (name ? Latin1Names::Name(c) : Latin1Names::Glyph(c)).toUtf8().left(kMaxName);
}

}  // namespace

TemplateForm::TemplateForm() = default;
TemplateForm::~TemplateForm() = default;

void TemplateForm::Compile(const Options& options) const
{
    Compiled& c = m_compiled;
    c.lineEnd = options.lineEnd;
    c.name = options.name;
    c.blockCount = options.blockCount;
    c.valid = true;
    c.pool.clear();
    c.blockNumbers.clear();
    c.usesCharacters = false;
    const QByteArray end = options.lineEnd.toLatin1();
    const QByteArray name = options.name.toUtf8();
    for (int p = 0; p < kParts; ++p) {
        std::vector<Op>& ops = c.ops[p];
        ops.clear();
        qsizetype bound = 0;
        // Text, line ends, the name and the counts (the same everywhere in
        // one writing) run together into one literal.
        QByteArray literal;
        const auto flush = [&] {
            if (literal.isEmpty())
                return;
            ops.push_back(Op{Op::Kind::Literal, Field::Text, Base::Dec, 0, std::uint32_t(c.pool.size()),
                             std::uint32_t(literal.size())});
            c.pool += literal;
            bound += literal.size();
            literal.clear();
        };
        for (const Piece& piece : m_parts[p]) {
            switch (piece.field) {
            case Field::Text: literal += piece.text; continue;
            case Field::LineEnd: literal += end; continue;
            case Field::Font: literal += name; continue;
            case Field::Blocks:
            case Field::Longs: {
                const std::uint32_t number =
                    std::uint32_t(piece.field == Field::Blocks ? options.blockCount : 32 * options.blockCount);
                char digits[64];
                literal.append(digits, PutNumber(digits, number, piece.base, piece.width) - digits);
                continue;
            }
            case Field::LeftChar:
            case Field::RightChar:
            case Field::LeftName:
            case Field::RightName:
                flush();
                ops.push_back(Op{Op::Kind::Characters, piece.field, Base::Dec, 0, 0, 0});
                c.usesCharacters = true;
                bound += kMaxName;
                continue;
            case Field::Block:
            case Field::Left:
            case Field::Right:
                // The same for every long of a block: written once a block
                // into its slot, then copied.
                flush();
                ops.push_back(Op{Op::Kind::BlockNumber, piece.field, piece.base, std::uint8_t(piece.width),
                                 std::uint32_t(c.blockNumbers.size()), 0});
                c.blockNumbers.push_back(ops.back());
                bound += 32;
                continue;
            default:
                flush();
                ops.push_back(Op{Op::Kind::Number, piece.field, piece.base, std::uint8_t(piece.width), 0, 0});
                bound += 32;
                continue;
            }
        }
        flush();
        c.bound[p] = bound;
    }
    c.pool.append(QByteArray(kSlack, '\0'));  // PutLiteral reads past a literal's end
}

char* TemplateForm::PutNumber(char* put, std::uint32_t number, Base base, int width)
{
    const DigitTables& t = Digits();
    switch (base) {
    case Base::Dec: return PutDecimal(put, number, width, t);
    case Base::Bin: return PutBinary(put, number, width, t);
    case Base::Hex: return PutHex(put, number, width, t.lowerHex);
    case Base::UpperHex: return PutHex(put, number, width, t.upperHex);
    }
    return put;
}

char* TemplateForm::Put(char* put, Part part, const Place& place, const Block* block, const QByteArray* characters,
                        const BlockText* blockTexts) const
{
    const Compiled& c = m_compiled;
    const char* const pool = c.pool.constData();
    const DigitTables& t = Digits();
    for (const Op& op : c.ops[part]) {
        if (op.kind == Op::Kind::Literal) {
            put = PutLiteral(put, pool + op.offset, op.length);
            continue;
        }
        if (op.kind == Op::Kind::BlockNumber) {
            const BlockText& text = blockTexts[op.offset];
            put = PutLiteral(put, text.bytes, text.length);
            continue;
        }
        if (op.kind == Op::Kind::Characters) {
            const QByteArray& text = characters[int(op.field) - int(Field::LeftChar)];
            std::memcpy(put, text.constData(), std::size_t(text.size()));
            put += text.size();
            continue;
        }
        std::uint32_t number = 0;
        switch (op.field) {
        case Field::Row: number = std::uint32_t(place.row); break;
        case Field::Long: number = std::uint32_t(32 * place.block + place.row); break;
        case Field::Value: number = block ? (*block)[std::size_t(place.row)] : 0; break;
        default: break;
        }
        switch (op.base) {
        case Base::Bin: put = PutBinary(put, number, op.width, t); break;
        case Base::Hex: put = PutHex(put, number, op.width, t.lowerHex); break;
        case Base::UpperHex: put = PutHex(put, number, op.width, t.upperHex); break;
        case Base::Dec: put = PutDecimal(put, number, op.width, t); break;
        }
    }
    return put;
}

const TemplateForm::Compiled& TemplateForm::CompiledFor(const Options& options) const
{
    const Compiled& c = m_compiled;
    if (!c.valid || c.blockCount != options.blockCount || c.lineEnd != options.lineEnd || c.name != options.name)
        Compile(options);
    return c;
}

void TemplateForm::AppendPart(QByteArray& out, Part part, const Options& options) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    const Compiled& c = CompiledFor(options);
    const qsizetype at = out.size();
    qsizetype room = c.bound[part] + kSlack;
    if (part == kHeader) {
        // The whole writing's room at once, so that the blocks that follow
        // are written without the buffer moving.
        room += qsizetype(std::max(options.blockCount, 0)) * BlockBound(c);
        out.reserve(at + room + c.bound[kFooter] + kSlack);
    }
    out.resize(at + c.bound[part] + kSlack);
    char* const start = out.data() + at;
    char* const put = Put(start, part, {}, nullptr, nullptr, nullptr);
    out.resize(at + (put - start));
}

qsizetype TemplateForm::BlockBound(const Compiled& c)
{
    return c.bound[kSeparator] + c.bound[kBlock] + 32 * (c.bound[kLong] + c.bound[kSeparator]);
}

void TemplateForm::AppendStart(QByteArray& out, const Options& options) const
{
    AppendPart(out, kHeader, options);
}

void TemplateForm::AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    const Compiled& c = CompiledFor(options);
    QByteArray characters[4];
    if (c.usesCharacters) {
        characters[0] = CharacterText(2 * k, false);
        characters[1] = CharacterText(2 * k + 1, false);
        characters[2] = CharacterText(2 * k, true);
        characters[3] = CharacterText(2 * k + 1, true);
    }
    // The block's own numbers, written once.
    m_blockTexts.resize(c.blockNumbers.size());
    for (std::size_t i = 0; i < c.blockNumbers.size(); ++i) {
        const Op& op = c.blockNumbers[i];
        const std::uint32_t number = op.field == Field::Block  ? std::uint32_t(k)
                                     : op.field == Field::Left ? std::uint32_t(2 * k)
                                                               : std::uint32_t(2 * k + 1);
        BlockText& text = m_blockTexts[i];
        text.length = PutNumber(text.bytes, number, op.base, op.width) - text.bytes;
    }
    const BlockText* const blockTexts = m_blockTexts.data();
    // The whole block written in place, into room for the most it can take.
    const qsizetype at = out.size();
    out.resize(at + BlockBound(c) + kSlack);
    char* const start = out.data() + at;
    char* put = start;
    // The separator between two longs comes before the next block's part.
    if (k > 0)
        put = Put(put, kSeparator, {}, nullptr, characters, blockTexts);
    put = Put(put, kBlock, Place{k, 0}, &block, characters, blockTexts);
    for (int y = 0; y < 32; ++y) {
        if (y > 0)
            put = Put(put, kSeparator, {}, nullptr, characters, blockTexts);
        put = Put(put, kLong, Place{k, y}, &block, characters, blockTexts);
    }
    out.resize(at + (put - start));
}

void TemplateForm::AppendEnd(QByteArray& out, const Options& options) const
{
    AppendPart(out, kFooter, options);
}
