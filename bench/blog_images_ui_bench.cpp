// Encoding the blog images: the character picture (soft shading, thousands of colours) is
// the hard case of the GIF colour reduction; PNG and JPEG are Qt's writers. Measured at the
// standard size and at the largest the dialog allows.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench_app.h"
#include "wellog/output/blog_image_writer_ui.h"
#include "wellog/output/blog_images_renderer.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

void EnsureApplication()
{
    OffscreenApplication<QGuiApplication>("blog_images_ui_bench");
    RegisterProgramPictures();
}

QImage Character()
{
    BlogCharacterTexts texts;
    texts.step = 2;
    texts.progress = true;
    texts.period = QStringLiteral("2026/11/29");
    texts.weightLine = QStringLiteral("57.5kg / 75%");
    texts.leftLine = QStringLiteral("目標体重56.0kgまであと1.5kg");
    return DrawBlogCharacter(0, texts, QColor(255, 128, 0));
}

void EncodeCharacter(benchmark::State &state, BlogImageFormat format)
{
    EnsureApplication();
    const QImage picture = Character();
    const int side = int(state.range(0));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray file = EncodeBlogImage(picture, side, side, format);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = double(bytes);
}

}  // namespace

BENCHMARK_CAPTURE(EncodeCharacter, gif, BlogImageFormat::Gif)->Arg(200)->Arg(990)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeCharacter, png, BlogImageFormat::Png)->Arg(200)->Arg(990)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeCharacter, jpeg, BlogImageFormat::Jpeg)->Arg(200)->Arg(990)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
