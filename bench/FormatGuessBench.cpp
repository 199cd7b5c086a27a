// SPDX-License-Identifier: GPL-3.0-or-later
// Guessing the layout of a pasted table: the whole road from the C text to the ranked candidates,
// for a table with no header (every width the byte count allows, in all four orientations).
#include "core/mono/FormatGuess.h"
#include "core/mono/MonoOutput.h"
#include "core/shell/Text.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace dotwerk;

namespace {

// Rings, spokes and a frame: line art of the given size.
BitImage rings(int w, int h) {
    BitImage p(w, h);
    for (int x = 0; x < w; ++x) p.setPixel(x, 0, true), p.setPixel(x, h - 1, true);
    for (int y = 0; y < h; ++y) p.setPixel(0, y, true), p.setPixel(w - 1, y, true);
    for (int r = h / 8; r < h / 2; r += h / 8)
        for (int a = 0; a < 720; ++a) {
            const double t = a * 3.14159265 / 360;
            const int x = int(w / 2 + r * std::cos(t)), y = int(h / 2 + r * std::sin(t));
            if (p.contains(x, y)) p.setPixel(x, y, true);
        }
    for (int i = 0; i < h / 2; ++i) p.setPixel(w / 2 + i / 2, h / 2 - i, true);
    return p;
}

std::string cTable(int w, int h) {
    MonoOutputSettings settings;
    settings.widthText = std::to_string(w);
    settings.heightText = std::to_string(h);
    settings.includeHeader = false;
    return joinCrlf(buildCTable(rings(w, h).view(), settings));
}

void guessTable(benchmark::State& state, int w, int h) {
    const std::string text = cTable(w, h);
    for (auto _ : state) {
        auto candidates = guessFormat(parseTableBytes(text), 5);
        benchmark::DoNotOptimize(candidates);
    }
}

} // namespace

// 1,024 bytes: a 128 x 64 screen.
static void BM_GuessFormat1024Bytes(benchmark::State& state) { guessTable(state, 128, 64); }
BENCHMARK(BM_GuessFormat1024Bytes)->Unit(benchmark::kMillisecond);

// 8,192 bytes: 256 x 256.
static void BM_GuessFormat8192Bytes(benchmark::State& state) { guessTable(state, 256, 256); }
BENCHMARK(BM_GuessFormat8192Bytes)->Unit(benchmark::kMillisecond);

// 5,040 bytes (120 x 336): a length with 60 divisors, so 240 layouts to score.
static void BM_GuessFormat5040BytesManyWidths(benchmark::State& state) { guessTable(state, 120, 336); }
BENCHMARK(BM_GuessFormat5040BytesManyWidths)->Unit(benchmark::kMillisecond);
