// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks run inside a QApplication on the offscreen platform, like the tests.
#include <benchmark/benchmark.h>

#include "core/shell/MemoryLimit.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    dotwerk::keepFreedMemory(); // as the programs do
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
