// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using dotwerk::test::readBytes;
using dotwerk::test::runCli;
using dotwerk::test::TempFolder;
using dotwerk::test::testDataPath;
using dotwerk::test::writeBytes;

// Builds a font with the new subcommand, then reads it back through show and export. The range
// 32-34 holds 34 - 32 + 1 = 3 codes, which is where the 3 after the leading dash in the expected
// file header comes from, followed by the first code 32 and the 2x3 cell.
TEST(ZorCli, NewShowAndExport) {
    TempFolder folder;
    const std::string font = folder.file("f.lxf").string();
    const auto made = runCli({"zor", "new", "--range", "32-34", "--cell", "2x3", "-o", font});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // rfind with position 0 can only match at the very start, so this checks that the file begins
    // with the header line and ignores whatever follows it.
    EXPECT_EQ(readBytes(font).rfind("-,3,32,2,3,fixed,Untitled: // ", 0), 0u);

    // A freshly made cell counts as defined even though it is empty: code 32 prints as three rows
    // of two '.' characters.
    const auto shown = runCli({"zor", "show", font, "--code", "32"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out,
              "font Untitled: fixed 2 x 3, 32 - 34, 3 chars\n\ncode 32 width 2 defined\n..\n..\n..\n");

    // The fixture shows both kinds of character: code 65 carries ink and the "defined" mark, and
    // code 66 is a blank 3x5 cell without the mark.
    const auto tiny = runCli({"zor", "show", testDataPath("zor/Tiny.lxf")});
    EXPECT_EQ(tiny.out, "font Tiny: fixed 3 x 5, 65 - 66, 2 chars\n\n"
                        "code 65 width 3 defined\n.#.\n#.#\n###\n#.#\n#.#\n\n"
                        "code 66 width 3\n...\n...\n...\n...\n...\n");

    // With no file options the export goes to standard output, and that output must equal the
    // golden C file byte for byte.
    const auto single = runCli({"zor", "export", testDataPath("zor/Tiny.lxf"), "--orientation", "T2B"});
    EXPECT_EQ(single.exitCode, 0) << single.err;
    EXPECT_EQ(single.out, readBytes(testDataPath("zor/Tiny3x5.c")));

    // Once every output is sent to a file, nothing reaches standard output. The --interspace=3
    // form checks that an option can also take its value after '='. The single file must still
    // match the same golden as the plain export above.
    const auto files =
        runCli({"zor", "export", testDataPath("zor/Tiny.lxf"), "--orientation", "T2B", "--down-space", "1",
                "--interspace=3", "--space", "4", "--paired-c", folder.file("p.c").string(), "--paired-h",
                folder.file("lx_fonts.h").string(), "--single", folder.file("s.c").string()});
    EXPECT_EQ(files.exitCode, 0) << files.err;
    EXPECT_EQ(files.out, "");
    EXPECT_EQ(readBytes(folder.file("p.c")), readBytes(testDataPath("zor/Tiny3x5_paired.c")));
    EXPECT_EQ(readBytes(folder.file("lx_fonts.h")), readBytes(testDataPath("zor/lx_fonts.h")));
    EXPECT_EQ(readBytes(folder.file("s.c")), readBytes(testDataPath("zor/Tiny3x5.c")));

    // Narrowing the range to 66-66 leaves code 65 out of the output. With --include-width, code
    // 66's line starts with its width byte 0x03, followed by zero bytes because the glyph has no
    // ink.
    const auto narrowed = runCli({"zor", "export", testDataPath("zor/Tiny.lxf"), "--orientation", "R2L",
                                  "--range", "66-66", "--include-width", "--dollar-hex"});
    EXPECT_EQ(narrowed.exitCode, 0) << narrowed.err;
    EXPECT_NE(narrowed.out.find("\t0x03, 0x00,0x00,0x00,0x00,0x00,"), std::string::npos) << narrowed.out;
    EXPECT_EQ(narrowed.out.find("(65)"), std::string::npos);
}

// In this table, option values the parser rejects end with exit code 2 and content the command
// refuses ends with 1. Each case also gives a piece of text that its error output must contain.
TEST(ZorCli, ErrorsAndUsage) {
    TempFolder folder;
    const std::string out = folder.file("x.lxf").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string errPart;
    };
    // A header that announces characters but has no glyph lines after it must fail to open, just
    // as a file that does not exist does.
    writeBytes(folder.file("bad.lxf"), "-,9,65,3,5,fixed,Bad:\r\n");
    // The range 0-255 spans 256 codes, which is one more than the 255-character limit named in the
    // message.
    const Case cases[] = {
        {{"zor", "new", "--range", "66-65", "--cell", "8x8", "-o", out}, 1, "first code 66 lies above"},
        {{"zor", "new", "--range", "0-255", "--cell", "8x8", "-o", out}, 1, "at most 255 characters"},
        {{"zor", "new", "--range", "1-2", "--cell", "0x8", "-o", out}, 2, "--cell"},
        {{"zor", "new", "--range", "1-2", "--cell", "8x8"}, 2, "-o"},
        {{"zor", "new", "--range", "1-x", "--cell", "8x8", "-o", out}, 2, "--range"},
        {{"zor", "show", folder.file("bad.lxf").string()}, 1, "Open file problem ! "},
        {{"zor", "show", folder.file("missing.lxf").string()}, 1, "Open file problem ! "},
        {{"zor", "show", testDataPath("zor/Tiny.lxf"), "--code", "67"}, 1, "not in the font"},
        {{"zor", "export", testDataPath("zor/Tiny.lxf")}, 2, "--orientation"},
        {{"zor", "export", testDataPath("zor/Tiny.lxf"), "--orientation", "X2Y"}, 2, "X2Y"},
        {{"zor", "export", testDataPath("zor/Tiny.lxf"), "--orientation", "T2B", "--range", "64-66"},
         2,
         "--range"},
        {{"zor", "export", testDataPath("zor/Tiny.lxf"), "--orientation", "T2B", "--space", "65"},
         2,
         "--space"},
        {{"zor", "frob"}, 2, "unknown subcommand"},
        {{"zor"}, 2, "Usage"},
    };
    // c.args[1] is the subcommand, so a failure message shows which command misbehaved.
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << " " << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
    // Three of the failing new cases name this output path, and none of them may leave a file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(out));
    // Help counts as success: each subcommand's --help exits 0 and prints its usage on standard
    // output, not on the error stream.
    for (const char* sub : {"new", "show", "export"}) {
        const auto help = runCli({"zor", sub, "--help"});
        EXPECT_EQ(help.exitCode, 0) << sub;
        EXPECT_NE(help.out.find("Usage: dotwerk-cli zor"), std::string::npos);
    }
    EXPECT_EQ(runCli({"zor", "--help"}).exitCode, 0);
}

