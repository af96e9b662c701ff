/*
 * Decides whether a string can serve as an identifier in C and C++, and makes such an identifier
 * from a file name. IsValid only judges a name as it stands, while FromFileName repairs one in
 * steps: it drops the extension, replaces what is not allowed, then mends a leading digit or a
 * keyword. Both rely on the same keyword list and character test, so a name repaired by
 * FromFileName also passes IsValid.
 */
#include "chardata/DataName.h"

#include <QFileInfo>

namespace {

// Compares the whole name and minds case, so "int" is a keyword but "Int" and "int_" are not. The
// list joins both languages, "restrict" from C and "co_await" from C++, and the search does not
// depend on its order.
bool IsKeyword(const QString& name)
{
    // The keywords of C and C++ an identifier cannot be; alternative
    // operator spellings ("and", "or") included, since C++ reserves them.
    static const char* const kKeywords[] = {"alignas",
                                            "alignof",
                                            "and",
                                            "and_eq",
                                            "asm",
                                            "auto",
                                            "bitand",
                                            "bitor",
                                            "bool",
                                            "break",
                                            "case",
                                            "catch",
                                            "char",
                                            "char8_t",
                                            "char16_t",
                                            "char32_t",
                                            "class",
                                            "compl",
                                            "concept",
                                            "const",
                                            "consteval",
                                            "constexpr",
                                            "constinit",
                                            "const_cast",
                                            "continue",
                                            "co_await",
                                            "co_return",
                                            "co_yield",
                                            "decltype",
                                            "default",
                                            "delete",
                                            "do",
                                            "double",
                                            "dynamic_cast",
                                            "else",
                                            "enum",
                                            "explicit",
                                            "export",
                                            "extern",
                                            "false",
                                            "float",
                                            "for",
                                            "friend",
                                            "goto",
                                            "if",
                                            "inline",
                                            "int",
                                            "long",
                                            "mutable",
                                            "namespace",
                                            "new",
                                            "noexcept",
                                            "not",
                                            "not_eq",
                                            "nullptr",
                                            "operator",
                                            "or",
                                            "or_eq",
                                            "private",
                                            "protected",
                                            "public",
                                            "register",
                                            "reinterpret_cast",
                                            "requires",
                                            "restrict",
                                            "return",
                                            "short",
                                            "signed",
                                            "sizeof",
                                            "static",
                                            "static_assert",
                                            "static_cast",
                                            "struct",
                                            "switch",
                                            "template",
                                            "this",
                                            "thread_local",
                                            "throw",
                                            "true",
                                            "try",
                                            "typedef",
                                            "typeid",
                                            "typename",
                                            "union",
                                            "unsigned",
                                            "using",
                                            "virtual",
                                            "void",
                                            "volatile",
                                            "wchar_t",
                                            "while",
                                            "xor",
                                            "xor_eq"};
    for (const char* keyword : kKeywords) {
        if (name == QLatin1String(keyword))
            return true;
    }
    return false;
}

// Tests ASCII ranges rather than asking Qt for letters, which would let accented and non-Latin
// ones through; the C and assembler forms write the name in Latin-1, where many of those have no
// place. With first set, a digit is refused.
bool IsNameCharacter(QChar c, bool first)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (!first && c >= u'0' && c <= u'9');
}

}  // namespace

bool DataName::IsValid(const QString& name)
{
    // The empty name needs its own test, because the loop below would run zero times and accept
    // it.
    if (name.isEmpty() || IsKeyword(name))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // "font2" passes, "2font" fails at its first character and "my-font" at the hyphen.
        if (!IsNameCharacter(name[i], i == 0))
            return false;
    }
    return true;
}

QString DataName::FromFileName(const QString& path)
{
    // Only the path's text is used here, so the file need not exist. A path ending in a slash has
    // an empty file name and ends at the fallback below.
    const QFileInfo info(path);
    QString base = info.fileName();
    const qsizetype dot = base.lastIndexOf(u'.');
    // Only the last extension goes: "font.tar.gz" leaves "font.tar". A dot in first place is kept,
    // since cutting there would leave nothing; ".font" goes on whole and becomes "_font".
    if (dot > 0)
        base.truncate(dot);
    QString name;
    // Each refused character turns into one underscore, so "my font-8" becomes "my_font_8".
    // Different files can end up with the same name, as "a-b" and "a b" do. Digits are let through
    // even in first place, to be dealt with below.
    for (const QChar c : base)
        name += IsNameCharacter(c, false) ? c : u'_';
    // The path itself is compared because "-" has already become "_" in name, which would pass as
    // an identifier. The empty case has to leave here, before name[0] is read.
    if (name.isEmpty() || path == QLatin1String("-"))
        return Fallback();
    // "8x16.bin" has become "8x16" by now and ends as "data_8x16".
    if (name[0] >= u'0' && name[0] <= u'9')
        name.prepend(QLatin1String("data_"));
    // "int.txt" gives "int_". No keyword starts with "data_" or ends in an underscore, so this
    // never follows the prefix above and its result needs no second check.
    if (IsKeyword(name))
        name += u'_';
    return name;
}
