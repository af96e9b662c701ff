#pragma once
// The veltrin-data command: data text from a glyph pair or a whole font
// sheet, and the reverse, for build scripts. It runs on the same glyph
// model, bitmap copy, bit rule and data text generator as the main window.
//
//   veltrin-data [pair] [LEFT RIGHT]        one block; no pictures: the built-in pair
//   veltrin-data sheet SHEET [--cell WxH]   a whole font sheet
//   veltrin-data unpack TEXT (--left L --right R | --sheet S [--columns N])
//   veltrin-data font FONT [--chars LIST] [--align A] [--size PX] [--baseline ROW]
//                          [-o FILE | --sheet S]     glyphs from a font
//   veltrin-data preview TEXT --text STRING -o PICTURE [--scale N]
//   veltrin-data show TEXT                  a font drawn as text, for git
//   veltrin-data diff A B [--picture P]     the characters two fonts differ in
//
// pair, sheet and font write --format FORM (DataForms, or a template).
// Exit status 0 on success, 1 for bad input (a file that is missing, not a
// picture, damaged, of the wrong size, malformed, or an output that cannot
// be written), 2 for a bad command line; diff's as diff's: 0 the same, 1
// different, 2 trouble. Every failure writes one line to the error stream
// and leaves no output file behind.
//
// This class reads the command line and hands it to the mode's command
// (PairCommand, SheetCommand, UnpackCommand, FontCommand, PreviewCommand,
// ShowCommand, DiffCommand).

#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>

class QIODevice;

class VeltrinData {
public:
    static constexpr int kSuccess = CommandLine::kSuccess;
    static constexpr int kBadInput = CommandLine::kBadInput;
    static constexpr int kBadUsage = CommandLine::kBadUsage;

    // The three streams stand for standard input, output and error.
    VeltrinData(QIODevice* in, QIODevice* out, QIODevice* err);

    // Runs with the program's arguments (the first is the program itself).
    int Run(const QStringList& arguments);

    static QString ProgramName() { return CommandLine::ProgramName(); }
    static QString Version();

private:
    CommandLine m_command;
};
