/*
 * Writes a run of blocks as one C array definition. AppendStart opens the initializer, AppendBlock
 * adds a comment line and four lines of values for each block, and AppendEnd closes it, so the
 * source compiles only when they are called in that order.
 */
#include "chardata/CArrayForm.h"

#include "chardata/DataFormText.h"

void CArrayForm::AppendStart(QByteArray& out, const Options& options) const
{
    const QByteArray end = options.lineEnd.toLatin1();
    const QByteArray name = options.name.toLatin1();
    const QByteArray upper = DataFormText::Upper(options.name);
    out += DataFormText::RunComment(options.blockCount, end);
    out += "#include <stdint.h>" + end + end;
    out += "#define " + upper + "_BLOCKS " + QByteArray::number(options.blockCount) + end;
    out += "#define " + upper + "_LONGS " + QByteArray::number(32 * qint64(options.blockCount)) + end + end;
    out += "extern const uint32_t " + name + '[' + upper + "_LONGS];" + end;
    // The array's size comes from blockCount, not from the blocks that follow: with fewer blocks
    // the compiler fills the rest with zeros, with more it rejects the source.
    out += "const uint32_t " + name + '[' + upper + "_LONGS] = {" + end;
}

void CArrayForm::AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const
{
    const QByteArray end = options.lineEnd.toLatin1();
    DataFormText::AppendBlockLine(out, "    /* ", k, " */", end);
    // Four lines of "    " and eight "0x00000000," apart by spaces.
    const qsizetype lineLength = 4 + 8 * 11 + 7 + end.size();
    const qsizetype at = out.size();
    // With CR LF this is 4 lines of 4 + 88 + 7 + 2 = 101 bytes.
    out.resize(at + 4 * lineLength);
    char* put = out.data() + at;
    for (int line = 0; line < 4; ++line) {
        for (int i = 0; i < 4; ++i)
            *put++ = ' ';
        for (int i = 0; i < 8; ++i) {
            if (i > 0)
                *put++ = ' ';
            // The run's last value gets its comma too. C and C++ both accept that, so no block has
            // to know whether it is the last.
            DataFormText::PutHex(put, block[std::size_t(8 * line + i)], "0x");
            *put++ = ',';
        }
        for (const char c : end)
            *put++ = c;
    }
}

void CArrayForm::AppendEnd(QByteArray& out, const Options& options) const
{
    out += "};" + options.lineEnd.toLatin1();
}
