// SPDX-License-Identifier: GPL-3.0-or-later
// The examples as a user builds them: each Makefile converts its assets with the real dotwerk-cli
// and compiles for the ATmega328P with -Wall -Wextra -Werror; the SSD1306 example then runs in simavr
// with a simulated SSD1306 on its I2C bus, and what that display shows must equal what the same
// drawing code draws on the PC.

#include "firmware/FirmwareTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dotwerk::test {
namespace {

namespace fs = std::filesystem;

const std::string kFirmware = DOTWERK_FIRMWARE_DIR;

// A copy of the example (its Makefile writes the generated tables beside the sketch), built by make.
ProcessResult buildExample(const std::string& name, const fs::path& folder, const std::vector<std::string>& vars = {}) {
    const fs::path copy = folder / name;
    fs::copy(kFirmware + "/examples/" + name, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::vector<std::string> args = {"-C", copy.string(), std::string("DOTWERK_CLI=") + DOTWERK_CLI_PATH,
                                     "FIRMWARE=" + kFirmware};
    args.insert(args.end(), vars.begin(), vars.end());
    return runProgram("make", args);
}

TEST(FirmwareExamples, CompileForTheAtmega328pWithWarningsAsErrors) {
    if (findProgram("avr-gcc").empty()) GTEST_SKIP() << "avr-gcc is not installed";
    TempFolder dir;
    struct Case {
        const char* example;
        std::vector<std::string> vars;
        const char* elf;
    };
    const std::vector<Case> cases = {{"ssd1306_i2c", {}, "ssd1306_i2c/build/ssd1306_i2c.elf"},
                                     {"ssd1306_i2c", {"PAGE_ROWS=8", "BUILD=paged"}, "ssd1306_i2c/paged/ssd1306_i2c.elf"},
                                     {"ssd1306_i2c", {"DOTWERK_FLAGS=", "BUILD=whole"}, "ssd1306_i2c/whole/ssd1306_i2c.elf"},
                                     {"st7735_spi", {}, "st7735_spi/build/st7735_spi.elf"}};
    for (const auto& c : cases) {
        const auto built = buildExample(c.example, dir.path(), c.vars);
        EXPECT_EQ(built.exitCode, 0) << c.example << "\n" << built.out << built.err;
        EXPECT_NE(built.out.find("-Wall -Wextra -Werror"), std::string::npos) << built.out;
        EXPECT_TRUE(fs::exists(dir.path() / c.elf)) << c.elf;
    }
}

// The rows of '#' and '.' in a program's output; its other lines are left out.
Grid gridOf(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    Grid grid;
    while (std::getline(in, line))
        if (!line.empty() && line.find_first_not_of("#.") == std::string::npos) grid.push_back(line);
    return grid;
}

TEST(FirmwareExamples, Ssd1306ShowsInTheSimulatorWhatTheHostDraws) {
#ifndef DOTWERK_SSD1306_SIM
    GTEST_SKIP() << "libsimavr-dev is not installed (scripts/install-deps.sh installs it)";
#else
    if (findProgram("avr-gcc").empty()) GTEST_SKIP() << "avr-gcc is not installed";
    TempFolder dir;
    const auto full = buildExample("ssd1306_i2c", dir.path());
    ASSERT_EQ(full.exitCode, 0) << full.out << full.err;
    const auto paged = buildExample("ssd1306_i2c", dir.path(), {"PAGE_ROWS=8", "BUILD=paged"});
    ASSERT_EQ(paged.exitCode, 0) << paged.out << paged.err;
    // The example builds the library lean; the whole library must show the same.
    const auto whole = buildExample("ssd1306_i2c", dir.path(), {"DOTWERK_FLAGS=", "BUILD=whole"});
    ASSERT_EQ(whole.exitCode, 0) << whole.out << whole.err;

    // The same demo_draw and tables, compiled for the PC.
    const fs::path example = dir.path() / "ssd1306_i2c";
    const std::string host = (dir.path() / "demo_host").string();
    const auto compiled = compileHostC(
        {std::string(DOTWERK_TEST_DATA) + "/../firmware/sim/demo_host.c", (example / "demo.c").string(),
         (example / "DejaVuSans12pt.c").string(), (example / "Tiny6x9.c").string(), (example / "logo.c").string(),
         kFirmware + "/src/dw_fb.c", kFirmware + "/src/dw_text.c", kFirmware + "/src/dw_picture.c",
         kFirmware + "/src/dw_rgb.c"},
        host, {"-Wextra", "-I", example.string(), "-I", kFirmware + "/src"});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    const auto drawn = runProgram(host, {});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const Grid expected = gridOf(drawn.out);
    ASSERT_EQ(expected.size(), 64u);
    ASSERT_NE(drawn.out.find('#'), std::string::npos);

    for (const char* elf : {"build/ssd1306_i2c.elf", "paged/ssd1306_i2c.elf", "whole/ssd1306_i2c.elf"}) {
        const auto run = runProgram(DOTWERK_SSD1306_SIM, {(example / elf).string()});
        ASSERT_EQ(run.exitCode, 0) << elf << ": " << run.err;
        const Grid shown = gridOf(run.out);
        EXPECT_NE(run.out.find("\ncycles "), std::string::npos) << run.out; // it finished, and said when
        if (shown == expected) continue;
        std::string report;
        for (std::size_t y = 0; y < expected.size(); ++y)
            report += (y < shown.size() ? shown[y] : std::string("(missing)")) + "  " + expected[y] + "\n";
        ADD_FAILURE() << elf << ": the simulated display (left) differs from the host drawing (right)\n" << report;
    }
#endif
}

} // namespace
} // namespace dotwerk::test
