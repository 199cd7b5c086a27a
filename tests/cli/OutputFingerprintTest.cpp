// SPDX-License-Identifier: GPL-3.0-or-later
// Every command's output, byte for byte, against fingerprints recorded from a known good build.
// Start-up and rasteriser changes must not move a single byte; when one of these fails on purpose
// (a deliberate format change), re-record the fingerprint printed by the failure.
// The font cases depend on the installed DejaVu and Liberation fonts (Debian 12's packages).

#include "core/fontgen/OutputProfile.h"
#include "core/shell/Picture.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace dotwerk;

namespace {

std::string fingerprint(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a 64
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%zu:%016" PRIx64, bytes.size(), h);
    return text;
}

// Smooth colour ramps with a fixed pseudo-random speckle: every threshold, scale and 565 rounding
// path sees varied values.
Picture rampPicture(int w, int h) {
    Picture p(w, h);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int speckle = int(seed >> 28);
            p.setPixel(
                x, y, rgb((x * 255 / w + speckle) & 255, (y * 255 / h) & 255, ((x + y) * 7 + speckle) & 255));
        }
    return p;
}

struct Case {
    const char* name;
    std::vector<std::string> args;    // "@" stands for the temporary folder
    std::vector<const char*> outputs; // files to fingerprint; "-" is stdout
    std::vector<const char*> expected;
};

class OutputFingerprints : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
        savePicturePng(rampPicture(640, 480), QString::fromStdString(path("ramp.png")));
        test::writeBytes(folder.file("table.txt"), "0xFF, 0x81, 0x42, 0x3C,\r\n0x18, 0x00, 0xAA, 0x55, 0x0F");
        OutputProfile wide = OutputProfile::startValues();
        wide.type16 = "uint32_t";
        saveProfile(folder.file("wide.ini"), wide);
    }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    std::string path(const std::string& name) const { return folder.file(name).string(); }

    void check(const Case& c) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (auto a : c.args) {
            if (const auto at = a.find('@'); at != std::string::npos)
                a.replace(at, 1, folder.path().string() + "/");
            args.push_back(a);
        }
        const auto result = test::runCli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_EQ(c.outputs.size(), c.expected.size());
        for (std::size_t i = 0; i < c.outputs.size(); ++i) {
            const std::string out = c.outputs[i];
            const std::string bytes = out == "-" ? result.out : test::readBytes(folder.file(out));
            EXPECT_EQ(fingerprint(bytes), c.expected[i]) << c.name << " output " << out;
        }
    }
    test::TempFolder folder;
};

TEST_F(OutputFingerprints, FontCommand) {
    const Case cases[] = {
        // A header of its own name: the source includes it by that name, and its guards let it stand
        // beside other fonts' headers (with lx_fonts.h: 254518:7db8a2f7281a057f, 1829:351bebc5095962d5).
        {"DejaVu Sans 12 range 8 fixed",
         {"font", "--font", "DejaVu Sans", "--size", "12", "--range", "8", "--out-c", "@f.c", "--out-h",
          "@f.h"},
         {"f.c", "f.h"},
         {"254511:361e1d53b84eebbc", "1978:1970e42a050a7cbc"}},
        // 370 kB of glyphs: their offsets need a wider type than uint16_t, which the profile gives.
        {"DejaVu Sans 72 range 8 fixed vertical",
         {"font", "--font", "DejaVu Sans", "--size", "72", "--range", "8", "--orientation", "vertical", "--profile",
          "@wide.ini"},
         {"-"},
         // FreeType's pixels above 64 px (until the one renderer, Qt's outline filler gave 5723846:c44b9c7428f2dd63).
         {"5675901:f1be456b06a9dbd3"}},
        {"Liberation Serif 20 italic tight",
         {"font", "--font", "Liberation Serif", "--size", "20", "--style", "italic", "--width", "tight",
          "--range", "0", "--chars", "ąęłżź"},
         {"-"},
         {"122909:ee31190240fd61cd"}},
        {"DejaVu Sans Mono 9 bold, SD card",
         {"font", "--font", "DejaVu Sans Mono", "--size", "9", "--style", "bold", "--range", "1", "--sd-card",
          "@f.bin", "--out-c", "@f.c", "--out-h", "@lx_fonts.h", "--out-companion", "@lx_fonts.c"},
         {"f.bin", "f.c", "lx_fonts.h", "lx_fonts.c"},
         {"122:11a521301206881a", "840:712516730c038a70", "1823:f8783ad94cfdd3dd", "373:c793ba3d365848fb"}},
    };
    for (const auto& c : cases)
        check(c);
}

