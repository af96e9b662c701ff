/*
 * Writes a run of blocks as GNU assembler source. AppendStart puts out the opening comment, the
 * two counts and the label, and AppendBlock then adds a comment line and four lines of longs for
 * each block. Nothing has to be closed after the last block, so the base class's empty AppendEnd
 * serves.
 */
#include "chardata/AsmForm.h"

#include "chardata/DataFormText.h"

void AsmForm::AppendStart(QByteArray& out, const Options& options) const
{
    const QByteArray end = options.lineEnd.toLatin1();
    const QByteArray name = options.name.toLatin1();
    const QByteArray upper = DataFormText::Upper(options.name);
    out += DataFormText::RunComment(options.blockCount, end);
    out += "        .equ    " + upper + "_BLOCKS, " + QByteArray::number(options.blockCount) + end;
    // Widened to 64 bits before the multiplication, so that a large block count cannot overflow
    // int.
    out += "        .equ    " + upper + "_LONGS, " + QByteArray::number(32 * qint64(options.blockCount)) + end;
    out += "        .globl  " + name + end;
    out += "        .balign 4" + end;
    out += name + ':' + end;
}

void AsmForm::AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const
{
    const QByteArray end = options.lineEnd.toLatin1();
    DataFormText::AppendBlockLine(out, "        /* ", k, " */", end);
    // Four lines of "        .long   " and eight "0x00000000" apart by ", ".
    static constexpr char kLead[] = "        .long   ";
    constexpr int kLeadLength = 16;
    const qsizetype lineLength = kLeadLength + 8 * 10 + 7 * 2 + end.size();
    const qsizetype at = out.size();
    // With CR LF a line is 16 + 80 + 14 + 2 = 112 bytes, so a block grows out by 448. The loops
    // below must fill exactly that, as nothing is trimmed afterwards.
    out.resize(at + 4 * lineLength);
    char* put = out.data() + at;
    for (int line = 0; line < 4; ++line) {
        for (int i = 0; i < kLeadLength; ++i)
            *put++ = kLead[i];
        for (int i = 0; i < 8; ++i) {
            if (i > 0) {
                *put++ = ',';
                *put++ = ' ';
            }
            DataFormText::PutHex(put, block[std::size_t(8 * line + i)], "0x");
        }
        for (const char c : end)
            *put++ = c;
    }
}
