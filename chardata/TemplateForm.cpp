#include "chardata/TemplateForm.h"

#include "chardata/Latin1Names.h"

#include <QStringList>

#include <algorithm>
#include <bit>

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

// number in base (2, 10 or 16), at least width digits with zeros before,
// at put, which moves on: a template writes one or more for each of a
// font's thousands of longs.
// Each writer works on a copy of the position and stores it back once: a
// char written through the reference itself could be the reference, so
// the compiler would store and load it around every character.
void PutNumber(char*& at, std::uint32_t number, int base, bool upper, int width)
{
    char* put = at;
    static constexpr char kLower[] = "0123456789abcdef", kUpper[] = "0123456789ABCDEF";
    if (base != 10) {
        // Binary and hex: every digit made by a fixed shift (a loop the
        // compiler unrolls), then as many as the number or the width takes.
        const int bits = base == 2 ? 1 : 4;
        const int all = 32 / bits;
        const char* digits = upper ? kUpper : kLower;
        const int significant = number == 0 ? 1 : (32 - std::countl_zero(number) + bits - 1) / bits;
        const int length = std::max(significant, width);
        for (int i = all; i < length; ++i)
            *put++ = '0';
        // Every digit straight into place when all are written (as with a
        // width of 32 or 8), else into a buffer for the last few.
        char buffer[32];
        char* to = length >= all ? put : buffer;
        if (base == 2) {
            for (int i = 0; i < 32; ++i)
                to[i] = char('0' + ((number >> (31 - i)) & 1u));
        } else {
            for (int i = 0; i < 8; ++i)
                to[i] = digits[(number >> (28 - 4 * i)) & 0xFu];
        }
        if (length >= all) {
            put += all;
        } else {
            for (int i = all - length; i < all; ++i)
                *put++ = buffer[i];
        }
        at = put;
        return;
    }
    char buffer[10];
    int n = 0;
    do {
        buffer[n++] = char('0' + number % 10u);
        number /= 10u;
    } while (number != 0);
    for (int i = n; i < width; ++i)
        *put++ = '0';
    while (n > 0)
        *put++ = buffer[--n];
    at = put;
}

void PutBytes(char*& at, const QByteArray& bytes)
{
    // Most pieces are a few bytes: a loop beats a call of memcpy.
    char* put = at;
    const char* from = bytes.constData();
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        *put++ = from[i];
    at = put;
}

// The most bytes a character's UTF-8 name takes (the longest Latin-1 name
// has 43 letters).
constexpr qsizetype kMaxName = 64;

}  // namespace

// What the parts write besides the blocks' values, in bytes, made once for
// a block (or for the header or the footer).
struct TemplateForm::Context {
    QByteArray end, name;
    QByteArray leftChar, rightChar, leftName, rightName;
};

qsizetype TemplateForm::Bound(Part part, const Context& context) const
{
    qsizetype bound = 0;
    for (const Piece& piece : m_parts[part]) {
        switch (piece.field) {
        case Field::Text: bound += piece.text.size(); break;
        case Field::LineEnd: bound += context.end.size(); break;
        case Field::Font: bound += context.name.size(); break;
        case Field::LeftChar:
        case Field::RightChar:
        case Field::LeftName:
        case Field::RightName: bound += kMaxName; break;
        default: bound += 32 + piece.width; break;
        }
    }
    return bound;
}

void TemplateForm::Put(char*& at, Part part, const Options& options, const Context& context, const Place& place,
                       const Block* block) const
{
    char* put = at;
    for (const Piece& piece : m_parts[part]) {
        std::uint32_t number = 0;
        switch (piece.field) {
        case Field::Text: PutBytes(put, piece.text); continue;
        case Field::LineEnd: PutBytes(put, context.end); continue;
        case Field::Font: PutBytes(put, context.name); continue;
        case Field::LeftChar: PutBytes(put, context.leftChar); continue;
        case Field::RightChar: PutBytes(put, context.rightChar); continue;
        case Field::LeftName: PutBytes(put, context.leftName); continue;
        case Field::RightName: PutBytes(put, context.rightName); continue;
        case Field::Blocks: number = std::uint32_t(options.blockCount); break;
        case Field::Longs: number = std::uint32_t(32 * options.blockCount); break;
        case Field::Block: number = std::uint32_t(place.block); break;
        case Field::Left: number = std::uint32_t(2 * place.block); break;
        case Field::Right: number = std::uint32_t(2 * place.block + 1); break;
        case Field::Row: number = std::uint32_t(place.row); break;
        case Field::Long: number = std::uint32_t(32 * place.block + place.row); break;
        case Field::Value: number = block ? (*block)[std::size_t(place.row)] : 0; break;
        }
        PutNumber(put, number,
                  piece.base == Base::Bin   ? 2
                  : piece.base == Base::Dec ? 10
                                            : 16,
                  piece.base == Base::UpperHex, piece.width);
    }
    at = put;
}

void TemplateForm::AppendPart(QByteArray& out, Part part, const Options& options) const
{
    Context context;
    context.end = options.lineEnd.toLatin1();
    context.name = options.name.toUtf8();
    const qsizetype at = out.size();
    out.resize(at + Bound(part, context));
    char* const start = out.data() + at;
    char* put = start;
    Put(put, part, options, context, {}, nullptr);
    out.resize(at + (put - start));
}

void TemplateForm::AppendStart(QByteArray& out, const Options& options) const
{
    AppendPart(out, kHeader, options);
}

void TemplateForm::AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const
{
    Context context;
    context.end = options.lineEnd.toLatin1();
    context.name = options.name.toUtf8();
    context.leftChar = Latin1Names::Glyph(2 * k).toUtf8().left(kMaxName);
    context.rightChar = Latin1Names::Glyph(2 * k + 1).toUtf8().left(kMaxName);
    context.leftName = Latin1Names::Name(2 * k).toUtf8().left(kMaxName);
    context.rightName = Latin1Names::Name(2 * k + 1).toUtf8().left(kMaxName);
    // The whole block written in place, into room for the most it can take.
    const qsizetype separator = Bound(kSeparator, context);
    const qsizetype at = out.size();
    out.resize(at + separator + Bound(kBlock, context) + 32 * (Bound(kLong, context) + separator));
    char* const start = out.data() + at;
    char* put = start;
    // The separator between two longs comes before the next block's part.
    if (k > 0)
        Put(put, kSeparator, options, context, {}, nullptr);
    Put(put, kBlock, options, context, Place{k, 0}, &block);
    for (int y = 0; y < 32; ++y) {
        if (y > 0)
            Put(put, kSeparator, options, context, {}, nullptr);
        Put(put, kLong, options, context, Place{k, y}, &block);
    }
    out.resize(at + (put - start));
}

void TemplateForm::AppendEnd(QByteArray& out, const Options& options) const
{
    AppendPart(out, kFooter, options);
}
