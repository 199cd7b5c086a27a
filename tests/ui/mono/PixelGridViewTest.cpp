// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/PixelGridView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace dotwerk;

namespace {

Rgb at(const QImage& image, int x, int y) { return Rgb(image.pixel(x, y) & 0xFFFFFF); }

QImage render(PixelGridView& view) {
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    view.render(&painter);
    return image;
}

} // namespace

// The grid looks like the drawing it stands for: s x s cells at pitch s + gap, grid lines between
// them when s is above 3, and any colour but the two inks shown as background.
TEST(PixelGridView, CellsGapsAndColours) {
    const auto colours = displayColours(DisplaySettings{});
    Picture picture(3, 20, kBlack);
    picture.setPixel(1, 0, colours.topInk);
    picture.setPixel(2, 17, colours.ink);
    picture.setPixel(0, 17, rgb(10, 20, 30)); // neither ink: background until recoloured
    PixelGridView view;
    view.setSource(&picture, colours);

    view.setScale(5);
    view.rebuild();
    ASSERT_EQ(view.width(), 3 * 6 + 1);
    ASSERT_EQ(view.height(), 20 * 6 + 1);
    QImage image = render(view);
    EXPECT_EQ(at(image, 0, 0), colours.gridLine);
    EXPECT_EQ(at(image, 6, 3), colours.gridLine); // the line between columns 0 and 1
    EXPECT_EQ(at(image, 1, 1), colours.background);
    EXPECT_EQ(at(image, 7, 1), colours.topInk);  // top-left of cell (1, 0)
    EXPECT_EQ(at(image, 11, 5), colours.topInk); // bottom-right of cell (1, 0)
    EXPECT_EQ(at(image, 13, 1 + 17 * 6), colours.ink);
    EXPECT_EQ(at(image, 1, 1 + 17 * 6), colours.background);
    EXPECT_EQ(view.pixelAt({11, 5}), QPoint(1, 0));
    EXPECT_EQ(view.pixelAt({12, 6}), QPoint(2, 1));

    view.setScale(3); // no gap at 3 and below
    view.rebuild();
    ASSERT_EQ(view.width(), 9);
    image = render(view);
    EXPECT_EQ(at(image, 3, 0), colours.topInk);
    EXPECT_EQ(at(image, 5, 2), colours.topInk);
    EXPECT_EQ(at(image, 6, 0), colours.background);
    EXPECT_EQ(view.pixelAt({5, 2}), QPoint(1, 0));
}
