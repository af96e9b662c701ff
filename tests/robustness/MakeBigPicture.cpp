// Writes one white picture of a type and size (tests/robustness/
// BigPictures), for bench/shapes.sh: make_big_picture TYPE W H FILE.

#include "tests/robustness/BigPictures.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_big_picture TYPE WIDTH HEIGHT FILE\n");
        return 2;
    }
    const QByteArray bytes = bigpictures::Make(QString::fromLocal8Bit(argv[1]), atoi(argv[2]), atoi(argv[3]));
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "make_big_picture: cannot make %s %s x %s\n", argv[1], argv[2], argv[3]);
        return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "make_big_picture: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
