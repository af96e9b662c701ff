#pragma once
// The "long" form: the "        LONG %" statements, 32 binary digits in
// groups of 8, one long a line; the text the main window writes, and the
// default everywhere.

#include "chardata/DataForm.h"

class LongForm : public DataForm {
public:
    void AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const override;
};
