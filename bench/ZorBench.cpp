// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel-font file and C export speed on the largest common font: 255 characters of 32 x 32.
#include "core/zor/ZorExport.h"
#include "core/zor/ZorFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace dotwerk;
using namespace dotwerk::zor;

namespace {

// Each character is loaded into the editor, painted and then written back, in that order; the
// pattern shifts with the index, e.g. for character 0 pixel (0,0) is set because 0 % 7 < 3, but
// (1,0) is not because 5 % 7 = 5.
ZorModel bigFont() {
    ZorModel model;
    model.newFont(1, 255, 32, 32, "Big");
    for (int i = 0; i < 255; ++i) {
        model.loadCharIntoEditor(i);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x * 5 + y * 3 + i) % 7 < 3) model.setPixel(x, y, true);
        model.write();
    }
    return model;
}

// The read and write benchmarks share one fixed file name, and each removes the file after its
// loop.
std::filesystem::path benchFile() {
    return std::filesystem::temp_directory_path() / "dotwerk_zor_bench.lxf";
}

void BM_ZorWriteFont255x32x32(benchmark::State& state) {
    ZorModel model = bigFont();
    for (auto _ : state)
        writeFontFile(model, benchFile());
    std::filesystem::remove(benchFile());
}
BENCHMARK(BM_ZorWriteFont255x32x32)->Unit(benchmark::kMillisecond);

void BM_ZorReadFont255x32x32(benchmark::State& state) {
    ZorModel model = bigFont();
    // The file is written once, so every iteration reads the same bytes back into model.
    writeFontFile(model, benchFile());
    for (auto _ : state)
        readFontFile(model, benchFile());
    std::filesystem::remove(benchFile());
}
BENCHMARK(BM_ZorReadFont255x32x32)->Unit(benchmark::kMillisecond);

void BM_ZorExport255x32x32(benchmark::State& state) {
    const ZorModel model = bigFont();
    // range(0) runs from 0 to 3, and kNames below labels the four values in that same order.
    const auto orientation = static_cast<ByteOrientation>(state.range(0));
    ZorExportOptions options;
    for (auto _ : state) {
        // Codes 1 to 255 cover the whole font that newFont created.
        auto texts = buildCExport(model.font(), options, orientation, 1, 255);
        benchmark::DoNotOptimize(texts);
    }
    static const char* const kNames[] = {"T2B", "B2T", "L2R", "R2L"};
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ZorExport255x32x32)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
