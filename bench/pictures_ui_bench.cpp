// Drawing the program's pictures: the character window asks for a new frame every 100 to
// 1000 ms, so the first drawing of a frame must stay well below that; later requests come
// from the store's cache.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench_app.h"
#include "controls/picture_store.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

void EnsureApplication()
{
    OffscreenApplication<QGuiApplication>("pictures_ui_bench");
    RegisterProgramPictures();
}

void FirstDrawing(benchmark::State &state, const char *name)
{
    EnsureApplication();
    const QString picture = QLatin1String(name);
    for (auto _ : state) {
        ClearPictureCache();
        benchmark::DoNotOptimize(Picture(picture));
    }
}

void CachedLookup(benchmark::State &state)
{
    EnsureApplication();
    const QString picture = QStringLiteral("IDB_USAGI_B_1_4");
    Picture(picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(Picture(picture));
}

void EveryPicture(benchmark::State &state)
{
    EnsureApplication();
    const QStringList names = PictureNames();
    for (auto _ : state) {
        ClearPictureCache();
        for (const QString &name : names)
            benchmark::DoNotOptimize(Picture(name));
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}

} // namespace

BENCHMARK_CAPTURE(FirstDrawing, character_window_frame, "IDB_INU_B_5_3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstDrawing, evaluation_frame, "IDB_KUMA_E_1_2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstDrawing, splash, "IDB_OPNING")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstDrawing, advice_page, "IDB_DIET_ADVICE2")->Unit(benchmark::kMillisecond);
BENCHMARK(CachedLookup);
BENCHMARK(EveryPicture)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
