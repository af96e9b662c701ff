#pragma once
// The "asm" form: GNU assembler source, the counts as symbols, a global
// label aligned to 4 bytes, and per block a comment naming its two
// characters over four ".long" lines of eight longs:
//
//           .equ    NAME_BLOCKS, 1
//           .equ    NAME_LONGS, 32
//           .globl  name
//           .balign 4
//   name:
//           /* block 0: characters 0 and 1 */
//           .long   0x00000000, 0x00000000, ...
//
// Comments are "/* */", which the GNU assembler takes on every target.

#include "chardata/DataForm.h"

class AsmForm : public DataForm {
public:
    bool TakesName() const override { return true; }
    void AppendStart(QByteArray& out, const Options& options) const override;
    void AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const override;
};
