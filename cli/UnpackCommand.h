#pragma once
// veltrin-data unpack TEXT (--left L --right R | --sheet S [--columns N]):
// data text back into pictures, one block into two glyph pictures or any
// number into a font sheet of 16 x 32 cells.

#include <QStringList>

class CommandLine;

class UnpackCommand {
public:
    static QStringList Options();
    static int Run(CommandLine& command, const QStringList& args);
};
