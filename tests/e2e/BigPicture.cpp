// Writes a colour PNG of 16k x 32k pixels whose k x k blocks are the glyph
// pattern given as 32 lines of 16 digits on standard input ('1' black, '0'
// white): a picture too large for Qt 6.4's own readers, whose 16 x 32 copy
// is exactly the pattern. Usage: veltrin-e2e-bigpicture K OUT.png < pattern

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int k = std::atoi(argv[1]);
    QTextStream in(stdin);
    QStringList rows;
    for (int y = 0; y < 32; ++y)
        rows << in.readLine();
    QImage image(16 * k, 32 * k, QImage::Format_RGB888);
    if (image.isNull())
        return 1;
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        const QString& row = rows[y / k];
        for (int x = 0; x < 16; ++x)
            std::memset(line + std::size_t(x) * k * 3, row.at(x) == u'1' ? 0 : 255, std::size_t(k) * 3);
    }
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG", 90) ? 0 : 1;
}
