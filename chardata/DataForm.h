#pragma once
// One output form of character data: how a run of blocks is written, as
// text a toolchain takes or as raw bytes. A form writes its start, each
// block in turn and its end, so that a large font is written in pieces and
// never held whole. The forms there are, and their names, are DataForms'
// table.

#include "chardata/Block.h"

#include <QByteArray>
#include <QString>

#include <vector>

class DataForm {
public:
    // What the writing of one run of blocks needs besides the blocks.
    struct Options {
        // The end of every line of a text form.
        QString lineEnd = QStringLiteral("\r\n");
        // The identifier a form that names its data uses (DataName).
        QString name;
        // The blocks written in all.
        int blockCount = 0;
    };

    virtual ~DataForm() = default;

    // False for a binary form, whose bytes no line end or name shapes.
    virtual bool IsText() const { return true; }
    // True when the form names its data (Options::name).
    virtual bool TakesName() const { return false; }

    // What comes before the first block.
    virtual void AppendStart(QByteArray& out, const Options& options) const;
    // Block number k (from 0) of the run.
    virtual void AppendBlock(QByteArray& out, const Options& options, int k, const Block& block) const = 0;
    // What comes after the last block.
    virtual void AppendEnd(QByteArray& out, const Options& options) const;

    // The whole run at once: start, every block, end (blockCount is taken
    // from blocks).
    QByteArray Write(const std::vector<Block>& blocks, Options options) const;
};
