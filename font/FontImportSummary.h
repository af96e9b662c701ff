#pragma once
// The words that sum up a font import: what was read (the font, the size
// chosen and why, a conversion of its character set) and what became of
// every character (from the font, blank, unreadable, clipped, by code).
// veltrin-data font prints them after the program's name and the font's
// path; the Import Font dialog shows them as they stand.

#include "font/FontImport.h"

#include <QString>
#include <vector>

class FontImportSummary {
public:
    // The summary of result, rendered from import; no line end.
    static QString Text(const FontImport& import, const FontImport::Result& result);
    // Up to a dozen character codes, "..." after them when there are more.
    static QString NameChars(const std::vector<int>& chars);
};
