/*
 * Turns a font name into the file that holds the font, the index of the face in it and the family
 * found, or into a reason why there is none. Find has two bodies, chosen at compile time. On
 * Windows it parses the name itself, opens the faces in the font folders with FreeType and keeps
 * the best fit for each wanted family. Elsewhere fontconfig parses and matches the name, and the
 * match is refused when it is merely a substitute. Both compare family names through Folded, and
 * neither keeps anything from one call to the next.
 */
#include "font/FontLocator.h"

namespace {

// Family names compare as fontconfig compares them, ignoring case and
// blanks; on Windows too, so that a family is found by the same name.
QString Folded(const QString& family)
{
    // Both sides of a comparison have to be folded: "DejaVu Sans Mono" and "dejavu sansmono" then
    // both read "dejavusansmono".
    QString folded = family.toCaseFolded();
    folded.remove(u' ');
    return folded;
}

}  // namespace

#ifdef _WIN32
// Windows has no fontconfig: the installed fonts are the files of the
// Windows font folder and of the user's own font folder, each read by
// FreeType for its family and style names.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <windows.h>

#include <memory>

namespace {

// The families a generic name stands for, in the order Windows' own
// fallbacks take them.
QStringList GenericFamilies(const QString& family)
{
    const QString name = family.trimmed().toLower();
    if (name == u"monospace" || name == u"mono")
        return {QStringLiteral("Consolas"), QStringLiteral("Courier New"), QStringLiteral("Lucida Console"),
                QStringLiteral("DejaVu Sans Mono")};
    if (name == u"sans-serif" || name == u"sans" || name == u"system-ui")
        return {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Tahoma"),
                QStringLiteral("DejaVu Sans")};
    if (name == u"serif")
        return {QStringLiteral("Times New Roman"), QStringLiteral("Georgia"), QStringLiteral("DejaVu Serif")};
    if (name == u"cursive")
        return {QStringLiteral("Comic Sans MS")};
    if (name == u"fantasy")
        return {QStringLiteral("Impact")};
    if (name == u"emoji")
        return {QStringLiteral("Segoe UI Emoji")};
    if (name == u"math")
        return {QStringLiteral("Cambria Math")};
    // An empty list tells Find that the name is an ordinary family, to be looked up as it was
    // given.
    return {};
}

struct LibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};

// What a name such as "DejaVu Sans:bold" asks for: the family before the
// first ':', then bold, italic or a style name ("style=Condensed Bold").
struct Request {
    QString family;
    bool bold = false;
    bool italic = false;
    QString style;
};

Request Parse(const QString& name)
{
    Request request;
    const QStringList parts = name.split(u':');
    request.family = parts.value(0).trimmed();
    // Parts that match nothing below are skipped without an error. "Arial:Bold:foo" gives the
    // family "Arial" with bold set.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed().toLower();
        if (part == u"bold" || part == u"weight=bold")
            request.bold = true;
        else if (part == u"italic" || part == u"oblique" || part == u"slant=italic" || part == u"slant=oblique")
            request.italic = true;
        else if (part.startsWith(u"style="))
            request.style = parts.at(i).trimmed().mid(6);
    }
    return request;
}

// How well a face of the right family fits the request; higher is better.
int Fit(const FT_Face face, const Request& request)
{
    const QString style = QString::fromUtf8(face->style_name ? face->style_name : "");
    // A style name overrides the bold and italic flags: it either matches, ignoring case and
    // blanks, or scores 0.
    if (!request.style.isEmpty())
        return Folded(style) == Folded(request.style) ? 4 : 0;
    const bool bold = face->style_flags & FT_STYLE_FLAG_BOLD;
    const bool italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    // Weight counts for more than slant. When neither is asked for, a regular face scores 3, an
    // italic 2, a bold 1 and a bold italic 0. Even 0 is a usable score, so a family without the
    // wanted style is still found.
    return (bold == request.bold ? 2 : 0) + (italic == request.italic ? 1 : 0);
}

}  // namespace

// The folders fonts are installed in: the system's and the user's own.
QStringList FontLocator::FontFolders()
{
    QStringList folders;
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    // The call returns 0 when it fails and the size it needs when the buffer is too small, so only
    // a length below MAX_PATH means the buffer holds the path.
    if (n > 0 && n < MAX_PATH)
        folders << QDir::fromNativeSeparators(QString::fromWCharArray(windows, int(n))) + QStringLiteral("/Fonts");
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (!local.isEmpty())
        folders << QDir::fromNativeSeparators(local) + QStringLiteral("/Microsoft/Windows/Fonts");
    return folders;
}

