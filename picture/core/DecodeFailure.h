#pragma once
// The few words a decoder gives for a picture it refuses: the same words
// for the same fault whatever the picture's type.

#include <QString>

class DecodeFailure {
public:
    // The data ends early or breaks its type's rules.
    static QString Damaged() { return QStringLiteral("damaged or cut off"); }
    // The picture (for a GIF its screen) has more pixels than allowed.
    static QString TooLarge(qint64 width, qint64 height, qint64 maxPixels)
    {
        return TooLarge(QString::number(width), QString::number(height), maxPixels);
    }
    // The same with the sizes as a header writes them, for sizes past any
    // integer.
    static QString TooLarge(const QString& width, const QString& height, qint64 maxPixels)
    {
        return QStringLiteral("too large: %1 x %2 pixels, the limit is %3 megapixels")
            .arg(width, height)
            .arg(maxPixels / 1'000'000);
    }
    // A well-formed file of a kind of picture (a sample format, a
    // compression) that is not read.
    static QString Unsupported() { return QStringLiteral("not a picture of a supported type"); }
    // The library that decodes the type (opened when the first picture of
    // it is read) is not installed or cannot be loaded.
    static QString LibraryMissing(const char* library)
    {
        return QStringLiteral("cannot be decoded here: %1 could not be loaded").arg(QLatin1String(library));
    }
    // The memory for the picture or its rows could not be had.
    static QString OutOfMemory() { return QStringLiteral("too large to decode: out of memory"); }

    // A decoder's refusal: puts why into *reason, when a reason is asked
    // for, and returns false.
    static bool Refuse(QString* reason, const QString& why)
    {
        if (reason)
            *reason = why;
        return false;
    }
};
