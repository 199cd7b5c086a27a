// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/DisplayPresets.h"
#include "core/mono/MonoAsset.h"
#include "core/shell/CArrayLimit.h"
#include "core/shell/Text.h"

#include <gtest/gtest.h>

#include <random>

using namespace dotwerk;

namespace {

// This is used on converted pictures, where each pixel is kWhite or kBlack, so the share is the
// white fraction.
double whiteShare(const Picture& p) {
    std::size_t white = 0;
    for (Rgb c : p.pixels()) white += c == kWhite ? 1 : 0;
    return double(white) / double(p.pixels().size());
}

// A photo-like picture: a soft gradient with noise in every channel.
Picture photo(int w, int h, unsigned seed) {
    // The fixed seed makes the same picture on every run, so the thresholds asserted below don't
    // flicker.
    std::mt19937 random(seed);
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // base grows from 0 at the top left to about 253 at the bottom right. Red and green
            // get ±20 of noise and blue gets half of base plus 0 to 59, all clamped to 0..255.
            const int base = (x * 200 / w + y * 55 / h);
            p.setPixel(x, y,
                       rgb(std::clamp(base + int(random() % 40) - 20, 0, 255), std::clamp(base + int(random() % 40) - 20, 0, 255),
                           std::clamp(base / 2 + int(random() % 60), 0, 255)));
        }
    return p;
}

} // namespace

// Cases: 0 is the defaults, 1 sets every output option, 2 shapes and dithers, 3 changes the colour
// settings, 4 is a bare preset, and 5 is a preset with options that override it. Each must survive
// toOptions and then fromOptions unchanged, including the non-ASCII byte in the name.
TEST(MonoAsset, OptionsGiveBackTheSameDescription) {
    std::vector<MonoAsset> cases(6);
    cases[1].input = "art/logo.png";
    cases[1].out = "gen/logo.c";
    cases[1].size = std::pair{96, 40};
    cases[1].orientation = ByteOrientation::R2L;
    cases[1].inverted = true;
    cases[1].header = false;
    cases[1].rle = true;
    cases[1].name = "logo\xB9"; // a Polish letter in Windows-1250
    cases[2].zoom = 37;
    cases[2].crop = std::pair{5, 0};
    cases[2].size = std::pair{64, 32};
    cases[2].level = 0x1F3040;
    cases[2].dither = DitherMethod::Atkinson;
    cases[2].format = MonoFormat::Binary;
    cases[3].colours.whiteBackground = true;
    cases[3].colours.whiteInk = true;
    cases[3].colours.twoColour = false;
    cases[3].format = MonoFormat::Bmp;
    applyDisplayPreset(cases[4], *findDisplayPreset("SSD1306 128x64"));
    applyDisplayPreset(cases[5], *findDisplayPreset("GFX drawBitmap"));
    cases[5].size = std::pair{20, 10};
    cases[5].colours.twoColour = false;
    for (const auto& asset : cases) {
        SCOPED_TRACE(asset.commandLine());
        EXPECT_EQ(MonoAsset::fromOptions(asset.toOptions()), asset);
    }
    EXPECT_TRUE(cases[0].toOptions().empty()) << "the defaults are written as nothing";
}

TEST(MonoAsset, PresetSetsTheHeaderAsDisplayDoesAndStandsForItsValues) {
    // The lower-case, hyphenated preset name resolves to its canonical "SSD1306 128x64". toOptions
    // then writes only that display option, because the preset stands for its size and header.
    const MonoAsset a = MonoAsset::fromOptions({{"display", "ssd1306-128x64"}});
    EXPECT_EQ(a.display, "SSD1306 128x64");
    EXPECT_FALSE(a.header) << "the firmware sends the table to the display as it is";
    EXPECT_EQ(a.size, (std::pair{128, 64}));
    EXPECT_EQ(a.toOptions(), (AssetOptions{{"display", "SSD1306 128x64"}}));

    // An option given as well wins, and the preset's name no longer stands for the settings.
    const MonoAsset b = MonoAsset::fromOptions({{"display", "SSD1306 128x64"}, {"orientation", "L2R"}});
    EXPECT_TRUE(b.display.empty());
    EXPECT_EQ(b.orientation, ByteOrientation::L2R);
    EXPECT_EQ(MonoAsset::fromOptions(b.toOptions()), b);
    // An unknown preset, a crop without a size, and an unknown colours value are each refused by
    // throwing AssetOptionError.
    EXPECT_THROW(MonoAsset::fromOptions({{"display", "SSD9999"}}), AssetOptionError);
    EXPECT_THROW(MonoAsset::fromOptions({{"crop", "1,2"}}), AssetOptionError) << "a crop needs its size";
    EXPECT_THROW(MonoAsset::fromOptions({{"colours", "green"}}), AssetOptionError);
}

