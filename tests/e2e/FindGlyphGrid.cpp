// Finds the font window's large glyph in a window on the display: grabs the
// window and looks for the glyph's grid, whose lines are the only long runs
// of light grey (#C0C0C0) in it. Prints the grid's top-left corner in
// window pixels and the distance between its lines (the zoom), "X Y Z".
// Usage: veltrin-e2e-findglyphgrid WINDOW-ID

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QGuiApplication app(argc, argv);
    bool ok = false;
    const WId window = WId(QByteArray(argv[1]).toULongLong(&ok, 0));
    if (!ok || !QGuiApplication::primaryScreen())
        return 2;
    const QImage picture =
        QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return 1;
    const QRgb grey = qRgb(0xc0, 0xc0, 0xc0);
    std::vector<int> columns(std::size_t(picture.width()), 0), rows(std::size_t(picture.height()), 0);
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (grey & 0xFFFFFF)) {
                ++columns[std::size_t(x)];
                ++rows[std::size_t(y)];
            }
        }
    }
    int x0 = -1, x1 = -1, y0 = -1;
    for (int x = 0; x < picture.width(); ++x) {
        if (columns[std::size_t(x)] >= 200) {
            if (x0 < 0)
                x0 = x;
            else if (x1 < 0) {
                x1 = x;
                break;
            }
        }
    }
    for (int y = 0; y < picture.height() && y0 < 0; ++y)
        if (rows[std::size_t(y)] >= 100)
            y0 = y;
    if (x0 < 0 || x1 < 0 || y0 < 0)
        return 1;
    std::printf("%d %d %d\n", x0, y0, x1 - x0);
    return 0;
}
