#pragma once
// veltrin-data diff A B: which characters of two fonts (any forms veltrin
// reads) differ, each drawn before, after and with its changes (FontMap),
// and a count; --picture FILE draws the changed characters as a picture.
// Exit status as diff's: 0 the same, 1 different, 2 trouble.

#include <QStringList>

class CommandLine;

class DiffCommand {
public:
    static constexpr int kSame = 0;
    static constexpr int kDifferent = 1;
    static constexpr int kTrouble = 2;

    static QStringList Options();
    static int Run(CommandLine& command, const QStringList& args);
};