TEST(MonoAsset, CommandLineQuotesWhatTheShellWouldRead) {
    MonoAsset a;
    a.input = "my art/logo's.png";
    a.out = "out.c";
    a.rle = true;
    // The apostrophe is handled by closing the quote, writing an escaped quote, and reopening.
    // "out.c" needs no quoting and stays bare.
    EXPECT_EQ(a.commandLine(), "dotwerk-cli mono 'my art/logo'\\''s.png' --rle -o out.c");
}

TEST(MonoLevel, InkGoesByBrightness) {
    // A white "AVR" on a blue logo: at the default level the text stays and the blue goes dark.
    Picture logo(4, 1);
    logo.setPixel(0, 0, rgb(0, 0, 255));       // blue field
    logo.setPixel(1, 0, rgb(255, 255, 255));   // the letters
    logo.setPixel(2, 0, rgb(255, 255, 0));     // the yellow band of a two-colour display
    logo.setPixel(3, 0, rgb(0, 255, 255));     // cyan ink
    convertToBlackWhite(logo, kDefaultLevelBgr);
    EXPECT_EQ(logo.pixels(), (std::vector<Rgb>{kBlack, kWhite, kWhite, kWhite}));
}

// For a grey, grey * 0x010101 >= level * 0x010101 holds exactly when grey >= level. For example,
// 0x808080 against 0x808080 is white. All 65,536 pairs must give the same answer under the
// brightness rule.
TEST(MonoLevel, GreyPicturesAgainstGreyLevelsKeepTheirBytes) {
    // The earlier rule compared 0xBBGGRR numbers; for greys both rules must agree everywhere.
    for (int level = 0; level < 256; ++level)
        for (int grey = 0; grey < 256; ++grey) {
            Picture p(1, 1, rgb(grey, grey, grey));
            convertToBlackWhite(p, std::uint32_t(level) * 0x010101u);
            const bool before = std::uint32_t(grey) * 0x010101u >= std::uint32_t(level) * 0x010101u;
            ASSERT_EQ(p.pixel(0, 0) == kWhite, before) << grey << " against " << level;
        }
}

// 0xC0C0C0 makes the output darker and 0x404040 lighter. With each of the four methods, the white
// share must move by more than a quarter of the picture.
TEST(MonoLevel, TheLevelMovesTheResultWithEveryMethod) {
    const Picture source = photo(128, 96, 7);
    for (auto method : {DitherMethod::Level, DitherMethod::FloydSteinberg, DitherMethod::Atkinson, DitherMethod::Bayer4}) {
        Picture dark = source, light = source;
        convertToMono(dark, 0xC0C0C0, method);
        convertToMono(light, 0x404040, method);
        EXPECT_GT(whiteShare(light) - whiteShare(dark), 0.25) << "method " << int(method);
    }
}

// setAll in two-colour mode paints every pixel as ink, yellow on top and cyan below. 16x32 packs
// to 64 bytes after the 5-byte header, and each of them must be 0xFF, so both colours count as
// set.
TEST(MonoAsset, TheTabsOwnTwoColourPictureReadsBackWhole) {
    // Yellow rows 0-15, cyan rows 16-31, as the graphics tab paints a full picture.
    WorkingPicture tab;
    tab.reset(16, 32);
    tab.setAll();
    ASSERT_EQ(tab.picture().pixel(0, 0), rgb(255, 255, 0));
    ASSERT_EQ(tab.picture().pixel(0, 31), rgb(0, 255, 255));
    const MonoAssetOutput out = buildMonoAsset(tab.picture(), MonoAsset{});
    ASSERT_TRUE(out.packed);
    const std::vector<std::uint8_t> allInk(64, 0xFF);
    EXPECT_EQ(std::vector<std::uint8_t>(out.packed->bytes.begin() + 5, out.packed->bytes.end()), allInk);
}

