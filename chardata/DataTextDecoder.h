#pragma once
// Turns the bytes of a data text file into text: UTF-8 (with or without a
// byte order mark), or UTF-16 in either byte order when a byte order mark
// says so, as editors on Windows save it. Bytes that are none of these are
// refused with the first bad byte, its offset in the file and its line and
// column (as the parser counts them), not passed on as U+FFFD for the
// parser to find as a strange character.

#include <QByteArray>
#include <QString>

class DataTextDecoder {
public:
    // The text of bytes. False, with reason ("invalid UTF-8 at line 2,
    // column 7: byte 0xE9 at offset 40"), when they are not valid text.
    static bool Decode(const QByteArray& bytes, QString& text, QString& reason);

private:
    // The length of the valid UTF-8 sequence at bytes[at], 0 when there is
    // none (a stray continuation byte, an overlong form, a surrogate, a
    // code point past U+10FFFF, a sequence cut short).
    static int Utf8SequenceAt(const QByteArray& bytes, qsizetype at);
    // Where offset is in the text that the valid bytes before it make.
    static QString LineAndColumn(const QString& before);
};
