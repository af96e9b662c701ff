#pragma once
// veltrin-data font FONT [--chars LIST] [--align A] [--size PX]
// [--baseline ROW] [-o FILE | --sheet S]: the data text (or a font sheet)
// of characters of a font file or installed family, and a summary line of
// what was imported on the error stream.

#include <QStringList>

class CommandLine;

class FontCommand {
public:
    static QStringList Options();
    static int Run(CommandLine& command, const QStringList& args);
};
