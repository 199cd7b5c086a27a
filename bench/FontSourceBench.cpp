// SPDX-License-Identifier: GPL-3.0-or-later
// GenerujKodCTexts over "Wszystkie znaki od 33 do 255" of DejaVu Sans, as the font command runs it:
// the C text of the glyphs, drawn and cut once before the loop (at 72 pt some 5.7 MB of text).
#include "core/fontgen/CharList.h"
#include "core/fontgen/FontSource.h"
#include "core/fontgen/Rasteriser.h"
#include "core/fontgen/FreeTypeRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void fontSourceRange8(benchmark::State& state) {
    const int size = int(state.range(0));
    const auto packing = state.range(1) ? dotwerk::GlyphPacking::Vertical : dotwerk::GlyphPacking::Horizontal;
    const std::u32string text = dotwerk::rangeCharacters(8, dotwerk::cp1250Set());
    const dotwerk::CodeList list = dotwerk::textCodes(text, dotwerk::cp1250Set());
    dotwerk::FreeTypeRenderer renderer;
    renderer.setFont({"DejaVu Sans", size, dotwerk::FontStyle::Regular});
    const dotwerk::RasterOptions options; // "Fixed"
    const dotwerk::Band band = dotwerk::measureBand(renderer, list, options);
    dotwerk::GlyphMeasurer measurer(renderer, text, list, options);

    // Each Glyph owns width * height bytes read from the bitmap's first row onward, so glyphBits
    // can rebuild a MonoBitmap later without the measurer or renderer.
    struct Glyph {
        int width = 0, height = 0;
        std::vector<std::uint8_t> bits;
    };
    std::vector<Glyph> glyphs;
    dotwerk::FontCodeInput input;
    input.names = dotwerk::makeNameParts("DejaVu Sans", std::to_string(size), dotwerk::FontStyle::Regular);
    input.codes = list;
    for (const dotwerk::CharCode c : list) {
        // The glyphs are drawn and cut once, before the loop, so each iteration times only
        // GenerujKodCTexts; a nonzero range(1) selects vertical packing, zero selects horizontal.
        input.widths.push_back(std::max(0, measurer.box(c).width()));
        const dotwerk::MonoBitmap bits = measurer.glyphBits(c, band);
        // An empty bitmap gives a null start, and the vector from null to null is then empty.
        const std::uint8_t* first = bits.height() > 0 ? bits.row(0) : nullptr;
        glyphs.push_back({bits.width(), bits.height(),
                          std::vector<std::uint8_t>(first, first + std::size_t(bits.width()) * std::size_t(bits.height()))});
    }
    // The lambda captures glyphs by reference; glyphs is not grown after this point, so its
    // element pointers stay valid for every call in the loop.
    input.glyphBits = [&](std::size_t i) {
        return dotwerk::MonoBitmap(glyphs[i].width, glyphs[i].height, glyphs[i].bits.data());
    };
    input.glyphHeight = band.glyphHeight();
    input.downSpaceText = "1";
    input.profile = dotwerk::OutputProfile::startValues();
    input.profile.type16 = "uint32_t"; // at 72 pt the glyphs' offsets pass 65535
    input.packing = packing;
    input.timestamp = "2026-12-16 12:00:00";
    for (auto _ : state) {
        auto out = dotwerk::GenerujKodCTexts(input);
        benchmark::DoNotOptimize(out.source.data());
        // The counter is assigned on each iteration, so it reports the byte count of the last
        // generated text.
        state.counters["bytes"] = double(out.source.size());
    }
}

} // namespace

// Each pair is {point size, packing}: 12 pt is run only horizontally, while 72 pt is run in both
// packings.
BENCHMARK(fontSourceRange8)->Args({12, 0})->Args({72, 0})->Args({72, 1})->Unit(benchmark::kMillisecond);
