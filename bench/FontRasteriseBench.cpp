// SPDX-License-Identifier: GPL-3.0-or-later
// rasteriseGlyphs over "Wszystkie znaki od 33 do 255" in "Fixed" mode, DejaVu Sans, as "odśwież" runs it.
#include "core/fontgen/CharList.h"
#include "core/fontgen/FontSource.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/Rasteriser.h"

#include <benchmark/benchmark.h>

namespace {

// With a fresh renderer each time: finding the face, drawing every character, cutting the glyphs.
void rasteriseRange8(benchmark::State& state) {
    const int size = int(state.range(0));
    const std::u32string text = dotwerk::rangeCharacters(8, dotwerk::cp1250Set());
    const dotwerk::CodeList list = dotwerk::textCodes(text, dotwerk::cp1250Set());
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
    const dotwerk::CodeList list = dotwerk::textCodes(dotwerk::rangeCharacters(8, dotwerk::cp1250Set()), dotwerk::cp1250Set());
    dotwerk::FreeTypeRenderer renderer;
    renderer.setFont({"DejaVu Sans", int(state.range(0)), dotwerk::FontStyle::Regular});
    for (auto _ : state)
        benchmark::DoNotOptimize(dotwerk::measureBand(renderer, list));
}

} // namespace

BENCHMARK(measureBandRange8)->Arg(12)->Arg(72)->Unit(benchmark::kMillisecond);

namespace {

// Grey glyphs against plain ones: the same font and characters at 1 and at 4 bits a pixel, rasterised
// and written as C text.
void rasteriseAndWriteRange8Bits(benchmark::State& state) {
    const int size = int(state.range(0));
    const int bits = int(state.range(1));
    const std::u32string text = dotwerk::rangeCharacters(8, dotwerk::cp1250Set());
    const dotwerk::CodeList list = dotwerk::textCodes(text, dotwerk::cp1250Set());
    for (auto _ : state) {
        dotwerk::FreeTypeRenderer renderer;
        dotwerk::FontChoice choice{"DejaVu Sans", size, dotwerk::FontStyle::Regular};
        choice.bitsPerPixel = bits;
        renderer.setFont(choice);
        dotwerk::RasterOptions options;
        const dotwerk::Band band = dotwerk::measureBand(renderer, list, options);
        dotwerk::GlyphMeasurer measurer(renderer, text, list, options);
        dotwerk::FontCodeInput input;
        input.names = dotwerk::makeNameParts("DejaVu Sans", std::to_string(size), dotwerk::FontStyle::Regular);
        input.codes = list;
        for (const dotwerk::CharCode c : list) input.widths.push_back(measurer.box(c).width());
        input.glyphBits = [&](std::size_t i) { return measurer.glyphBits(list[i], band); };
        input.glyphHeight = band.glyphHeight();
        input.downSpaceText.assign(1, '1'); // (a plain "1" trips a false warning of GCC 12)
        input.bitsPerPixel = bits;
        input.profile.type16 = "uint32_t"; // 4 bits a pixel at 24 pt need offsets past 64 KB
        auto texts = dotwerk::GenerujKodCTexts(input);
        benchmark::DoNotOptimize(texts);
    }
}

} // namespace

BENCHMARK(rasteriseAndWriteRange8Bits)->Args({24, 1})->Args({24, 4})->Unit(benchmark::kMillisecond);
