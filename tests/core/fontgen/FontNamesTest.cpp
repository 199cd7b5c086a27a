// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontNames.h"

#include <gtest/gtest.h>

using namespace dotwerk;

namespace {
// The installed family list shared by the tests below. C059 is there to exercise names that differ
// by only a few characters.
const std::vector<std::string> kInstalled = {"DejaVu Sans",     "DejaVu Sans Mono", "DejaVu Serif", "Liberation Sans",
                                             "Liberation Serif", "Nimbus Sans",      "C059"};
} // namespace

// Matching is exact apart from letter case. A prefix or a trailing blank does not match, and an
// empty list matches nothing.
TEST(FontNames, InstalledIgnoresLetterCaseOnly) {
    EXPECT_TRUE(isFamilyAmong("dejavu SANS", kInstalled));
    EXPECT_FALSE(isFamilyAmong("DejaVu", kInstalled));
    EXPECT_FALSE(isFamilyAmong("DejaVu Sans ", kInstalled));
    EXPECT_FALSE(isFamilyAmong("Arial", {}));
}

// Names the wanted text begins with, or that begin with it, come first, ordered by edit distance,
// and ties are broken by name. Every case here returns three names, and passing a limit of 1
// returns one.
TEST(FontNames, NearestNamesPutPrefixesFirstThenEditDistance) {
    const struct {
        const char* wanted;
        std::vector<std::string> nearest;
    } cases[] = {
        {"dejavu sanz", {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}},
        {"Liberation", {"Liberation Sans", "Liberation Serif", "Nimbus Sans"}}, // both begin with it
        {"DejaVu Sans Mono Bold", {"DejaVu Sans Mono", "DejaVu Sans", "DejaVu Serif"}}, // it begins with them
        {"C95", {"C059", "DejaVu Sans", "Nimbus Sans"}}, // equally far: by name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(nearestFamilies(c.wanted, kInstalled), c.nearest);
    }
    EXPECT_EQ(nearestFamilies("x", kInstalled, 1).size(), 1u);
    // With nothing installed there is nothing to suggest.
    EXPECT_TRUE(nearestFamilies("x", {}).empty());
}

// The nearest names are joined with ", ". An empty list switches the message to say that no font
// is installed.
TEST(FontNames, MessageNamesTheFontAndTheNearestOnes) {
    EXPECT_EQ(unknownFamilyMessage("Foo", {"Foa", "Fob"}),
              "Font \"Foo\" is not installed; the nearest installed ones: Foa, Fob");
    EXPECT_EQ(unknownFamilyMessage("Foo", {}), "Font \"Foo\" is not installed; no font is installed");
}
