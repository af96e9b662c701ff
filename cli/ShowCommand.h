#pragma once
// veltrin-data show TEXT: a readable map of a font for a terminal and for
// version control (git's textconv): each character's number and name and
// its glyph drawn with '#' and '.' (FontMap). TEXT is any form veltrin
// reads.

#include <QStringList>

class CommandLine;

class ShowCommand {
public:
    static QStringList Options();
    static int Run(CommandLine& command, const QStringList& args);
};