// Halving 10x10 gives 5x5, so source pixel (8, 8) becomes (4, 4).
TEST(MonoAsset, ShapingZoomsCropsAndStretches) {
    Picture source(10, 10, kBlack);
    source.setPixel(8, 8, kWhite); // (4, 4) at half size
    MonoAsset a;
    a.zoom = 50;
    EXPECT_EQ(shapeMonoSource(source, a).width(), 5);
    a.crop = std::pair{4, 4};
    a.size = std::pair{3, 2};
    // The crop starts at (4, 4) of the zoomed picture, so result (2, 1) is zoomed (6, 5), past the
    // 5x5 edge.
    const Picture part = shapeMonoSource(source, a);
    ASSERT_EQ(part.width(), 3);
    EXPECT_EQ(part.pixel(0, 0), kWhite) << "pixel (8, 8) at half size";
    EXPECT_EQ(part.pixel(2, 1), kWhite) << "outside the picture comes out white";
    // Without a crop, the size stretches the whole zoomed picture to 3x2.
    a.crop.reset();
    EXPECT_EQ(shapeMonoSource(source, a).height(), 2);
}

TEST(MonoAsset, ADrawingComesBackAsTheSameBitsInEveryDisplayMode) {
    std::mt19937 random(11);
    // Mode 0 is two-colour on black, mode 1 is mono on black, mode 2 is white ink, and mode 3 is
    // two-colour on a white background. Each draws 200 random squares of side 1 to 3, either set
    // or cleared.
    for (int mode = 0; mode < 4; ++mode) {
        WorkingPicture tab;
        tab.setWhiteInk(mode == 2);
        tab.setTwoColour(mode != 1 && mode != 2);
        tab.setWhiteBackground(mode == 3);
        tab.reset(37, 21);
        for (int i = 0; i < 200; ++i)
            tab.paintSquare(int(random() % 37), int(random() % 21), 1 + int(random() % 3), random() % 2 == 0);
        tab.recolour(); // as the refresh after a stroke does
        MonoAsset settings;
        settings.colours = tab.settings();
        settings.level = 0xF0F0F0; // a drawing ignores the level and the dithering of its import
        settings.dither = DitherMethod::FloydSteinberg;
        settings.format = MonoFormat::Bmp;
        const MonoAsset drawn = drawingAsset(settings, tab.width(), tab.height());
        const MonoAssetOutput out = buildMonoAsset(drawingSource(tab.picture(), tab.settings().whiteBackground), drawn);
        // The built picture must equal the tab's pixels exactly, so no colour is lost in any mode.
        EXPECT_EQ(out.picture.picture(), tab.picture()) << "mode " << mode;
        EXPECT_EQ(MonoAsset::fromOptions(drawn.toOptions()), drawn);
    }
}

TEST(MonoAsset, ACArrayTooLargeForAvrSaysSoInTheText) {
    MonoAsset a;
    a.size = std::pair{512, 512};
    // 512 * 512 / 8 = 32,768 packed bytes plus the 5-byte header gives the 32,773 in the single
    // warning. The warning must appear in the generated text after "// WARNING: ", and the
    // clipboard text must still start with the res line.
    const MonoAssetOutput big = buildMonoAsset(Picture(512, 512, kBlack), a);
    ASSERT_EQ(big.warnings.size(), 1u);
    EXPECT_NE(big.warnings[0].find("32773 bytes"), std::string::npos) << big.warnings[0];
    EXPECT_NE(big.warnings[0].find("binary file"), std::string::npos);
    EXPECT_NE(big.bytes.find("// WARNING: " + big.warnings[0]), std::string::npos);
    EXPECT_EQ(cTableClipboardText(big.cText).rfind("\t// res: 512x512", 0), 0u);

    a.size = std::pair{256, 128}; // 4,096 bytes: nothing to say
    EXPECT_TRUE(buildMonoAsset(Picture(256, 128, kBlack), a).warnings.empty());
    a.size = std::pair{512, 512};
    a.format = MonoFormat::Binary;
    // The same size is written as a binary file, which raises no warning.
    EXPECT_TRUE(buildMonoAsset(Picture(512, 512, kBlack), a).warnings.empty()) << "the way out needs no warning";
}
