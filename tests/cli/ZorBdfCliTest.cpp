// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel fonts and BDF files on the command line: a new font from a BDF, the font back as BDF, the
// characters of a font file imported on their baseline.
#include "core/fontgen/BdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using dotwerk::test::readBytes;
using dotwerk::test::runCli;
using dotwerk::test::TempFolder;
using dotwerk::test::writeBytes;

TEST(ZorBdfCli, BdfToLxfToBdfAndBackGivesTheSameFont) {
    TempFolder folder;
    writeBytes(folder.file("neg.bdf"), dotwerk::test::kBdfNegativeOffsets);
    const std::string lxf = folder.file("neg.lxf").string();
    const auto made = runCli({"zor", "new", "--font-file", folder.file("neg.bdf").string(), "-o", lxf});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The file notes where the baseline and the pen lie.
    EXPECT_NE(readBytes(lxf).find("[descent 2] [origin 1]\r\n"), std::string::npos) << readBytes(lxf);

    const auto bdf = runCli({"zor", "export-bdf", lxf});
    ASSERT_EQ(bdf.exitCode, 0) << bdf.err;
    // "j" one column left of its pen, its hook two rows below the baseline, as the source has it.
    EXPECT_NE(bdf.out.find("ENCODING 106\nSWIDTH 500 0\nDWIDTH 3 0\nBBX 2 5 -1 -2\nBITMAP\n40\n40\n40\n40\n80\n"),
              std::string::npos)
        << bdf.out;
    EXPECT_NE(bdf.out.find("FONT_DESCENT 2\n"), std::string::npos);

    writeBytes(folder.file("back.bdf"), bdf.out);
    const std::string again = folder.file("again.lxf").string();
    ASSERT_EQ(runCli({"zor", "new", "--font-file", folder.file("back.bdf").string(), "--name", "negative", "-o", again})
                  .exitCode,
              0);
    EXPECT_EQ(readBytes(again), readBytes(lxf));
}

TEST(ZorBdfCli, CodesFollowTheChosenCharacterSet) {
    TempFolder folder;
    writeBytes(folder.file("cyr.bdf"), dotwerk::test::kBdfSparseCyrillic);
    const std::string lxf = folder.file("cyr.lxf").string();
    ASSERT_EQ(runCli({"zor", "new", "--font-file", folder.file("cyr.bdf").string(), "--charset", "cp1251", "-o", lxf})
                  .exitCode,
              0);
    // U+0410 is 0xC0 in Windows-1251 (0xB0 in the BDF's ISO 8859-5), U+044F is 0xFF.
    const auto shown = runCli({"zor", "show", lxf, "--code", "192"});
    EXPECT_EQ(shown.out.substr(shown.out.find("\ncode")), "\ncode 192 width 4 defined\n###.\n#.#.\n###.\n....\n");
    EXPECT_NE(runCli({"zor", "show", lxf, "--code", "255"}).out.find("defined"), std::string::npos);
    const auto bdf = runCli({"zor", "export-bdf", lxf});
    EXPECT_NE(bdf.out.find("CHARSET_ENCODING \"cp1251\""), std::string::npos) << bdf.out;
    EXPECT_NE(bdf.out.find("ENCODING 192\n"), std::string::npos);
}

TEST(ZorBdfCli, ImportKeepsTheBaselineWhenAsked) {
    TempFolder folder;
    writeBytes(folder.file("prop.bdf"), dotwerk::test::kBdfProportional);
    const std::string lxf = folder.file("p.lxf").string();
    ASSERT_EQ(runCli({"zor", "new", "--range", "46-46", "--cell", "3x7", "-o", lxf}).exitCode, 0);
    const auto rowsOfPeriod = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"zor", "import", lxf, "--font-file", folder.file("prop.bdf").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = runCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string shown = runCli({"zor", "show", lxf}).out;
        return shown.substr(shown.find("defined\n") + 8);
    };
    // By default the ink goes to the top left; with --baseline the period stays on the baseline (row 4
    // of a font 5 rows above it).
    EXPECT_EQ(rowsOfPeriod({}), "#..\n...\n...\n...\n...\n...\n...\n");
    EXPECT_EQ(rowsOfPeriod({"--baseline"}), "...\n...\n...\n...\n#..\n...\n...\n");
}

TEST(ZorBdfCli, RefusesWhatItCannotDo) {
    TempFolder folder;
    writeBytes(folder.file("prop.bdf"), dotwerk::test::kBdfProportional);
    writeBytes(folder.file("not.ttf"), "no font");
    const std::string bdf = folder.file("prop.bdf").string();
    const std::string out = folder.file("x.lxf").string();
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* errPart;
    } cases[] = {
        {{"zor", "new", "--font-file", bdf, "--cell", "8x8", "-o", out}, 2, "--cell"},
        {{"zor", "new", "--font-file", bdf, "--charset", "klingon", "-o", out}, 2, "--charset"},
        {{"zor", "new", "--font-file", bdf, "--range", "200-210", "-o", out}, 1, "no character in the codes 200 to 210"},
        {{"zor", "new", "--font-file", folder.file("not.ttf").string(), "-o", out}, 1, "not.ttf"},
        {{"zor", "import", out}, 2, "--font or --font-file"},
        {{"zor", "import", out, "--font", "DejaVu Sans", "--font-file", bdf, "--size", "8"}, 2, "choose one"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[3] << " " << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}
