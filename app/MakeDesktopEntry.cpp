// Makes the desktop entry from its template at build time: the line
// "MimeType=@MIME_TYPES@" becomes the MIME types of every picture type a
// load reads, from the one registry of picture types, so that a file manager
// offers Veltrin for exactly the files it opens.
//
//     veltrin_make_desktop_entry TEMPLATE OUTPUT

#include "picture/PictureCodecs.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE OUTPUT\n", argv[0]);
        return 2;
    }
    QFile in(QFile::decodeName(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    QByteArray entry = in.readAll();
    const QByteArray placeholder = "@MIME_TYPES@";
    if (entry.count(placeholder) != 1) {
        std::fprintf(stderr, "%s: expected %s once\n", argv[1], placeholder.constData());
        return 1;
    }
    entry.replace(placeholder, PictureCodecs::MimeTypes().toLatin1());
    QSaveFile out(QFile::decodeName(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(entry) != entry.size() || !out.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
