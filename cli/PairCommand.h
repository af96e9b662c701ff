#pragma once
// veltrin-data [pair] [LEFT RIGHT]: the data text of two glyph pictures,
// LEFT in the even bits and RIGHT in the odd bits, or of the built-in pair.

#include <QStringList>

class CommandLine;

class PairCommand {
public:
    static QStringList Options();
    static int Run(CommandLine& command, const QStringList& pictures);
};
