#pragma once
// The "long-hex" form: the same statements as the long form with each value
// as "$" and eight hex digits ("        LONG $0000A5F0").

#include "chardata/DataForm.h"

class LongHexForm : public DataForm {
public:
    void AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const override;
};
