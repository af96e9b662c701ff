#pragma once
// Reading one character of UTF-8 text strictly, for the places that must
// tell each byte that is not UTF-8 from the rest (a file name's bytes, a
// console font's Unicode table) and so cannot use Qt's decoder, which turns
// such bytes into U+FFFD.

#include <QByteArray>

namespace utf8reader {

enum class Result {
    Ok,  // a character was read
    Bad,  // malformed, overlong, a surrogate or past U+10FFFF
    Cut,  // the bytes end inside the character
};

// Reads the character at bytes[at..end) into out and moves at past it on
// Ok; at and out stay as they were otherwise.
Result Read(const QByteArray& bytes, qsizetype& at, qsizetype end, char32_t& out);

}  // namespace utf8reader
