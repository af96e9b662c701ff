/*
 * Builds a list with one entry per family name by ranking the styles found and keeping the best.
 * On Windows it opens the font files in the font folders with FreeType, face by face; elsewhere it
 * asks fontconfig for the installed faces. Both branches fill the same kind of map from name to
 * rank and entry, which the shared end turns into a sorted list. If the font library cannot start,
 * the list is empty.
 */
#include "font/FontFamilies.h"

#ifdef _WIN32
#include "font/FontLocator.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QDir>
#include <QFile>

#include <windows.h>
#else
#include <fontconfig/fontconfig.h>
#endif

#include <QCollator>

#include <algorithm>
#include <map>

namespace {

// One entry a family: its Regular (or Book, Medium) style where it has
// one, else the first style listed.
int StyleRank(const QString& styleName)
{
    // Lower is better. The match is exact, so "Bold" and an empty style name both rank 2.
    return styleName == QLatin1String("Regular")                                          ? 0
           : (styleName == QLatin1String("Book") || styleName == QLatin1String("Medium")) ? 1
                                                                                          : 2;
}

}  // namespace

std::vector<FontFamilies::Family> FontFamilies::List()
{
    std::vector<Family> families;
#ifdef _WIN32
    std::map<QString, std::pair<int, Family>> chosen;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return families;
    const QStringList patterns = {QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf"),
                                  QStringLiteral("*.otc"), QStringLiteral("*.fon"), QStringLiteral("*.pcf"),
                                  QStringLiteral("*.bdf")};
    for (const QString& folder : FontLocator::FontFolders()) {
        const QStringList files = QDir(folder).entryList(patterns, QDir::Files, QDir::Name);
        for (const QString& fileName : files) {
            const QString path = folder + u'/' + fileName;
            const QByteArray native = QFile::encodeName(QDir::toNativeSeparators(path));
            // One face is assumed until the first opens and tells the real number, so a collection
            // with four faces is walked from index 0 to 3.
            FT_Long faces = 1;
            for (FT_Long index = 0; index < faces; ++index) {
                FT_Face face = nullptr;
                // A file FreeType cannot open is passed over, and the remaining files are still
                // read.
                if (FT_New_Face(library, native.constData(), index, &face) != 0)
                    break;
                faces = face->num_faces;
                if (face->family_name) {
                    const QString name = QString::fromUtf8(face->family_name);
                    const QString styleName = face->style_name ? QString::fromUtf8(face->style_name) : QString();
                    const int rank = StyleRank(styleName);
                    auto it = chosen.find(name);
                    // Strictly lower, so the first of equals stays: Bold (2) gives way to Regular
                    // (0), but a second Regular does not replace the first.
                    if (it == chosen.end() || rank < it->second.first)
                        chosen[name] = {rank, Family{name, path, int(index)}};
                }
                FT_Done_Face(face);
            }
        }
    }
    FT_Done_FreeType(library);
#else
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return families;
    FcPattern* pattern = FcPatternCreate();
    // The null pointer ends the variable argument list; fontconfig would read on past the
    // arguments without it.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    std::map<QString, std::pair<int, Family>> chosen;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        FcChar8* style = nullptr;
        int index = 0;
        // A face without a family name or a file is of no use to the list. A missing style or
        // index is tolerated: the style counts as empty and the index stays 0.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch
            || FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        const QString styleName = FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch
                                      ? QString::fromUtf8(reinterpret_cast<const char*>(style))
                                      : QString();
        const int rank = StyleRank(styleName);
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        // The strings from fontconfig belong to the font set, so they are copied into QStrings
        // here, before the set is destroyed below.
        Family entry{name, QString::fromUtf8(reinterpret_cast<const char*>(file)), index};
        auto it = chosen.find(name);
        if (it == chosen.end() || rank < it->second.first)
            chosen[name] = {rank, entry};
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
#endif
    for (auto& [name, entry] : chosen)
        families.push_back(entry.second);
    // The map is ordered by plain character codes, which puts "Zeta" before "alpha"; the collator
    // sorts as a reader expects, ignoring case.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(families.begin(), families.end(),
              [&](const Family& a, const Family& b) { return collator.compare(a.name, b.name) < 0; });
    return families;
}
