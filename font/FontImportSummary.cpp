/*
 * Builds the one-line report of a font import from the import object and the result rendered with
 * it. Text first grows a description of the font, then appends a sentence of counts, calling
 * NameChars for the codes of the unreadable and the clipped characters. Nothing is kept between
 * calls. The import must still hold the font the result was rendered from, because its kind
 * decides which fields of the result are read.
 */
#include "font/FontImportSummary.h"

#include <QCoreApplication>

#include <QStringList>

QString FontImportSummary::NameChars(const std::vector<int>& chars)
{
    // Enough for the user to know which to touch up, short enough for one
    // line.
    constexpr std::size_t kNamed = 12;
    QStringList named;
    for (std::size_t i = 0; i < chars.size() && i < kNamed; ++i)
        named << QString::number(chars[i]);
    // Twelve codes are listed in full, while 13 give twelve numbers and the dots. An empty list
    // gives an empty string.
    if (chars.size() > kNamed)
        named << QStringLiteral("...");
    return named.join(QStringLiteral(", "));
}

QString FontImportSummary::Text(const FontImport& import, const FontImport::Result& result)
{
    QString what = import.Description();
    // Size, width and baseline are meant for outline fonts; for other kinds their initial values,
    // 0 and -1, would be printed.
    if (import.FontKind() == FontImport::Kind::Outline) {
        what += QCoreApplication::translate("FontImportSummary", " at %1 px").arg(result.size);
        if (result.width != result.size)
            what += QCoreApplication::translate("FontImportSummary", " (%1 px across)").arg(result.width);
        what += QCoreApplication::translate("FontImportSummary", ", baseline row %1").arg(result.baseline);
        if (!result.sizeReason.isEmpty())
            what += QCoreApplication::translate("FontImportSummary", " (size: %1)").arg(result.sizeReason);
    }
    if (!import.ConvertedFrom().isEmpty())
        what += QCoreApplication::translate("FontImportSummary", ", converted from %1 to Unicode")
                    .arg(import.ConvertedFrom());
    if (!import.UsesUnicode())
        what += QCoreApplication::translate("FontImportSummary",
                                            ", read by its own character codes (it has no Unicode map)");
    // Counts whole blocks, two glyphs each: a range of one character still reports 2, its
    // neighbour being outside the range.
    const int characters = int(result.glyphs.size());
    // Carries its own comma and brackets, so that %7 vanishes without a trace when every glyph
    // could be read.
    const QString unreadable =
        result.unreadable == 0 ? QString()
                               : QCoreApplication::translate("FontImportSummary", ", %1 that could not be read (%2)")
                                     .arg(result.unreadable)
                                     .arg(NameChars(result.unreadableChars));
    // The font's description is joined on, not put through arg(), so that a
    // name holding "%1" stays as it is.
    return what
           + QCoreApplication::translate("FontImportSummary",
                                         ": %1 characters in %2 %3: %4 from the font, %5 blank "
                                         "(%6 not in the font%7, %8 outside --chars), %9 clipped to 16x32%10")
                 .arg(characters)
                 .arg(result.blocks.size())
                 .arg(result.blocks.size() == 1 ? QCoreApplication::translate("FontImportSummary", "block")
                                                : QCoreApplication::translate("FontImportSummary", "blocks"))
                 .arg(result.fromFont)
                 .arg(result.missing + result.outside + result.unreadable)
                 .arg(result.missing)
                 .arg(unreadable)
                 .arg(result.outside)
                 .arg(result.clipped)
                 .arg(result.clippedChars.empty() ? QString()
                                                  : QStringLiteral(" (%1)").arg(NameChars(result.clippedChars)));
}
