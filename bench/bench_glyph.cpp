// Speed of the glyph path: resampling pictures of many sizes to 16 x 32,
// decoding a picture from bytes, and making the data text of a pair.

#include "chardata/BuildCharacterData.h"
#include "glyph/CImage.h"
#include "glyph/CopyImage.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

// The random generator gets a fixed seed, so each call with the same size and format returns the
// same pixels and the figures of two runs compare like with like. The noise is drawn in RGB32 and
// converted last, which keeps the source picture the same for every format.
QImage Noise(int w, int h, QImage::Format format)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The limit given to bounded is exclusive, so the low 24 bits range from 0 to 0xFFFFFF and
        // the alpha byte stays 0xFF.
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | rng.bounded(0x1000000u);
    }
    return image.convertToFormat(format);
}

void BM_CopyImageRgb32(benchmark::State& state)
{
    const int side = int(state.range(0));
    const QImage src = Noise(side, side * 2, QImage::Format_RGB32);
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyImage(src, 16, 32));
    // An item is one source pixel, not one of the 16 x 32 results: side 64 gives 64 * 128 = 8,192
    // per iteration.
    state.SetItemsProcessed(state.iterations() * qint64(side) * side * 2);
}
BENCHMARK(BM_CopyImageRgb32)->Arg(16)->Arg(64)->Arg(512)->Arg(2048);

void BM_CopyImageIndexed8(benchmark::State& state)
{
    const int side = int(state.range(0));
    const QImage src = Noise(side, side * 2, QImage::Format_Indexed8);
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyImage(src, 16, 32));
    state.SetItemsProcessed(state.iterations() * qint64(side) * side * 2);
}
BENCHMARK(BM_CopyImageIndexed8)->Arg(512)->Arg(2048);

void BM_CopyImageRowConverted(benchmark::State& state)
{
    // A format without a fast path: converted one row at a time.
    const int side = int(state.range(0));
    const QImage src = Noise(side, side * 2, QImage::Format_RGB16);
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyImage(src, 16, 32));
    state.SetItemsProcessed(state.iterations() * qint64(side) * side * 2);
}
BENCHMARK(BM_CopyImageRowConverted)->Arg(512)->Arg(2048);

void BM_DecodePng(benchmark::State& state)
{
    const int side = int(state.range(0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoding happens once, outside the timed loop. What the loop times is decoding plus the
    // resampling to 16 x 32, not decoding alone.
    QImageWriter(&buffer, "png").write(Noise(side, side * 2, QImage::Format_RGB32));
    CImage image;
    for (auto _ : state) {
        image.LoadFromData(png);
        benchmark::DoNotOptimize(CopyImage(image, 16, 32));
    }
}
BENCHMARK(BM_DecodePng)->Arg(16)->Arg(512);

void BM_BuildCharacterData(benchmark::State& state)
{
    CImage left, right;
    left.Attach(Noise(16, 32, QImage::Format_RGB32));
    // Same size, format and seed as the left picture, so both glyphs hold identical pixels.
    right.Attach(Noise(16, 32, QImage::Format_RGB32));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildCharacterData(left, right));
}
BENCHMARK(BM_BuildCharacterData);

}  // namespace

BENCHMARK_MAIN();
