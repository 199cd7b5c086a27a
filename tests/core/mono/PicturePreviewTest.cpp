// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/PicturePreview.h"
#include "core/shell/PictureOps.h"

#include <gtest/gtest.h>

using namespace dotwerk;

namespace {
// Every pixel a different colour, so that a wrong offset shows.
Picture numbered(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, rgb(x, y, (x + y) & 0xFF));
    return p;
}

struct ClipboardGuard {
    ClipboardGuard() { PictureClipboard::instance().clear(); }
    ~ClipboardGuard() { PictureClipboard::instance().clear(); }
};
} // namespace

TEST(PicturePreview, ZoomScalesTheLoadedPictureByTruncation) {
    PicturePreview p(128, 64);
    p.setZoom(50); // nothing loaded: only the zoom is kept
    EXPECT_TRUE(p.view().isEmpty());
    p.load(numbered(1024, 768));
    const struct { int zoom, w, h; } cases[] = {{25, 256, 192}, {100, 1024, 768}, {1, 10, 7}, {33, 337, 253}};
    for (const auto& c : cases) {
        p.setZoom(c.zoom);
        EXPECT_EQ(p.view().width(), c.w) << c.zoom;
        EXPECT_EQ(p.view().height(), c.h) << c.zoom;
    }
    p.showOriginalSize();
    EXPECT_EQ(p.view(), p.loaded());
    EXPECT_EQ(p.zoom(), 33);
}

TEST(PicturePreview, FitTakesTheWholeViewAndItsSize) {
    PicturePreview p(64, 32);
    p.load(numbered(256, 128));
    p.setZoom(50);
    p.fit();
    EXPECT_EQ(p.targetWidth(), 128);
    EXPECT_EQ(p.targetHeight(), 64);
    EXPECT_EQ(p.result(), p.view());
    // The fitted result is what a conversion starts from.
    p.convert(0x8F8F8F);
    p.convert(PicturePreview::kMaxLevel);
    for (Rgb c : p.result().pixels()) EXPECT_EQ(c, c == kWhite ? kWhite : kBlack);
}

TEST(PicturePreview, SelectionCopiesTheTargetSizeInsideTheRectangle) {
    PicturePreview p(128, 64);
    p.load(numbered(200, 100));
    p.setZoom(100);
    p.select(10, 5);
    ASSERT_EQ(p.result().width(), 128);
    ASSERT_EQ(p.result().height(), 64);
    EXPECT_EQ(p.result().pixel(0, 0), p.view().pixel(11, 6));
    EXPECT_EQ(p.result().pixel(127, 63), p.view().pixel(138, 69));

    // Past the view's edge the selection is white, never garbage.
    p.select(150, 80);
    EXPECT_EQ(p.result().pixel(0, 0), p.view().pixel(151, 81));
    EXPECT_EQ(p.result().pixel(48, 0), p.view().pixel(199, 81));
    EXPECT_EQ(p.result().pixel(49, 0), kWhite);
    EXPECT_EQ(p.result().pixel(0, 19), kWhite);
}

TEST(PicturePreview, LevelRuleAndConversionAlwaysFromTheUnconverted) {
    PicturePreview p(2, 1);
    Picture two(2, 1);
    two.setPixel(0, 0, rgb(143, 143, 143));
    two.setPixel(1, 0, rgb(142, 142, 142));
    p.load(two);
    p.setZoom(100);
    p.select(-1, -1);
    p.convert(0x8F8F8F);
    EXPECT_EQ(p.result().pixel(0, 0), kWhite);
    EXPECT_EQ(p.result().pixel(1, 0), kBlack);
    // Back and forth: only the last level counts.
    p.convert(0xFFFFFF);
    EXPECT_EQ(p.result().pixel(0, 0), kBlack);
    p.convert(0x1F1F1F);
    p.convert(0x8F8F8F);
    EXPECT_EQ(p.result().pixel(0, 0), kWhite);
    EXPECT_EQ(p.result().pixel(1, 0), kBlack);
}

TEST(PicturePreview, HandBackGivesTheSourceAndTheSettingsThatMakeTheResult) {
    const Picture source = numbered(256, 128);
    {   // nothing done: "dopasuj" first, the whole zoomed view, converted at the level
        PicturePreview p(128, 64);
        p.load(source, "/art/photo.png");
        p.setZoom(25);
        const auto got = p.handBack();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->path, "/art/photo.png");
        EXPECT_EQ(got->source, source);
        EXPECT_EQ(got->settings.size, (std::pair{64, 32}));
        Picture expected = p.view();
        convertToMono(expected, kDefaultLevelBgr, DitherMethod::Level);
        EXPECT_EQ(got->result, expected);
        EXPECT_EQ(prepareMonoPicture(got->source, got->settings).width(), 64);
    }
    {   // a selection is handed back as the same part of the source, at the level and dithering
        PicturePreview p(16, 8);
        p.load(source, "/art/photo.png");
        p.setZoom(50);
        p.select(3, 3);
        p.convert(0x404040, DitherMethod::Bayer4);
        const auto got = p.handBack();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->result, p.result());
        EXPECT_EQ(got->settings.zoom, 50);
        EXPECT_EQ(got->settings.crop, (std::pair{4, 4}));
        EXPECT_EQ(got->settings.dither, DitherMethod::Bayer4);
        Picture again = shapeMonoSource(got->source, got->settings);
        convertToMono(again, got->settings.level, got->settings.dither);
        EXPECT_EQ(again, got->result);
    }
    {   // nothing loaded: nothing to hand back, the graphics tab keeps its picture
        PicturePreview p(128, 64);
        p.convert(0x8F8F8F); // converting the empty box makes no result
        p.fit();
        EXPECT_EQ(p.targetWidth(), 128) << "dopasuj with nothing loaded changes nothing";
        EXPECT_TRUE(p.result().isEmpty());
        EXPECT_FALSE(p.handBack());
    }
}

TEST(PicturePreview, PasteStretchesLargerAndPlacesSmallerAtTopLeft) {
    const ClipboardGuard guard;
    PicturePreview p(8, 4);
    p.paste(); // empty clipboard: nothing
    EXPECT_TRUE(p.result().isEmpty());

    copyToPictureClipboard(Picture(3, 2, kBlack));
    p.paste();
    EXPECT_EQ(p.result().pixel(2, 1), kBlack);
    EXPECT_EQ(p.result().pixel(3, 1), kWhite);
    EXPECT_EQ(p.result().pixel(2, 2), kWhite);

    // Up to the box's frame (result + 2) it is still placed, cut at the result's edge.
    copyToPictureClipboard(Picture(10, 6, kBlack));
    p.paste();
    EXPECT_EQ(p.result(), Picture(8, 4, kBlack));

    Picture large = numbered(11, 6);
    copyToPictureClipboard(large);
    p.paste();
    stretchPicture(large, 8, 4);
    EXPECT_EQ(p.result(), large);
    EXPECT_EQ(*pictureClipboardContent(), large); // the clipboard keeps the stretched picture

    p.copy();
    EXPECT_EQ(*pictureClipboardContent(), p.result());
    const auto back = p.handBack();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->path.empty()) << "a paste exists in the window only";
    convertToMono(large, kDefaultLevelBgr, DitherMethod::Level);
    EXPECT_EQ(back->result, large);
}
