/*
 * Appends a block as LONG statements in hex, filling in place a stretch of the output sized
 * beforehand.
 */
#include "chardata/LongHexForm.h"

#include "chardata/DataFormText.h"

void LongHexForm::AppendBlock(QByteArray& out, const Options& options, int, const Block& block) const
{
    static constexpr char kLead[] = "        LONG ";
    constexpr int kLeadLength = 13;
    const QByteArray end = options.lineEnd.toLatin1();
    // The 9 is the "$" and eight digits; with a one-byte line end a line takes 13 + 9 + 1 = 23
    // bytes.
    const qsizetype lineLength = kLeadLength + 9 + end.size();
    const qsizetype at = out.size();
    out.resize(at + 32 * lineLength);
    char* put = out.data() + at;
    for (const std::uint32_t value : block) {
        for (int i = 0; i < kLeadLength; ++i)
            *put++ = kLead[i];
        DataFormText::PutHex(put, value, "$");
        for (const char c : end)
            *put++ = c;
    }
}
