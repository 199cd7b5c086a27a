// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <stdexcept>
#include <string>

namespace dotwerk::zor {

// The failure of the image library: a wrong argument.
class EBitmapError : public std::runtime_error {
  public:
    explicit EBitmapError(const std::string& message) : std::runtime_error(message) {}
};

// Whole-pixel moves of an image (flips and quarter turns). The routines copy pixel values, so they serve
// any image type with width(), height(), pixel(x, y), setPixel(x, y, v) and an (width, height) constructor.
namespace FlipReverseRotateLibrary {

// Turns by a multiple of 90 degrees counter-clockwise; the argument stays unchanged. Throws EBitmapError
// for a negative angle or one that is no multiple of 90.
template <typename Image> Image Rotate90(int angle, const Image& image) {
    if (angle < 0 || angle % 90 != 0)
        throw EBitmapError("Rotate90:  Angle not positive multiple of 90 degrees");
    const int w = image.width();
    const int h = image.height();
    switch ((angle / 90) % 4) {
    case 1: {
        Image out(h, w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.setPixel(y, w - 1 - x, image.pixel(x, y));
        return out;
    }
    case 2: {
        Image out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.setPixel(w - 1 - x, h - 1 - y, image.pixel(x, y));
        return out;
    }
    case 3: {
        Image out(h, w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.setPixel(h - 1 - y, x, image.pixel(x, y));
        return out;
    }
    default:
        return image;
    }
}

template <typename Image> Image FlipHorizontal(const Image& image) {
    Image out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(image.width() - 1 - x, y, image.pixel(x, y));
    return out;
}

template <typename Image> Image FlipVertical(const Image& image) {
    Image out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, image.height() - 1 - y, image.pixel(x, y));
    return out;
}

} // namespace FlipReverseRotateLibrary

} // namespace dotwerk::zor
