#pragma once
// veltrin-data sheet SHEET [--cell WxH]: the data text of a font sheet,
// its cells in reading order, characters 2k and 2k + 1 forming block k.

#include <QStringList>

class CommandLine;

class SheetCommand {
public:
    static QStringList Options();
    static int Run(CommandLine& command, const QStringList& args);
};
