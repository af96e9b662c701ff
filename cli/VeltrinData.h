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
//
// Exit status 0 on success, 1 for bad input (a file that is missing, not a
// picture, damaged, of the wrong size, malformed, or an output that cannot
// be written), 2 for a bad command line. Every failure writes one line to
// the error stream and leaves no output file behind.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class QImage;
class QIODevice;

class VeltrinData {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kBadInput = 1;
    static constexpr int kBadUsage = 2;

    // The three streams stand for standard input, output and error.
    VeltrinData(QIODevice* in, QIODevice* out, QIODevice* err);

    // Runs with the program's arguments (the first is the program itself).
    int Run(const QStringList& arguments);

    static QString ProgramName() { return QStringLiteral("veltrin-data"); }
    static QString Version();

private:
    int RunPair(const QStringList& pictures);
    int RunSheet(const QStringList& args);
    int RunUnpack(const QStringList& args);
    int RunFont(const QStringList& args);
    int RunPreview(const QStringList& args);

    int WriteText(const QByteArray& text);
    int WritePicture(const QString& path, const QImage& picture);
    // The option's value as a whole number from low to high; false when it is not.
    bool IntOption(const QString& name, int low, int high, int& value);
    bool CheckOnlyOptions(const QString& mode, const QStringList& allowed, int& status);

    int Usage(const QString& message);
    int BadInput(const QString& name, const QString& message);
    void Print(QIODevice* device, const QString& text);

    QString LineEnd() const;

    QIODevice* m_in;
    QIODevice* m_out;
    QIODevice* m_err;
    QCommandLineParser m_parser;
};
