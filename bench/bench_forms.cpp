// Writing a 128-block font (256 characters, random glyphs) in every output
// form, against today's LONG text as the font has always been written
// (Font::Text, what veltrin-data font wrote before there were forms). The
// goal: every form within 1.2 times that. Templates are timed with the
// example c-rows.txt.
#include "chardata/DataForms.h"
#include "chardata/TemplateForm.h"
#include "font/Font.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

Font RandomFont()
{
    QRandomGenerator random(29);
    std::vector<Block> blocks(Font::kStandardBlocks);
    for (Block& block : blocks)
        for (std::uint32_t& v : block)
            v = random.generate();
    return Font(std::move(blocks));
}

void BM_FontTextLong(benchmark::State& state)
{
    const Font font = RandomFont();
    for (auto _ : state) {
        const QByteArray text = font.Text().toLatin1();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FontTextLong)->Unit(benchmark::kMicrosecond);

void WriteForm(benchmark::State& state, const DataForm& form)
{
    const Font font = RandomFont();
    DataForm::Options options;
    options.name = QStringLiteral("font");
    for (auto _ : state) {
        const QByteArray text = form.Write(font.Blocks(), options);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_WriteForm(benchmark::State& state)
{
    const QString name = DataForms::Names().value(int(state.range(0)));
    state.SetLabel(name.toStdString());
    WriteForm(state, *DataForms::Find(name));
}
BENCHMARK(BM_WriteForm)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_WriteTemplate(benchmark::State& state)
{
    QFile file(QStringLiteral(VELTRIN_SOURCE_DIR "/res/templates/c-rows.txt"));
    TemplateForm form;
    if (!file.open(QIODevice::ReadOnly) || !form.Parse(QString::fromUtf8(file.readAll()))) {
        state.SkipWithError("res/templates/c-rows.txt cannot be read");
        return;
    }
    state.SetLabel("template c-rows.txt");
    WriteForm(state, form);
}
BENCHMARK(BM_WriteTemplate)->Unit(benchmark::kMicrosecond);

// Every template the package ships, by its place in the sorted list of
// res/templates.
void BM_WriteShippedTemplate(benchmark::State& state)
{
    const QStringList names = QDir(QStringLiteral(VELTRIN_SOURCE_DIR "/res/templates"))
                                  .entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    const QString name = names.value(int(state.range(0)));
    QFile file(QStringLiteral(VELTRIN_SOURCE_DIR "/res/templates/") + name);
    TemplateForm form;
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly) || !form.Parse(QString::fromUtf8(file.readAll()))) {
        state.SkipWithError("no such template in res/templates");
        return;
    }
    state.SetLabel("template " + name.toStdString());
    WriteForm(state, form);
}
BENCHMARK(BM_WriteShippedTemplate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
