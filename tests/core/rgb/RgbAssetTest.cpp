// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbAsset.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"

#include <gtest/gtest.h>

using namespace dotwerk;

namespace {

// Every pixel its own colour, so that any scaling path shows in the result.
RgbPicture numbered(int w, int h) {
    RgbPicture p(w, h);
    // Red and green are the coordinates, which stay under 256 for the 200-pixel pictures used
    // here; blue mixes both and wraps at 255.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, rgb(x, y, (x * 7 + y) & 0xFF));
    return p;
}

} // namespace

TEST(RgbAsset, OptionsGiveBackTheSameDescription) {
    // Case 0 is the default asset and the others set options in groups; each must come back equal
    // after toOptions and fromOptions.
    std::vector<RgbAsset> cases(4);
    cases[1].input = "art/splash.jpg";
    cases[1].out = "gen/splash.rg5";
    cases[1].size = std::pair{320, 240};
    cases[1].format = RgbFormat::Rgb565;
    cases[1].order = RgbByteOrder::BigEndian;
    cases[1].comment = "za\xBF\xF3\xB3\xE6"; // Polish letters in Windows-1250
    cases[2].zoom = 25;
    cases[2].crop = std::pair{3, 4};
    cases[2].size = std::pair{16, 8};
    cases[2].cText = true;
    cases[2].header = false;
    cases[2].name = "splash";
    cases[3].zoom = 60;
    cases[3].cText = true;
    for (const auto& asset : cases) {
        SCOPED_TRACE(asset.commandLine());
        EXPECT_EQ(RgbAsset::fromOptions(asset.toOptions()), asset);
    }
    // The no-header switch without the C text is refused, as is an unknown format number.
    EXPECT_THROW(RgbAsset::fromOptions({{"no-header", "true"}}), AssetOptionError) << "goes with --c";
    EXPECT_THROW(RgbAsset::fromOptions({{"format", "666"}}), AssetOptionError);
}

TEST(RgbAsset, FittingStartsFromTheSourceNotFromTheZoomedView) {
    const RgbPicture source = numbered(200, 100);
    RgbAsset fit;
    fit.size = std::pair{120, 60};
    RgbPicture direct = source;
    stretchPicture(direct, 120, 60);
    // With only a size set, the result equals stretching the whole source straight to 120 x 60.
    EXPECT_EQ(shapeRgbSource(source, fit), direct);

    // The zoom only decides what "as the original" and a selection take.
    RgbAsset crop;
    crop.zoom = 50;
    crop.crop = std::pair{10, 20};
    crop.size = std::pair{8, 4};
    const RgbPicture part = shapeRgbSource(source, crop);
    ASSERT_EQ(part.width(), 8);
    // The crop origin is given in the 50 % view, so (10, 20) there is (20, 40) in the source.
    EXPECT_EQ(part.pixel(0, 0), source.pixel(20, 40));
    RgbAsset asIs;
    asIs.zoom = 50;
    // Without size or crop, zoom 50 halves the 200-pixel width to 100.
    EXPECT_EQ(shapeRgbSource(source, asIs).width(), 100);
}

TEST(RgbAsset, TheCArrayIsNamedAfterItsFile) {
    RgbAsset a;
    a.cText = true;
    a.input = "/home/u/art/splash.screen.jpg";
    // The array name is the file name up to its first dot, so splash.screen.jpg gives splash.
    EXPECT_EQ(a.arrayName(), "splash");
    const auto out = buildRgbAsset(numbered(3, 3), a);
    EXPECT_NE(out.bytes.find("const uint8_t splash[] PROGMEM = {"), std::string::npos);
    a.name = "logo.png";
    EXPECT_EQ(a.arrayName(), "logo");
    EXPECT_EQ(RgbAsset{}.arrayName(), "empty") << "nothing to name it after";
}

TEST(RgbAsset, ACArrayTooLargeForAvrSaysSoInTheText) {
    RgbAsset a;
    a.cText = true;
    a.format = RgbFormat::Rgb565;
    a.size = std::pair{128, 128}; // 32,768 bytes and the header
    const auto big = buildRgbAsset(numbered(200, 200), a);
    ASSERT_EQ(big.warnings.size(), 1u);
    // 128 x 128 pixels at two bytes each is 32,768, plus four size bytes and the zero ending the
    // empty comment: 32,773. The warning is returned and also written into the C text.
    EXPECT_NE(big.warnings[0].find("32773 bytes"), std::string::npos) << big.warnings[0];
    EXPECT_NE(big.bytes.find("// WARNING: " + big.warnings[0]), std::string::npos);
    a.header = false;
    a.size = std::pair{127, 129}; // 32,766 bytes
    // 127 x 129 x 2 = 32,766 bytes without the header gives no warning.
    EXPECT_TRUE(buildRgbAsset(numbered(200, 200), a).warnings.empty());
}
