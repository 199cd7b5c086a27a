#include "core/fontgen/CharList.h"
#include "core/fontgen/Rasteriser.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dotwerk {
namespace {

// What the walker prints for a strip: "code width" and the glyph's rows.
std::string stripText(const GlyphStrip& strip) {
    std::string text;
    for (const auto& g : strip) {
        text += std::to_string(int(g.code)) + " " + std::to_string(g.picture.width()) + "\n";
        for (int y = 0; y < g.picture.height(); ++y) {
            for (int x = 0; x < g.picture.width(); ++x)
                text += g.picture.pixel(x, y) == kWhite ? '.' : '#';
            text += '\n';
        }
    }
    return text;
}

GlyphStrip dejaVuStrip(int widthMode) {
    FreeTypeRenderer renderer;
    renderer.setFont({"DejaVu Sans", 12, FontStyle::Regular});
    const std::string text = rangeCharacters(8);
    RasterOptions options;
    options.widthMode = widthMode;
    const Band band = measureBand(renderer, text, options);
    return rasteriseGlyphs(renderer, text, text, band, options);
}

class FontCli : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1767225600", 1); }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    test::TempFolder folder;
    std::string path(const std::string& name) const { return folder.file(name).string(); }
};

TEST_F(FontCli, RoundTripThroughTheCompiledFontReproducesEveryGlyph) {
    struct Run {
        const char* orientation;
        const char* width;
        int widthMode;
    };
    for (const Run& run : {Run{"horizontal", "fixed", 0}, Run{"vertical", "tight", 1}}) {
        SCOPED_TRACE(run.orientation);
        const auto result = test::runCli({"font", "--font", "DejaVu Sans", "--size", "12", "--range", "8",
                                          "--orientation", run.orientation, "--width", run.width, "--out-c",
                                          path("DejaVuSans12pt.c"), "--out-h", path("lx_fonts.h")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        test::writeBytes(folder.file("font_walker.c"),
                         test::readBytes(test::testDataPath("fontgen/font_walker.c")));

        const auto build =
            test::compileHostC({path("DejaVuSans12pt.c"), path("font_walker.c")}, path("walker"),
                               {"-I", folder.path().string(), "-DFONT=DejaVuSans12pt", "-DLAST_CHAR=255"});
        ASSERT_EQ(build.exitCode, 0) << build.err;
        const auto walked = test::runProgram(path("walker"), {});
        ASSERT_EQ(walked.exitCode, 0);
        EXPECT_EQ(walked.out, stripText(dejaVuStrip(run.widthMode)));

        const auto avr = test::compileAvrC({path("DejaVuSans12pt.c")}, folder.path().string());
        if (avr.exitCode == -2) GTEST_SKIP() << "avr-gcc is not installed";
        EXPECT_EQ(avr.exitCode, 0) << avr.err;
    }
}

TEST_F(FontCli, SdCardRunWritesTheFileAndTheCompanion) {
    const auto result = test::runCli({"font", "--font", "DejaVu Sans", "--size", "8", "--chars", "AC",
                                      "--sd-card", path("font.bin"), "--sd-pointer", "--out-c", path("f.c"),
                                      "--out-h", path("lx_fonts.h"), "--out-companion", path("lx_fonts.c")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string file = test::readBytes(folder.file("font.bin"));
    ASSERT_GE(file.size(), 11u);
    EXPECT_EQ(std::uint8_t(file[0]), 11); // 2 + 3 x 3 descriptors (A, B, C)
    EXPECT_EQ(file.substr(5, 3), std::string(3, '\0'));
    EXPECT_NE(test::readBytes(folder.file("lx_fonts.c")).find("    {\"DejaV8.bin\"},\r\n"),
              std::string::npos);
    EXPECT_NE(test::readBytes(folder.file("f.c")).find("&FontNames[_DejaVuSans8pt][0]"), std::string::npos);
    // The source and header compile for the AVR (the companion needs the display driver's header).
    const auto avr = test::compileAvrC({path("f.c")}, folder.path().string());
    if (avr.exitCode != -2) {
        EXPECT_EQ(avr.exitCode, 0) << avr.err;
    }
}

TEST_F(FontCli, SdCardFontTooBigForTheFileIsRefusedAndNothingWritten) {
    const auto result = test::runCli({"font", "--font", "DejaVu Sans", "--size", "72", "--range", "8",
                                      "--sd-card", path("big.bin"), "--out-c", path("big.c")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("65536"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(folder.file("big.bin")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("big.c")));
}

TEST_F(FontCli, ReproducibleWithSourceDateEpochAndStartCharacterQuote) {
    const std::vector<std::string> args = {"font",    "--font",           "DejaVu Sans", "--chars",  "'()",
                                           "--out-h", path("lx_fonts.h"), "--out-c",     path("q.c")};
    const auto first = test::runCli(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string source = test::readBytes(folder.file("q.c"));
    ASSERT_EQ(test::runCli(args).exitCode, 0);
    EXPECT_EQ(test::readBytes(folder.file("q.c")), source);
    EXPECT_NE(source.find("2026"), std::string::npos);
    EXPECT_NE(source.find("    '\\'',  //  Start character \r\n"), std::string::npos);
    const auto build = test::compileHostC({path("q.c")}, path("q.o"), {"-c", "-I", folder.path().string()});
    EXPECT_EQ(build.exitCode, 0) << build.err;
}

TEST_F(FontCli, CharactersAddUpAndStdoutIsTheDefault) {
    test::writeBytes(folder.file("chars.txt"), "\xC4\x85\xC5\xBA\n"); // "ąź" in UTF-8
    const auto result = test::runCli(
        {"font", "--font", "DejaVu Sans", "--range", "1", "--chars-file", path("chars.txt"), "--chars", "x"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("// @0   [0]"), std::string::npos);
    EXPECT_NE(result.out.find("   [x]   "), std::string::npos);
    EXPECT_NE(result.out.find("   [\xB9]   "), std::string::npos); // ą as Windows-1250
    EXPECT_NE(result.out.find("   [\x9F]   "), std::string::npos); // ź
}

TEST_F(FontCli, BadInputIsReported) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"font", "--chars", "\xE2\x82\xAC\xE2\x98\x83"}, 1, "Windows-1250"}, // the snowman has no code
        {{"font", "--chars", "  "}, 1, "No characters"},
        {{"font", "--range", "9"}, 2, "--range"},
        {{"font", "--range", "1", "--style", "heavy"}, 2, "--style"},
        {{"font", "--range", "1", "--size", "twelve"}, 2, "--size"},
        {{"font", "--range", "1", "--bogus"}, 2, "--bogus"},
        {{"font", "--range", "1", "--out-companion", "x.c"}, 2, "--sd-card"},
        // A font that is not there is no font Qt may swap in silently; the message offers near names.
        {{"font", "--range", "1", "--font", "NoSuchFontXYZ"}, 1, "Font \"NoSuchFontXYZ\" is not installed"},
        {{"font", "--range", "1", "--font", "dejavu sanz"}, 1, "nearest installed ones: DejaVu Sans"},
        {{"font", "--range", "1", "--font", "Liberation"}, 1, "Liberation"},
    };
    for (const auto& c : cases) {
        const auto result = test::runCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Letter case does not matter to font matching, so neither to the check.
    const auto anyCase = test::runCli({"font", "--range", "1", "--font", "dEJAVU sANS"});
    EXPECT_EQ(anyCase.exitCode, 0) << anyCase.err;
    EXPECT_NE(anyCase.out.find("dEJAVU sANS"), std::string::npos);

    const auto help = test::runCli({"font", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--sd-card"), std::string::npos);
}

} // namespace
} // namespace dotwerk
