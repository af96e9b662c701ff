#pragma once
// The "c" form: a C or C++ source of one array of uint32_t (<stdint.h>),
// its count of blocks and of longs as macros, one group of four lines of
// eight longs per block, each group under a comment naming its block's two
// characters:
//
//   #include <stdint.h>
//
//   #define NAME_BLOCKS 1
//   #define NAME_LONGS 32
//
//   extern const uint32_t name[NAME_LONGS];
//   const uint32_t name[NAME_LONGS] = {
//       /* block 0: characters 0 and 1 */
//       0x00000000, 0x00000000, ...
//   };
//
// The declaration before the definition gives the array external linkage
// in C++ as well as in C.

#include "chardata/DataForm.h"

class CArrayForm : public DataForm {
public:
    bool TakesName() const override { return true; }
    void AppendStart(QByteArray& out, const Options& options) const override;
    void AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const override;
    void AppendEnd(QByteArray& out, const Options& options) const override;
};
