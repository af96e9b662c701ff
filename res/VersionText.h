#pragma once
// What --version prints, as GNU programs print it: the program and its
// version, the copyright line and the licence, with no warranty.

#include <QString>

// The version of both programs, from the project's version.
QString VeltrinVersion();

// The lines --version prints for the program named, each ended by LF.
QString VersionText(const QString& program);
