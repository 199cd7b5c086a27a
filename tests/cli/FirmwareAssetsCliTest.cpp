// SPDX-License-Identifier: GPL-3.0-or-later
// Several fonts, a ZOR pixel font and pictures in one AVR program, as C and as C++: from one
// manifest and from separate commands.

#include "core/shell/Picture.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace dotwerk;
namespace fs = std::filesystem;

namespace {

// Three fonts (two families, two sizes), each with its own header; the ZOR font's paired header
// declares the same FONT_INFO types.
const char* const kManifest = "[font:Sans12]\n"
                              "font = DejaVu Sans\n"
                              "px = 12\n"
                              "range = 0\n"
                              "name = Sans12\n"
                              "out-c = gen/Sans12.c\n"
                              "out-h = gen/Sans12.h\n"
                              "\n"
                              "[font:Sans16]\n"
                              "font = DejaVu Sans\n"
                              "px = 16\n"
                              "range = 0\n"
                              "width = fixed\n"
                              "name = Sans16\n"
                              "out-c = gen/Sans16.c\n"
                              "out-h = gen/Sans16.h\n"
                              "\n"
                              "[font:Serif]\n"
                              "font = Liberation Serif\n"
                              "size = 9\n"
                              "range = 0\n"
                              "orientation = vertical\n"
                              "top-bit = 0\n"
                              "out-c = gen/Serif.c\n"
                              "out-h = gen/Serif.h\n"
                              "\n"
                              "[zor:tiny]\n"
                              "input = Tiny.lxf\n"
                              "orientation = T2B\n"
                              "paired-c = gen/tiny.c\n"
                              "paired-h = gen/tiny.h\n"
                              "\n"
                              "[mono:logo]\n"
                              "input = art/logo.png\n"
                              "size = 64x32\n"
                              "rle = true\n"
                              "name = logo\n"
                              "out = gen/logo.c\n"
                              "\n"
                              "[rgb:splash]\n"
                              "input = art/logo.png\n"
                              "size = 16x8\n"
                              "format = 565\n"
                              "c = true\n"
                              "name = splash\n"
                              "out = gen/splash.c\n";

// The same assets, one command each.
std::vector<std::vector<std::string>> separateRuns(const std::string& dir, const std::string& out) {
    return {{"font", "--font", "DejaVu Sans", "--px", "12", "--range", "0", "--name", "Sans12", "--out-c",
             out + "/Sans12.c", "--out-h", out + "/Sans12.h"},
            {"font", "--font", "DejaVu Sans", "--px", "16", "--range", "0", "--width", "fixed", "--name", "Sans16",
             "--out-c", out + "/Sans16.c", "--out-h", out + "/Sans16.h"},
            {"font", "--font", "Liberation Serif", "--size", "9", "--range", "0", "--orientation", "vertical",
             "--top-bit", "0", "--out-c", out + "/Serif.c", "--out-h", out + "/Serif.h"},
            {"zor", "export", dir + "/Tiny.lxf", "--orientation", "T2B", "--paired-c", out + "/tiny.c", "--paired-h",
             out + "/tiny.h"},
            {"mono", dir + "/art/logo.png", "--size", "64x32", "--rle", "--name", "logo", "-o", out + "/logo.c"},
            {"rgb", dir + "/art/logo.png", "--size", "16x8", "--format", "565", "--c", "--name", "splash", "-o",
             out + "/splash.c"}};
}

// Uses every table, so that the linker has to find each one.
const char* const kMain = "#include <avr/io.h>\n"
                          "#include <avr/pgmspace.h>\n"
                          "\n"
                          "#include \"Sans12.h\"\n"
                          "#include \"Sans16.h\"\n"
                          "#include \"Serif.h\"\n"
                          "#include \"tiny.h\"\n"
                          "\n"
                          "extern const uint8_t logo[];\n"
                          "extern const uint8_t splash[];\n"
                          "\n"
                          "volatile uint8_t sink;\n"
                          "\n"
                          "static uint8_t height(const FONT_INFO *font) { return pgm_read_byte(&font->heightPixels); }\n"
                          "\n"
                          "int main(void) {\n"
                          "    sink = height(&Sans12) + height(&Sans16) + height(&LiberationSerif9pt) + height(&Tiny3x5);\n"
                          "    sink = pgm_read_byte(&Sans12Bitmaps[0]) + pgm_read_byte(&Sans16Descriptors[1].widthBits);\n"
                          "    sink = pgm_read_byte(&logo[0]) + pgm_read_byte(&splash[0]);\n"
                          "    return 0;\n"
                          "}\n";

class FirmwareAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fixing SOURCE_DATE_EPOCH, the reproducible-builds convention, keeps the stamp the
        // generator writes from following the clock. setenv changes the whole test process, so
        // TearDown has to unset it.
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
        fs::create_directories(folder.file("art"));
        fs::create_directories(folder.file("gen"));
        // The picture is 80×40 and black, with a colour wedge on rows 5 to 34. Each row starts at
        // x = 10 + y/2 (row 5 at 12, row 34 at 27) and runs to 69. For example, pixel (20,10) gets
        // rgb(60, 215, 120). Every channel stays within 0–255: x*3 is at most 207 and 255 - y*4 is
        // at least 119.
        Picture p(80, 40, kBlack);
        for (int y = 5; y < 35; ++y)
            for (int x = 10 + y / 2; x < 70; ++x) p.setPixel(x, y, rgb(x * 3, 255 - y * 4, 120));
        // The art folder was created just above, so the PNG has somewhere to land. Both the mono
        // and the rgb section read this one file.
        savePicturePng(p, QString::fromStdString(path("art/logo.png")));
        // Tiny.lxf sits at the folder root. The manifest's relative input and separateRuns' dir +
        // "/Tiny.lxf" both find it there.
        test::writeBytes(folder.file("Tiny.lxf"), test::readBytes(test::testDataPath("zor/Tiny.lxf")));
    }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    // Gives strings rather than fs::path, because runCli arguments and QString::fromStdString take
    // std::string.
    std::string path(const std::string& name) const { return folder.file(name).string(); }

    // Compiles the generated sources and main with -Wall -Wextra -Werror and links them into one
    // ATmega328P program: everything as C, everything as C++, or the tables as C and main as C++.
    void expectOneProgram(const std::string& gen) {
        // main.c is written beside the generated sources. gcc searches the including file's own
        // folder for quoted includes, so "Sans12.h" and the others resolve without any -I.
        test::writeBytes(fs::path(gen) / "main.c", kMain);
        // These names have to match the outputs named both in kManifest and in separateRuns.
        // Otherwise one of the two tests compiles a file that was never written.
        const std::vector<std::string> sources = {"Sans12.c", "Sans16.c", "Serif.c", "tiny.c", "logo.c", "splash.c"};
        const std::string avrGcc = test::findProgram("avr-gcc"), avrGxx = test::findProgram("avr-g++");
        // Inside a helper, GTEST_SKIP returns only from the helper and marks the test skipped.
        // Both tests call expectOneProgram last, so nothing else runs after it.
        if (avrGcc.empty() || avrGxx.empty()) GTEST_SKIP() << "avr-gcc or avr-g++ is not installed";
        enum Kind { C, Cxx, Mixed };
        // Each pass starts a fresh object list. Objects left over from an earlier pass are never
        // linked into a later one.
        for (const Kind kind : {C, Cxx, Mixed}) {
            SCOPED_TRACE(kind == C ? "C" : kind == Cxx ? "C++" : "tables in C, main in C++");
            std::vector<std::string> objects;
            // A failed compile is recorded with EXPECT but its object is still listed. The link is
            // therefore still attempted, and its error is reported as well. The .cxx.o suffix
            // gives C and C++ objects of one source different names.
            auto compile = [&](const std::string& source, bool cxx) {
                const std::string object = gen + "/" + source + (cxx ? ".cxx.o" : ".o");
                std::vector<std::string> args = {"-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror"};
                // -x applies to the input files named after it, so it must come before the source
                // in the args. It makes the compiler read the .c file as C++.
                if (cxx) args.insert(args.end(), {"-x", "c++"});
                args.insert(args.end(), {"-c", gen + "/" + source, "-o", object});
                const auto r = test::runProgram(cxx ? avrGxx : avrGcc, args);
                EXPECT_EQ(r.exitCode, 0) << source << ":\n" << r.err;
                objects.push_back(object);
            };
            for (const auto& source : sources) compile(source, kind == Cxx);
            // main is C only in the C pass. In the mixed pass, objects from avr-gcc and avr-g++
            // must link into one program through the generated headers.
            compile("main.c", kind != C);
            std::vector<std::string> link = {"-mmcu=atmega328p", "-o", gen + "/program.elf"};
            link.insert(link.end(), objects.begin(), objects.end());
            // The C++ driver links whenever main was compiled as C++, in both the Cxx and the
            // Mixed passes.
            const auto linked = test::runProgram(kind == C ? avrGcc : avrGxx, link);
            EXPECT_EQ(linked.exitCode, 0) << linked.err;
        }
    }
    test::TempFolder folder;
};

TEST_F(FirmwareAssets, ManifestWithThreeFontsAZorFontAndTwoPicturesMakesOneProgram) {
    test::writeBytes(folder.file("dotwerk.ini"), kManifest);
    // All outputs are under gen/ beside the manifest, which is where expectOneProgram looks. The
    // ASSERT stops the test before any compiling when the build fails.
    const auto built = test::runCli({"build", path("dotwerk.ini")});
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
    expectOneProgram(path("gen"));
}

TEST_F(FirmwareAssets, SeparateCommandsMakeTheSameProgram) {
    fs::create_directories(folder.file("out"));
    // The commands run in order. The first one that fails stops the test, and run[0] names which
    // subcommand it was.
    for (const auto& run : separateRuns(folder.path().string(), path("out"))) {
        const auto r = test::runCli(run);
        ASSERT_EQ(r.exitCode, 0) << run[0] << ": " << r.err;
    }
    expectOneProgram(path("out"));
}

} // namespace
