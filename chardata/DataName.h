#pragma once
// The identifier that the C and assembler forms give their data: the one
// the user names, or one made from the output file's name.

#include <QString>

class DataName {
public:
    // The name used when there is no file to take one from.
    static QString Fallback() { return QStringLiteral("character_data"); }

    // True for a C identifier (a letter or '_', then letters, digits and
    // '_', ASCII only) that is no C or C++ keyword.
    static bool IsValid(const QString& name);
    // A valid identifier from a file's name: its name without folder and
    // last extension ("out/my-font.h" -> "my_font"), every other character
    // as '_', a leading digit after "data_", a keyword with '_' after it; the
    // fallback for an empty name.
    static QString FromFileName(const QString& path);
};
