// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/CharList.h"
#include "core/shell/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

// One normalisation case. name only labels a failing expectation.
struct CharListCase {
    const char* name;
    std::string text;
    std::string expected;
};

// normaliseChars removes blanks and line breaks, trims tabs and control characters at the ends,
// keeps one copy of each byte, and sorts by unsigned byte value. Some literals are split in two
// because a hex escape would otherwise absorb the following letter: "\x01a" would be read as the
// single escape \x01a.
TEST(CharList, NormaliseCases) {
    const CharListCase cases[] = {
        {"blank and line break dropped, duplicates once", "b a\r\nab", "ab"},
        {"sorted ascending", "zyxA1", "1Axyz"},
        {"blanks and line breaks only", "  \r\n \n", ""},
        {"empty", "", ""},
        {"tab inside stays", "a\tb", "\tab"},
        {"tab and control characters at the ends go",
         "\t\x01"
         "a\x1f\t",
         "a"},
        {"high codes sort after ASCII (unsigned)",
         "\xB9"
         "a\xA5",
         "a\xA5\xB9"},
        {"code 255 and 127", "\xFF\x7F", "\x7F\xFF"},
        {"digits twice give each once", "01234567890123456789", "0123456789"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normaliseChars(c.text), c.expected) << c.name;
}

// Range 0 holds the printable codes 33 to 126, which makes 94 characters. Range 2 runs from 'A' to
// 'z' and includes the six punctuation codes between 'Z' and 'a', so '[' sits at index '[' - 'A'.
TEST(CharList, RangesHoldTheirCharacters) {
    ASSERT_EQ(rangeCaptions().size(), std::size_t(kRangeCount));
    EXPECT_EQ(rangeCharacters(0).size(), 94u);
    EXPECT_EQ(rangeCharacters(1), "0123456789");
    EXPECT_EQ(rangeCharacters(2).size(), std::size_t('z' - 'A' + 1)); // with the six between Z and a
    EXPECT_EQ(rangeCharacters(2).find('['), std::size_t('[' - 'A'));
    EXPECT_EQ(rangeCharacters(3).front(), 'a');
    EXPECT_EQ(rangeCharacters(4).back(), 'Z');
    EXPECT_EQ(rangeCharacters(5).size(), 18u);
    EXPECT_EQ(rangeCharacters(6) + "", "\xB9\xEA\xE6\xB3\xF1\xF3\x9C\xBF\x9F");
    EXPECT_EQ(rangeCharacters(7), "\xA5\xCA\xC6\xA3\xD1\xD3\x8C\xAF\x8F");
    const std::string all = rangeCharacters(8);
    // Code 127 follows directly after 126 at index 127 - 33 = 94. Normalising the list changes
    // nothing because it is already sorted and free of duplicates.
    ASSERT_EQ(all.size(), 223u); // 127 and the codes Windows-1250 leaves undefined included
    EXPECT_EQ(all.find('\x7F'), std::size_t(127 - 33));
    EXPECT_EQ(normaliseChars(all), all);
    // Indices past the last range, and negative ones, give an empty string instead of failing.
    EXPECT_EQ(rangeCharacters(9), "");
    EXPECT_EQ(rangeCharacters(-1), "");
    // The caption literal is split because "\xB3e" would otherwise be read as a single hex escape.
    EXPECT_EQ(rangeCaptions()[3], "Ma\xB3"
                                  "e litery (a-z)");
}

// Appending does not remove duplicates: adding the digits twice gives them twice, and only
// normaliseChars later reduces them. Index -1 leaves the text as it was.
TEST(CharList, AddRangeAppendsOrTakesTheNationalEntry) {
    const auto& captions = rangeCaptions();
    EXPECT_EQ(addRangeText("x", 1, captions, false), "x0123456789");
    EXPECT_EQ(addRangeText(addRangeText("", 1, captions, false), 1, captions, false), "01234567890123456789");
    EXPECT_EQ(addRangeText("x", -1, captions, false), "x");
    // With the national list the chosen entry's own text replaces the text.
    EXPECT_EQ(addRangeText("old", 0, captions, true), "Wszystkie");
    EXPECT_EQ(addRangeText("old", -1, captions, true), "old");
}

// When the file is missing, loadNationalList creates it, including the missing Dotwerk folder,
// writes the captions one per CRLF line, and returns them. The first line is the 9-character first
// caption plus "\r\n", 11 bytes.
TEST(CharList, NationalListCreatesTheFileWithTheCaptionsThenReadsIt) {
    test::TempFolder folder;
    const auto file = folder.file("Dotwerk/national_characters.txt");
    const auto entries = loadNationalList(file, rangeCaptions());
    EXPECT_EQ(entries, rangeCaptions());
    const std::string written = test::readBytes(file);
    EXPECT_EQ(written.substr(0, 11), "Wszystkie\r\n");

    // Once the file exists, its own CRLF-separated lines are returned in place of the captions.
    test::writeBytes(file, "\xA5\xCA\r\n\xC6\xA3\r\n");
    EXPECT_EQ(loadNationalList(file, rangeCaptions()), (std::vector<std::string>{"\xA5\xCA", "\xC6\xA3"}));

    // The parent "a-file" is made a regular file, so the list can be neither created nor read, and
    // the call throws DotwerkError.
    const auto unwritable = folder.file("a-file/national_characters.txt");
    test::writeBytes(folder.file("a-file"), "x");
    EXPECT_THROW(loadNationalList(unwritable, rangeCaptions()), DotwerkError);
}

TEST(CharList, LineBreaksBecomeCrlf) {
    // Each of LF, CRLF and lone CR becomes exactly one CRLF. An existing CRLF is not doubled.
    EXPECT_EQ(withCrlfBreaks("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
}

} // namespace
} // namespace dotwerk
