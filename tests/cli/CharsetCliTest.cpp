// SPDX-License-Identifier: GPL-3.0-or-later
// Character sets of the font generator: every code page's characters come back through that code
// page, and a sparse Unicode set is found by a firmware-style lookup, compiled by the real compilers.

#include "core/shell/CharacterSet.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

namespace dotwerk {
namespace {

// Includes the generated source and prints the code of every character the table holds, as firmware
// indexing FONT_INFO from its start character would: a gap is { 0, 0 }, a character has a width or
// an offset (a combining mark may have no width).
const char* const kTableWalker = "#include <stdio.h>\n"
                                 "#include \"f.c\"\n"
                                 "int main(void) {\n"
                                 "    unsigned k, n = sizeof FDescriptors / sizeof FDescriptors[0];\n"
                                 "    for (k = 0; k < n; ++k)\n"
                                 "        if (k == 0 || FDescriptors[k].widthBits || FDescriptors[k].offset)\n"
                                 "            printf(\"%u\\n\", F.startChar + k);\n"
                                 "    return 0;\n"
                                 "}\n";

// A firmware's lookup in a font of blocks: a binary search over the sorted runs. Prints every code
// of 0..0x2FFF it finds, with the width of its descriptor.
const char* const kBlockWalker =
    "#include <stdio.h>\n"
    "#include <stdint.h>\n"
    "#include \"f.c\"\n"
    "static const FONT_CHAR_INFO *find(const FONT_BLOCK_INFO *font, uint32_t c) {\n"
    "    uint16_t lo = 0, hi = font->blockCount;\n"
    "    while (lo < hi) {\n"
    "        const uint16_t mid = (uint16_t)((lo + hi) / 2);\n"
    "        const FONT_CHAR_BLOCK *b = &font->blocks[mid];\n"
    "        if (c < b->firstChar) hi = mid;\n"
    "        else if (c >= b->firstChar + b->charCount) lo = (uint16_t)(mid + 1);\n"
    "        else return &font->charInfo[b->charInfoIndex + (c - b->firstChar)];\n"
    "    }\n"
    "    return 0;\n"
    "}\n"
    "int main(void) {\n"
    "    uint32_t c;\n"
    "    for (c = 0; c < 0x3000; ++c) {\n"
    "        const FONT_CHAR_INFO *info = find(&F, c);\n"
    "        if (info) printf(\"%lu %u\\n\", (unsigned long)c, (unsigned)info->widthBits);\n"
    "    }\n"
    "    return 0;\n"
    "}\n";

class CharsetCli : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1767225600", 1); }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    std::string path(const std::string& name) const { return folder.file(name).string(); }
    test::TempFolder folder;
};

TEST_F(CharsetCli, EveryCodePageGivesBackTheCharactersAskedFor) {
    test::writeBytes(folder.file("walker.c"), kTableWalker);
    for (const CharacterSet& set : characterSets()) {
        if (set.isWide()) continue;
        SCOPED_TRACE(set.name());
        // Every character of the page above ASCII that DejaVu Sans draws, and a few letters.
        std::u32string asked = U"Az";
        for (CharCode code = 0xA1; code <= 0xFF; ++code)
            if (const auto c = set.toUnicode(code); c && *c != 0xAD) asked += *c;
        const auto made = test::runCli({"font", "--font", "DejaVu Sans", "--px", "12", "--charset", set.name(),
                                        "--chars", codePointsToUtf8(asked), "--name", "F", "--out-c", path("f.c"),
                                        "--out-h", path("f.h")});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const auto built = test::compileHostC({path("walker.c")}, path("walker"), {"-I", folder.path().string()});
        ASSERT_EQ(built.exitCode, 0) << built.err;
        const auto walked = test::runProgram(path("walker"), {});
        ASSERT_EQ(walked.exitCode, 0);
        std::set<char32_t> back;
        std::istringstream codes(walked.out);
        for (unsigned code = 0; codes >> code;) {
            const auto c = set.toUnicode(code);
            ASSERT_TRUE(c.has_value()) << code;
            back.insert(*c);
        }
        EXPECT_EQ(back, std::set<char32_t>(asked.begin(), asked.end()));
    }
    // A character the page lacks is refused, naming it.
    const auto refused = test::runCli({"font", "--charset", "cp1251", "--chars", "\xC4\x85"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Windows-1251"), std::string::npos) << refused.err;
    EXPECT_EQ(test::runCli({"font", "--charset", "cp437", "--chars", "A"}).exitCode, 2);
}

TEST_F(CharsetCli, ASparseUnicodeSetIsFoundByAFirmwareLookup) {
    test::writeBytes(folder.file("walker.c"), kBlockWalker);
    // Three blocks: the capitals, the degree sign, four arrows.
    const auto made = test::runCli({"font", "--font", "DejaVu Sans", "--px", "12", "--charset", "unicode", "--range",
                                    "0x41-0x5A,0xB0,U+2190-U+2193", "--name", "F", "--out-c", path("f.c"),
                                    "--out-h", path("f.h")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string source = test::readBytes(folder.file("f.c"));
    EXPECT_NE(source.find("FONT_BLOCK_INFO"), std::string::npos);

    const auto built = test::compileHostC({path("walker.c")}, path("walker"), {"-I", folder.path().string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const auto walked = test::runProgram(path("walker"), {});
    ASSERT_EQ(walked.exitCode, 0);
    std::set<unsigned long> found;
    std::istringstream lines(walked.out);
    for (unsigned long code = 0, width = 0; lines >> code >> width;) {
        EXPECT_GT(width, 0u) << code;
        found.insert(code);
    }
    std::set<unsigned long> expected = {0xB0, 0x2190, 0x2191, 0x2192, 0x2193};
    for (unsigned long c = 0x41; c <= 0x5A; ++c) expected.insert(c);
    EXPECT_EQ(found, expected);

    // The source and header as the AVR compiles them, warnings as errors.
    test::writeBytes(folder.file("use.c"), "#include \"f.h\"\nuint16_t blocks(void) { return F.blockCount; }\n");
    const auto avr = test::compileAvrC({path("f.c"), path("use.c")}, folder.path().string());
    if (avr.exitCode == -2) GTEST_SKIP() << "avr-gcc is not installed";
    EXPECT_EQ(avr.exitCode, 0) << avr.err;
}

} // namespace
} // namespace dotwerk