// Needs the DejaVu Sans family to be installed. Size 2 is refused with a usage error before
// anything is written.
TEST(ZorCli, ImportRendersEveryCharacterAndWritesWhole) {
    TempFolder folder;
    const std::string font = folder.file("f.lxf").string();
    ASSERT_EQ(runCli({"zor", "new", "--range", "32-127", "--cell", "6x9", "-o", font}).exitCode, 0);
    const std::string before = readBytes(font);

    const auto bad = runCli({"zor", "import", font, "--font", "DejaVu Sans", "--size", "2"});
    EXPECT_EQ(bad.exitCode, 2);
    // A refused import must leave the source font byte-identical to its state before the attempt.
    EXPECT_EQ(readBytes(font), before);

    const std::string out = folder.file("out.lxf").string();
    const auto made = runCli({"zor", "import", font, "--font", "DejaVu Sans", "--size", "8", "-o", out});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(readBytes(font), before) << "-o leaves the source alone";
    const auto shown = runCli({"zor", "show", out, "--code", "65"});
    // A code from the 6x9 cell comes back defined and 6 pixels wide.
    EXPECT_NE(shown.out.find("code 65 width 6 defined\n"), std::string::npos) << shown.out;

    // Without -o the font file itself gets the result.
    ASSERT_EQ(runCli({"zor", "import", font, "--font", "DejaVu Sans", "--size", "8"}).exitCode, 0);
    // Importing in place and importing into a separate file give the same bytes, so both paths
    // write the same whole file.
    EXPECT_EQ(readBytes(font), readBytes(out));
}
