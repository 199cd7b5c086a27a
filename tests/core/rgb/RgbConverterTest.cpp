// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbConverter.h"
#include "core/shell/Error.h"

#include <gtest/gtest.h>

using namespace dotwerk;
using Size = RgbConverter::Size;

namespace {

// Every pixel carries its own coordinates, so any copied or scaled pixel tells where it came from.
RgbPicture coordinates(int width, int height) {
    RgbPicture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, rgb(x, y, 7));
    return p;
}

RgbConverter converterWith(const RgbPicture& source, const char* w = "320", const char* h = "240") {
    RgbConverter c;
    c.start(w, h);
    c.setSource(source);
    c.setZoom(c.zoom());
    return c;
}

} // namespace

TEST(RgbConverter, StartsFromTheStoredBoxTexts) {
    const struct {
        const char* w;
        const char* h;
        Size lcd;
    } cases[] = {{"320", "240", {320, 240}},
                 {"abc", "64", {320, 64}},
                 {"100", "", {100, 240}},
                 {"16", "8x", {16, 240}}};
    for (const auto& c : cases) {
        RgbConverter converter;
        converter.start(c.w, c.h);
        EXPECT_EQ(converter.lcdSize(), c.lcd) << c.w << " " << c.h;
        EXPECT_EQ(converter.previewSize(), c.lcd);
        EXPECT_TRUE(converter.preview().isEmpty());
        EXPECT_EQ(converter.zoom(), 25);
        EXPECT_FALSE(converter.hasSource());
    }
}

TEST(RgbConverter, ZoomScalesTheSourceAndOriginalSizeKeepsTheZoom) {
    RgbConverter c = converterWith(coordinates(200, 150));
    EXPECT_EQ(c.view().width(), 50);
    EXPECT_EQ(c.view().height(), 37); // 150 * 25 div 100
    EXPECT_EQ(c.view().pixel(10, 10), rgb(40, 40, 7));

    c.showOriginalSize();
    EXPECT_EQ(c.view(), coordinates(200, 150));
    EXPECT_EQ(c.zoom(), 25);

    // A zoom that makes a side zero gives an empty view.
    RgbConverter tiny = converterWith(coordinates(3, 3));
    EXPECT_TRUE(tiny.view().isEmpty());
    tiny.setZoom(100);
    EXPECT_EQ(tiny.view(), coordinates(3, 3));

    // Without a source the zoom changes nothing but itself.
    RgbConverter none;
    none.setZoom(60);
    EXPECT_EQ(none.zoom(), 60);
    EXPECT_TRUE(none.view().isEmpty());
}

TEST(RgbConverter, AsOriginalTakesTheZoomedView) {
    RgbConverter c = converterWith(coordinates(400, 300));
    c.takeViewAsIs();
    EXPECT_EQ(c.previewSize(), (Size{100, 75}));
    EXPECT_EQ(c.preview(), c.view());
}

TEST(RgbConverter, FitGivesExactlyTheLcdSizeUnevenlyFromTheSource) {
    RgbConverter c = converterWith(coordinates(40, 40), "20", "10");
    c.setZoom(100);
    c.fitToLcd();
    EXPECT_EQ(c.previewSize(), (Size{20, 10}));
    EXPECT_EQ(c.preview().pixel(3, 3), rgb(6, 12, 7)); // every 2nd column, every 4th row

    // At 25 % the view is 10 x 10; the fit still takes the source's own pixels, not the view's again.
    c.setZoom(25);
    c.fitToLcd();
    EXPECT_EQ(c.preview().pixel(3, 3), rgb(6, 12, 7));
    EXPECT_EQ(c.shaping().size, (std::pair{20, 10}));
    EXPECT_EQ(c.shaping().zoom, 100);

    // Fitting with nothing opened takes nothing: there is nothing to save.
    RgbConverter none;
    none.start("8", "9");
    none.fitToLcd();
    EXPECT_TRUE(none.preview().isEmpty());
}

TEST(RgbConverter, NewLcdSizeOrNewPictureIsTakenTheSameWayAgain) {
    RgbConverter empty;
    empty.start("320", "240");
    empty.resizeLcd(30, 20);
    EXPECT_TRUE(empty.preview().isEmpty()) << "a blank picture is no picture of the user's";

    RgbConverter c = converterWith(coordinates(40, 40), "10", "10");
    c.setZoom(100);
    c.fitToLcd();
    c.resizeLcd(20, 5);
    EXPECT_EQ(c.lcdSize(), (Size{20, 5}));
    EXPECT_EQ(c.previewSize(), (Size{20, 5}));
    EXPECT_EQ(c.preview().pixel(3, 3), rgb(6, 24, 7)) << "fitted anew to the new size";

    // A second picture opened is fitted too: saving writes what the preview shows.
    c.setSource(coordinates(80, 10));
    c.setZoom(c.zoom());
    EXPECT_EQ(c.preview().pixel(3, 3), rgb(12, 6, 7));
}

TEST(RgbConverter, SelectionTakesTheLcdSizeJustInsideTheRectangle) {
    RgbConverter c = converterWith(coordinates(50, 40), "8", "6");
    c.setZoom(100);
    c.beginSelection(5, 4);
    EXPECT_EQ(c.selectionRect(), (RgbConverter::Rect{5, 4, 10, 8}));
    EXPECT_TRUE(c.preview().isEmpty()); // the press alone takes nothing

    c.moveSelection(10, 20);
    EXPECT_EQ(c.selectionRect(), (RgbConverter::Rect{10, 20, 10, 8}));
    EXPECT_EQ(c.previewSize(), (Size{8, 6}));
    EXPECT_EQ(c.preview().pixel(0, 0), rgb(11, 21, 7));
    EXPECT_EQ(c.preview().pixel(7, 5), rgb(18, 26, 7));

    // Beyond the view's edge (the mouse may leave the picture while dragging) the LCD picture is white.
    c.moveSelection(45, -3);
    EXPECT_EQ(c.preview().pixel(0, 2), rgb(46, 0, 7));
    EXPECT_EQ(c.preview().pixel(0, 0), kWhite);
    EXPECT_EQ(c.preview().pixel(5, 3), kWhite);

    c.endSelection();
    EXPECT_FALSE(c.selectionRect());
    const RgbPicture kept = c.preview();
    c.moveSelection(0, 0); // no drag, no change
    EXPECT_EQ(c.preview(), kept);
}

TEST(RgbConverter, LcdSizeBeyondTheFormatIsRefused) {
    RgbConverter c = converterWith(coordinates(4, 4), "2000000000", "10");
    EXPECT_THROW(c.fitToLcd(), DotwerkError);
    EXPECT_THROW(c.resizeLcd(10, 70000), DotwerkError);
    EXPECT_THROW(c.beginSelection(0, 0), DotwerkError);
    EXPECT_FALSE(c.selecting());
    EXPECT_TRUE(c.preview().isEmpty());
}