FontLocator::Found FontLocator::Find(const QString& family)
{
    Found found;
    const Request request = Parse(family);
    if (request.family.isEmpty()) {
        found.reason = QStringLiteral("names no font family");
        return found;
    }
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) {
        found.reason = QStringLiteral("FreeType cannot be set up");
        return found;
    }
    // Owns the library from here on, so that every return below releases it. Faces opened from it
    // are closed inside the loop, before that happens.
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(raw);
    QStringList wanted = GenericFamilies(request.family);
    const bool generic = !wanted.isEmpty();
    if (!generic)
        wanted << request.family;
    QStringList folded;
    for (const QString& f : wanted)
        folded << Folded(f);

    // The best face of each wanted family, found in one pass over the files.
    struct Best {
        QString path;
        int index = 0;
        QString family;
        int fit = -1;
    };
    // Runs parallel to wanted and folded: the position of a family name in folded is also its slot
    // here. A fit of -1 marks a family not met yet.
    QList<Best> best(wanted.size());
    const QStringList folders = FontFolders();
    for (const QString& folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf"),
                                        QStringLiteral("*.otc"), QStringLiteral("*.fon"), QStringLiteral("*.fnt"),
                                        QStringLiteral("*.pfb")},
                                       QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            // FreeType opens files by their name in the ANSI code page.
            const QByteArray native = QFile::encodeName(QDir::toNativeSeparators(file.absoluteFilePath()));
            // One face is assumed until the first has been opened and tells the real number, so a
            // collection of four is walked from 0 to 3. A file FreeType cannot open is left at
            // once.
            FT_Long faces = 1;
            for (FT_Long i = 0; i < faces; ++i) {
                FT_Face face = nullptr;
                if (FT_New_Face(library.get(), native.constData(), i, &face) != 0)
                    break;
                faces = face->num_faces;
                const QString name = QString::fromUtf8(face->family_name ? face->family_name : "");
                const qsizetype which = folded.indexOf(Folded(name));
                if (which >= 0) {
                    const int fit = Fit(face, request);
                    // A later face has to be strictly better to replace an earlier one. Equal fits
                    // therefore go to the folder listed first, then to the file first by name,
                    // then to the lower face index.
                    if (fit > best[which].fit)
                        best[which] = {QDir::toNativeSeparators(file.absoluteFilePath()), int(i), name, fit};
                }
                FT_Done_Face(face);
            }
        }
    }
    // The order of the wanted families outranks the fit: for "monospace:bold", a Consolas face of
    // fit 0 is taken before a Courier New face of fit 3.
    for (const Best& b : best) {
        if (b.fit >= 0) {
            found.path = b.path;
            found.index = b.index;
            found.family = b.family;
            return found;
        }
    }
    QStringList shown;
    for (const QString& folder : folders)
        shown << QDir::toNativeSeparators(folder);
    found.reason =
        generic ? QStringLiteral("none of %1 is installed (in %2)")
                      .arg(wanted.join(QStringLiteral(", ")), shown.join(QStringLiteral(", ")))
                : QStringLiteral("no installed font of this family (in %1)").arg(shown.join(QStringLiteral(", ")));
    return found;
}

#else

#include <fontconfig/fontconfig.h>

#include <QStringList>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

// Families that name a kind of font, not a font; fontconfig's own
// configuration decides which font they are.
bool IsGeneric(const QString& family)
{
    // Find accepts whatever font is matched for these names, since no installed family need carry
    // the name itself.
    static const QStringList generic = {
        QStringLiteral("monospace"), QStringLiteral("mono"),    QStringLiteral("sans-serif"),
        QStringLiteral("sans"),      QStringLiteral("serif"),   QStringLiteral("system-ui"),
        QStringLiteral("cursive"),   QStringLiteral("fantasy"), QStringLiteral("emoji"),
        QStringLiteral("math"),
    };
    return generic.contains(family.trimmed(), Qt::CaseInsensitive);
}

QStringList Families(FcPattern* pattern)
{
    QStringList families;
    FcChar8* value = nullptr;
    // A pattern can hold several family names, for instance in different languages; the index runs
    // until fontconfig has no further value. The strings belong to the pattern, so they are
    // copied.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        families << QString::fromUtf8(reinterpret_cast<const char*>(value));
    return families;
}

}  // namespace

FontLocator::Found FontLocator::Find(const QString& family)
{
    Found found;
    // The configuration is loaded for this call alone and destroyed on return, after the patterns
    // declared below it.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        found.reason = QStringLiteral("fontconfig cannot be set up");
        return found;
    }
    const QByteArray name = family.toUtf8();
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.constData())));
    if (!pattern) {
        found.reason = QStringLiteral("not a font name");
        return found;
    }
    // The family asked for, before fontconfig adds its substitutes.
    const QStringList asked = Families(pattern.get());
    // A name such as ":bold" parses, but holds no family to compare the match with.
    if (asked.isEmpty()) {
        found.reason = QStringLiteral("names no font family");
        return found;
    }
    // Both substitutions have to come before the match: the first applies the configuration's
    // rules, such as which font "monospace" is, and the second fills in defaults for what is still
    // unset.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        found.reason = QStringLiteral("no installed font of this family (fontconfig finds no fonts at all)");
        return found;
    }
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(file));
    const QStringList families = Families(match.get());
    found.family = families.value(0);
    // fontconfig returns the nearest font it has, even for a family that is not installed, so a
    // match alone proves nothing. It counts when the name asked for is generic or equals one of
    // the matched font's family names, of which the first need not be the one the user typed.
    bool same = IsGeneric(asked.first());
    for (const QString& f : families)
        same = same || Folded(f) == Folded(asked.first());
    if (!same) {
        found.reason =
            QStringLiteral("no installed font of this family; fontconfig would use %1 (%2)").arg(found.family, path);
        return found;
    }
    int index = 0;
    // A match without a face index is taken to mean the first face of the file.
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch)
        index = 0;
    found.path = path;
    found.index = index;
    return found;
}

#endif  // _WIN32
