// The font import: a console font of one 4,096 x 4,096 glyph listed for
// all 256 characters (only what lands in 16 x 32 is read), and an outline
// font fitted to the cell against the same font sized by height.
#include "font/CharRange.h"
#include "font/FontImport.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void PutLe32(QByteArray& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}

QByteArray HugeConsoleFont()
{
    QByteArray font;
    for (const std::uint32_t field : {0x864AB572u, 0u, 32u, 1u, 1u, 512u * 4096u, 4096u, 4096u})
        PutLe32(font, field);
    font += QByteArray(512 * 4096, '\xFF');
    for (int c = 0; c < 256; ++c)
        font += QString(QChar(c)).toUtf8();
    return font + '\xFF';
}

void BM_ImportHugeConsoleGlyph(benchmark::State& state)
{
    FontImport import;
    QString reason;
    if (!import.OpenData(HugeConsoleFont(), 0, reason)) {
        state.SkipWithError(qPrintable(reason));
        return;
    }
    for (auto _ : state) {
        FontImport::Result result;
        import.Render(FontImport::Settings(), result, reason);
        benchmark::DoNotOptimize(result.glyphs.data());
    }
}
BENCHMARK(BM_ImportHugeConsoleGlyph)->Unit(benchmark::kMillisecond);

void BM_ImportOutline(benchmark::State& state)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    FontImport import;
    QString reason;
    if (!file.open(QIODevice::ReadOnly) || !import.OpenData(file.readAll(), 0, reason)) {
        state.SkipWithError("DejaVu Sans Mono (fonts-dejavu-core) cannot be read");
        return;
    }
    FontImport::Settings settings;
    settings.fit = state.range(0) ? FontImport::Fit::Cell : FontImport::Fit::Height;
    for (auto _ : state) {
        FontImport::Result result;
        import.Render(settings, result, reason);
        benchmark::DoNotOptimize(result.glyphs.data());
    }
}
// 1: fitted to the cell (the default), 0: by height.
BENCHMARK(BM_ImportOutline)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
