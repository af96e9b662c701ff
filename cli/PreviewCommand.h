#pragma once
// veltrin-data preview TEXT --text STRING -o PICTURE [--scale N]
// [--first-block K]: a picture of STRING set in the glyphs of a data text
// whose first block is block K.

#include <QStringList>

class CommandLine;

class PreviewCommand {
public:
    static QStringList Options();
    static int Run(CommandLine& command, const QStringList& args);
};