TEST_F(OutputFingerprints, PictureCommands) {
    const Case cases[] = {
        // The C texts declare their table extern first, to link from C++ as well (before: 6074:8be712179f760d77).
        {"mono RLE C text",
         {"mono", "@ramp.png", "--size", "128x64", "--rle", "-o", "@m.c"},
         {"m.c"},
         {"2176:657ad80b1b848d1e"}},
        {"mono L2R inverted binary",
         {"mono", "@ramp.png", "--orientation", "L2R", "--inverted", "--level", "0x404040", "--format", "bin",
          "-o", "@m.bin"},
         {"m.bin"},
         {"38405:75350e04b29f210f"}},
        {"mono BMP",
         {"mono", "@ramp.png", "--size", "100x37", "--white-background", "--format", "bmp", "-o", "@m.bmp"},
         {"m.bmp"},
         {"11154:eb06c089efc8f630"}},
        {"hex",
         {"hex", "@table.txt", "--width", "16", "--height", "5", "-o", "@h.png"},
         {"h.png"},
         {"126:3e7cfd2464458c5b"}},
        {"rgb 565",
         {"rgb", "@ramp.png", "--size", "320x240", "--format", "565", "-o", "@r.rg5"},
         {"r.rg5"},
         {"153605:3e09ac2d48c2a025"}},
        {"rgb 888 C",
         {"rgb", "@ramp.png", "--zoom", "10", "--c", "--name", "pic.png"},
         {"-"},
         {"47125:6f0510a863825b9a"}}, // before the extern declaration: 47091:07cf4ddf57a31e5a
        {"rgb-read", {"rgb-read", "@r.rg5", "-o", "@back.png"}, {"back.png"}, {"47780:c4b8f4e5ff6520d2"}},
    };
    for (const auto& c : cases)
        check(c);
}

TEST_F(OutputFingerprints, ZorCommands) {
    const Case cases[] = {
        {"zor new",
         {"zor", "new", "--range", "30-90", "--cell", "5x7", "--name", "Five", "-o", "@z.lxf"},
         {"z.lxf"},
         {"6618:1676ad479f64b6fc"}},
        {"zor show", {"zor", "show", "@z.lxf", "--code", "65"}, {"-"}, {"101:1ae36f6a036873c4"}},
        {"zor export",
         {"zor", "export", test::testDataPath("zor/Tiny.lxf"), "--orientation", "B2T", "--include-width",
          "--paired-c", "@p.c", "--paired-h", "@lx_fonts.h", "--single", "@s.c"},
         {"p.c", "lx_fonts.h", "s.c"},
         // The single source declares its table extern first (before: 476:90f92733c7a0e2b5).
         {"1080:d12f1f65762db735", "1770:52e99ed95d9b9f57", "515:d3afa194558cbc89"}},
        {"zor export, a header of its own name",
         {"zor", "export", test::testDataPath("zor/Tiny.lxf"), "--orientation", "B2T", "--paired-c", "@p.c",
          "--paired-h", "@p.h"},
         {"p.c", "p.h"},
         {"1073:07358d0c312d063e", "1892:828100455c527602"}},
    };
    for (const auto& c : cases)
        check(c);
}

} // namespace
