#pragma once
// veltrin-data font FONT [--chars LIST] [--into TEXT] [--face N] [--align A]
// [--offset X,Y] [--fit F] [--size PX] [--width PX] [--baseline ROW]
// [--threshold N] [--hinting H] [--bold PX] [-o FILE | --sheet S]: the data
// text (or a font sheet) of characters of a font file or installed family,
// alone or over an existing data text, and a summary line of what was
// imported on the error stream.

#include <QStringList>

class CommandLine;

class FontCommand {
public:
    static QStringList Options();
    static int Run(CommandLine& command, const QStringList& args);
};
