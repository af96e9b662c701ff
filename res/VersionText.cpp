/*
 * Composes the --version text from macros fixed when the program is built, so nothing is looked up
 * while it runs.
 */
#include "res/VersionText.h"

QString VeltrinVersion()
{
    return QStringLiteral(VELTRIN_VERSION);
}

QString VersionText(const QString& program)
{
    // The copyright year is the release's, as the licence file has it.
    const QString year = QStringLiteral(VELTRIN_RELEASE_DATE).left(4);
    // One arg() call fills the three places together, so a "%2" inside the program's name would
    // stay as it is.
    return QStringLiteral("%1 %2\n"
                          "Copyright (C) %3 Veltrin authors\n"
                          "License MIT: <https://opensource.org/license/mit>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(program, VeltrinVersion(), year);
}
