// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/AssetOptions.h"

#include <gtest/gtest.h>

using namespace dotwerk;

TEST(AssetOptions, ManifestSectionsAreAddedOrReplacedInPlace) {
    const std::string manifest = "; firmware assets\r\n"
                                 "[font:small]\r\n"
                                 "font = DejaVu Sans\r\n"
                                 "\r\n"
                                 "; the logo, made in the graphics tab\r\n"
                                 "[mono:logo]\r\n"
                                 "input = old.png\r\n"
                                 "rle = true\r\n"
                                 "\r\n"
                                 "[rgb:splash]\r\n"
                                 "input = s.jpg\r\n";
    const AssetOptions logo = {{"input", "art/logo.png"}, {"size", "128x64"}, {"out", "gen/logo.c"}};
    // Replacing rewrites only the body of [mono:logo]; the comments, the blank line before
    // [rgb:splash] and the CRLF endings stay as they were.
    const std::string replaced = putManifestSection(manifest, "mono", "logo", logo);
    EXPECT_EQ(replaced, "; firmware assets\r\n"
                        "[font:small]\r\n"
                        "font = DejaVu Sans\r\n"
                        "\r\n"
                        "; the logo, made in the graphics tab\r\n"
                        "[mono:logo]\r\n"
                        "input = art/logo.png\r\n"
                        "size = 128x64\r\n"
                        "out = gen/logo.c\r\n"
                        "\r\n"
                        "[rgb:splash]\r\n"
                        "input = s.jpg\r\n");
    // Reading the section back gives the same options in the same order.
    EXPECT_EQ(manifestSection(replaced, "mono", "logo"), logo);

    // A new section goes at the end after a blank line, using the manifest's LF endings, and the
    // unterminated last line gets its line end.
    const std::string added = putManifestSection("[mono:a]\nrle = true", "mono", "b", {{"input", "b.png"}});
    EXPECT_EQ(added, "[mono:a]\nrle = true\n\n[mono:b]\ninput = b.png\n");
    // An empty manifest gets CRLF endings.
    EXPECT_EQ(putManifestSection("", "rgb", "x", {{"c", "true"}}), "[rgb:x]\r\nc = true\r\n");
    // A section is found by kind and name together.
    EXPECT_FALSE(manifestSection(added, "rgb", "b"));

    // Names are unique across kinds in a manifest.
    EXPECT_EQ(uniqueManifestName(manifest, "mono", "logo"), "logo");
    // rgb:logo would clash with mono:logo, so _rgb is added; when that is taken too, a number
    // follows.
    EXPECT_EQ(uniqueManifestName(manifest, "rgb", "logo"), "logo_rgb");
    EXPECT_EQ(uniqueManifestName(manifest + "[font:logo_rgb]\r\n", "rgb", "logo"), "logo_rgb_2");
}

TEST(AssetOptions, CommandLinesAndPaths) {
    EXPECT_EQ(shellQuote("gen/logo.c"), "gen/logo.c");
    EXPECT_EQ(shellQuote("SSD1306 128x64"), "'SSD1306 128x64'");
    // A single quote is closed, escaped and reopened.
    EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(shellQuote("$HOME"), "'$HOME'");
    EXPECT_EQ(shellQuote(""), "''");
    // The input comes first as a bare word, a true flag becomes --c, and out goes last as -o,
    // whatever the order given.
    EXPECT_EQ(assetCommandLine("rgb", {{"out", "a.rg5"}, {"c", "true"}, {"input", "x y.png"}, {"size", "8x8"}}),
              "dotwerk-cli rgb 'x y.png' --c --size 8x8 -o a.rg5");
    EXPECT_EQ(manifestPath("/work/fw/art/logo.png", "/work/fw"), "art/logo.png");
    EXPECT_EQ(manifestPath("/work/other/logo.png", "/work/fw"), "../other/logo.png");
    // A size without the x between its two numbers is refused, as is a point separated by a
    // semicolon.
    EXPECT_THROW(optionSize("size", "12"), AssetOptionError);
    EXPECT_THROW(optionPoint("crop", "1;2"), AssetOptionError);
    EXPECT_EQ(optionRange("range", "32-127", 0, 255), (std::pair{32, 127}));
}
