/*
 * Gives a form an empty start and end unless it overrides them, and builds a whole run in memory
 * by calling start, blocks and end in order.
 */
#include "chardata/DataForm.h"

void DataForm::AppendStart(QByteArray&, const Options&) const
{
}

void DataForm::AppendEnd(QByteArray&, const Options&) const
{
}

QByteArray DataForm::Write(const std::vector<Block>& blocks, Options options) const
{
    options.blockCount = int(blocks.size());
    QByteArray out;
    AppendStart(out, options);
    for (std::size_t k = 0; k < blocks.size(); ++k)
        AppendBlock(out, options, int(k), blocks[k]);
    AppendEnd(out, options);
    return out;
}
