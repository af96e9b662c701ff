#pragma once
// The pieces the text forms share: a long in hex, the words naming a
// block's two characters, and the comment that opens a whole run.

#include <QByteArray>
#include <QString>

#include <cstdint>

class DataFormText {
public:
    // "0x0000A5F0" (upper-case digits, eight of them) at out, which moves on.
    static void PutHex(char*& out, std::uint32_t value, const char* prefix);
    // Character c for a comment: its number, and the character itself in
    // quotes when it is printable ASCII ("65 'A'", "10").
    static QByteArray Character(int c);
    // "block 32: characters 64 '@' and 65 'A'".
    static QByteArray BlockLine(int k);
    // lead, BlockLine(k), tail and the line end at the end of out, written
    // in place (a whole font's comments, one a block).
    static void AppendBlockLine(QByteArray& out, const char* lead, int k, const char* tail, const QByteArray& end);
    // The comment opening a run of blockCount blocks in the C and assembler
    // forms: what the longs hold, in three lines.
    static QByteArray RunComment(int blockCount, const QByteArray& lineEnd);
    // name in upper case, for the count's macro ("font" -> "FONT").
    static QByteArray Upper(const QString& name);
};
