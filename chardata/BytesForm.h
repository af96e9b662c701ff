#pragma once
// The "bytes" form: the blocks as raw longs, each in 4 bytes, least
// significant first; 128 bytes a block, nothing before or after (a ROM
// image, or a file for a loader).

#include "chardata/DataForm.h"

class BytesForm : public DataForm {
public:
    bool IsText() const override { return false; }
    void AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const override;
};
