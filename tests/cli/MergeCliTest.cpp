// SPDX-License-Identifier: GPL-3.0-or-later
// font --merge: characters of a second font in the same table, on the same baseline.
#include "core/fontgen/BdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using dotwerk::test::runCli;
using dotwerk::test::TempFolder;
using dotwerk::test::writeBytes;

namespace {

// The pixel rows of one glyph's comments in the generated source ("[A]", "[U+2191]").
std::vector<std::string> glyphRows(const std::string& source, const std::string& label) {
    std::vector<std::string> rows;
    auto at = source.find("   " + label + "   ");
    if (at == std::string::npos) return rows;
    at = source.find('\n', at) + 1;
    while (true) {
        const auto end = source.find('\n', at);
        const std::string line = source.substr(at, end - at);
        const auto open = line.find("//   ");
        if (open == std::string::npos) break;
        const auto close = line.find("    //", open + 5);
        rows.push_back(line.substr(open + 5, close - open - 5));
        at = end + 1;
    }
    return rows;
}

// Without the blank rows above and below the ink.
std::vector<std::string> inkRows(std::vector<std::string> rows) {
    const auto blank = [](const std::string& row) { return row.find('#') == std::string::npos; };
    while (!rows.empty() && blank(rows.front())) rows.erase(rows.begin());
    while (!rows.empty() && blank(rows.back())) rows.pop_back();
    return rows;
}

} // namespace

TEST(MergeCli, ArrowsOfOneFontBesideLettersOfAnotherOnOneBaseline) {
    TempFolder folder;
    writeBytes(folder.file("letters.bdf"), dotwerk::test::kBdfProportional);
    writeBytes(folder.file("arrows.bdf"), dotwerk::test::kBdfSparse);
    const auto r = runCli({"font", "--charset", "unicode", "--font-file", folder.file("letters.bdf").string(), "--chars",
                           "im", "--merge", folder.file("arrows.bdf").string() + ":0x2192", "--width", "tight"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The arrow, 3 rows high in its own font, ends on the baseline as "m" does, below the top of "i".
    EXPECT_EQ(glyphRows(r.out, "[m]"), (std::vector<std::string>{".....", ".....", "##.#.", "#.#.#", "#.#.#"}));
    EXPECT_EQ(glyphRows(r.out, "[U+2192]"), (std::vector<std::string>{"...", "...", ".#.", "###", ".#."}));

    // Installed fonts: the arrows are DejaVu Sans's own, the letters Liberation Sans's.
    const auto mixed = runCli({"font", "--charset", "unicode", "--font", "Liberation Sans", "--px", "12", "--chars", "Ag",
                               "--merge", "DejaVu Sans:0x2190-0x2191", "--width", "tight"});
    ASSERT_EQ(mixed.exitCode, 0) << mixed.err;
    const auto arrows = runCli({"font", "--charset", "unicode", "--font", "DejaVu Sans", "--px", "12", "--range",
                                "0x2190-0x2191", "--width", "tight"});
    const auto letters = runCli({"font", "--charset", "unicode", "--font", "Liberation Sans", "--px", "12", "--chars", "Ag",
                                "--width", "tight"});
    for (const char* label : {"[U+2190]", "[U+2191]"}) {
        EXPECT_FALSE(inkRows(glyphRows(mixed.out, label)).empty()) << label;
        EXPECT_EQ(inkRows(glyphRows(mixed.out, label)), inkRows(glyphRows(arrows.out, label))) << label;
    }
    EXPECT_EQ(glyphRows(mixed.out, "[g]"), glyphRows(letters.out, "[g]"));
}

TEST(MergeCli, BadMergeIsBadUsage) {
    for (const char* value : {"DejaVu Sans", ":0x2190", "DejaVu Sans:", "DejaVu Sans:0xZZ"}) {
        const auto r = runCli({"font", "--chars", "A", "--merge", value});
        EXPECT_EQ(r.exitCode, 2) << value << " " << r.err;
        EXPECT_NE(r.err.find("--merge"), std::string::npos) << r.err;
    }
    const auto missing = runCli({"font", "--chars", "A", "--merge", "No Such Family Here:0x41"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("No Such Family Here"), std::string::npos) << missing.err;
}
