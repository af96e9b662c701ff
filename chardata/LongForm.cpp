/*
 * Appends a block through AppendCharacterData, with the options' line end.
 */
#include "chardata/LongForm.h"

#include "chardata/BuildCharacterData.h"

void LongForm::AppendBlock(QByteArray& out, const Options& options, int, const Block& block) const
{
    AppendCharacterData(out, block, options.lineEnd);
}
