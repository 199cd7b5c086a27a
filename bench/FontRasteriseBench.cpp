// rasteriseGlyphs over "Wszystkie znaki od 33 do 255" in "Fixed" mode, DejaVu Sans, as "odśwież" runs it.
#include "core/fontgen/CharList.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/Rasteriser.h"

#include <benchmark/benchmark.h>

namespace {

// With a fresh renderer each time: finding the face, drawing every character, cutting the glyphs.
void rasteriseRange8(benchmark::State& state) {
    const int size = int(state.range(0));
    const std::string text = dotwerk::rangeCharacters(8);
    const std::string list = dotwerk::normaliseChars(text);
    for (auto _ : state) {
        dotwerk::FreeTypeRenderer renderer;
        renderer.setFont({"DejaVu Sans", size, dotwerk::FontStyle::Regular});
        dotwerk::RasterOptions options; // "Fixed"
        const dotwerk::Band band = dotwerk::measureBand(renderer, list, options);
        auto strip = dotwerk::rasteriseGlyphs(renderer, text, list, band, options);
        benchmark::DoNotOptimize(strip);
    }
}

} // namespace

BENCHMARK(rasteriseRange8)->Arg(12)->Arg(48)->Arg(72)->Unit(benchmark::kMillisecond);

namespace {

// The band alone: one rendering of the whole list in a picture as wide as the list.
void measureBandRange8(benchmark::State& state) {
    const std::string list = dotwerk::normaliseChars(dotwerk::rangeCharacters(8));
    dotwerk::FreeTypeRenderer renderer;
    renderer.setFont({"DejaVu Sans", int(state.range(0)), dotwerk::FontStyle::Regular});
    for (auto _ : state)
        benchmark::DoNotOptimize(dotwerk::measureBand(renderer, list));
}

} // namespace

BENCHMARK(measureBandRange8)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);
