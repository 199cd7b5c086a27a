// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts by path: a BDF drawn as it is, a TrueType file drawing what the installed family draws.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dotwerk {
namespace {

// "i" narrow, "m" wide, "." on the baseline, "g" below it.
const char* const kBdf = R"(STARTFONT 2.1
FONT -test-tiny-medium-r-normal--7-70-75-75-p-40-iso10646-1
SIZE 7 75 75
FONTBOUNDINGBOX 5 7 0 -2
STARTPROPERTIES 5
FAMILY_NAME "Tiny"
PIXEL_SIZE 7
FONT_ASCENT 5
FONT_DESCENT 2
CHARSET_REGISTRY "ISO10646"
ENDPROPERTIES
CHARS 4
STARTCHAR i
ENCODING 105
SWIDTH 285 0
DWIDTH 2 0
BBX 1 5 0 0
BITMAP
80
00
80
80
80
ENDCHAR
STARTCHAR m
ENCODING 109
SWIDTH 857 0
DWIDTH 6 0
BBX 5 3 0 0
BITMAP
D0
A8
A8
ENDCHAR
STARTCHAR period
ENCODING 46
SWIDTH 285 0
DWIDTH 2 0
BBX 1 1 0 0
BITMAP
80
ENDCHAR
STARTCHAR g
ENCODING 103
SWIDTH 571 0
DWIDTH 4 0
BBX 3 4 0 -2
BITMAP
E0
A0
E0
20
ENDCHAR
ENDFONT
)";

class FontFileCli : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1767225600", 1); }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    std::string path(const std::string& name) const { return folder.file(name).string(); }
    test::TempFolder folder;
};

TEST_F(FontFileCli, ABdfIsDrawnAsItIsAtItsOwnSize) {
    test::writeBytes(folder.file("tiny.bdf"), kBdf);
    // No size is given: a BDF is drawn at its own 7 px size. "tight" keeps each glyph only as wide
    // as its ink.
    const auto made = test::runCli({"font", "--font-file", path("tiny.bdf"), "--chars", "m.g", "--width", "tight",
                                    "--out-c", path("f.c"), "--out-h", path("f.h")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string source = test::readBytes(folder.file("f.c"));
    // Named after the family and its size in pixels; the band runs from the top of "m" to the
    // bottom of "g": three rows above the baseline, two below.
    EXPECT_NE(source.find("Tiny7px"), std::string::npos) << source;
    EXPECT_NE(source.find("    5,  // Character height "), std::string::npos) << source;
    // "." sits on the baseline, the last row above the descent; "m" is its bitmap row for row.
    EXPECT_NE(source.find("[.]   (1 px wide) \r\n     0x00,  //   .    //\r\n     0x00,  //   .    //\r\n"
                          "     0x80,  //   #    //\r\n     0x00,"),
              std::string::npos)
        << source;
    EXPECT_NE(source.find("     0xD0,  //   ##.#.    //\r\n     0xA8,  //   #.#.#    //\r\n     0xA8,  //   #.#.#    //"),
              std::string::npos)
        << source;

    // Each case is appended to the same --font-file base arguments. A missing glyph is refused
    // with exit code 1, while a clashing size or font option is refused with 2.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } refused[] = {
        {{"--chars", "mx"}, 1, "has no glyph for \"x\" (U+0078)"},
        {{"--chars", "m", "--px", "12"}, 2, "its own size, 7 px"},
        {{"--chars", "m", "--font", "DejaVu Sans"}, 2, "--font and --font-file"},
    };
    for (const auto& r : refused) {
        std::vector<std::string> args = {"font", "--font-file", path("tiny.bdf")};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const auto result = test::runCli(args);
        EXPECT_EQ(result.exitCode, r.exitCode) << r.message;
        EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
    }
    // A missing file is a refusal with code 1, and the message names the path that was given.
    const auto missing = test::runCli({"font", "--font-file", path("none.bdf"), "--chars", "m"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.bdf"), std::string::npos) << missing.err;
    test::writeBytes(folder.file("bad.bdf"), "STARTFONT 2.1\nFONTBOUNDINGBOX 5 x 0 0\n");
    const auto bad = test::runCli({"font", "--font-file", path("bad.bdf"), "--chars", "m"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("BDF line 2"), std::string::npos) << bad.err;
}

TEST_F(FontFileCli, ATrueTypeFileDrawsWhatItsInstalledFamilyDraws) {
    const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not installed";
    // The characters are A, g and ą in UTF-8. Both runs write the same f.h, so only the two .c
    // files are compared.
    const auto byFile = test::runCli({"font", "--font-file", file, "--px", "14", "--chars", "Ag\xC4\x85",
                                      "--out-c", path("file.c"), "--out-h", path("f.h")});
    ASSERT_EQ(byFile.exitCode, 0) << byFile.err;
    const auto byFamily = test::runCli({"font", "--font", "DejaVu Sans", "--px", "14", "--chars", "Ag\xC4\x85",
                                        "--out-c", path("family.c"), "--out-h", path("f.h")});
    ASSERT_EQ(byFamily.exitCode, 0) << byFamily.err;
    // Byte-identical sources mean the font file and its installed family went through the same
    // rendering.
    EXPECT_EQ(test::readBytes(folder.file("file.c")), test::readBytes(folder.file("family.c")));
    // Something FreeType cannot read is refused.
    test::writeBytes(folder.file("junk.ttf"), "not a font");
    // A file that FreeType cannot read fails with exit code 1 and a "cannot read" message, rather
    // than being replaced by another font.
    const auto junk = test::runCli({"font", "--font-file", path("junk.ttf"), "--chars", "A"});
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_NE(junk.err.find("cannot read"), std::string::npos) << junk.err;
}

} // namespace
} // namespace dotwerk
