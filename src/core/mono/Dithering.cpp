// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/Dithering.h"

#include "core/mono/WorkingPicture.h"

#include <algorithm>
#include <array>
#include <vector>

namespace dotwerk {

namespace {

// Error diffusion over one row buffer per line that the kernel reaches. Errors are kept in
// sixteenths of a level step so that the integer arithmetic stays exact and fast.
struct Tap {
    int dx, dy, weight;
};

// The level's brightness becomes the middle grey and the rest is stretched to either side, so
// that a flat area at the level comes out half white. Error diffusion keeps an area's average
// brightness whatever it compares with, so a threshold alone would hardly move the result.
std::array<int, 256> toneCurve(int threshold) {
    const int t = std::clamp(threshold, 1, 254);
    std::array<int, 256> tone{};
    for (int v = 0; v < 256; ++v)
        tone[std::size_t(v)] = v <= t ? (v * 128 + t / 2) / t : 128 + ((v - t) * 127 + (255 - t) / 2) / (255 - t);
    return tone;
}

template <std::size_t N>
void diffuse(Picture& picture, int level, const Tap (&taps)[N], int divisor, int rows) {
    const auto tone = toneCurve(level);
    constexpr int threshold = 128;
    const int w = picture.width(), h = picture.height();
    // rows x (w + 4) error lines, two columns of margin on each side for the kernel's reach.
    const int stride = w + 4;
    std::vector<int> error(std::size_t(rows) * std::size_t(stride), 0);
    auto line = [&](int y) { return error.data() + std::size_t(y % rows) * std::size_t(stride) + 2; };
    for (int y = 0; y < h; ++y) {
        int* current = line(y);
        for (int x = 0; x < w; ++x) {
            const int value = tone[std::size_t(luminance(picture.pixel(x, y)))] + current[x] / divisor;
            const bool white = value >= threshold;
            picture.setPixel(x, y, white ? kWhite : kBlack);
            const int err = value - (white ? 255 : 0);
            for (const Tap& t : taps)
                if (y + t.dy < h) line(y + t.dy)[x + t.dx] += err * t.weight;
        }
        std::fill(current - 2, current - 2 + stride, 0); // this line is reused rows lines further on
    }
}

constexpr Tap kFloydSteinberg[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
// Atkinson spreads 6/8 of the error and drops the rest, which keeps highlights and shadows clean.
constexpr Tap kAtkinson[] = {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}};

constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

void bayer4(Picture& picture, int threshold) {
    // The 16 cells' thresholds spread over 0..256 with the level in the middle: below it they rise
    // to the level, above it on to 256, so pure black and pure white never get stray dots.
    // With u = (b + 0.5) / 16 a cell turns white when v >= 2u * t (b < 8) or v >= t + (2u - 1)(256 - t).
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int b = kBayer4[y & 3][x & 3];
            const int v = luminance(picture.pixel(x, y));
            const bool white = b < 8 ? 16 * v >= (2 * b + 1) * threshold
                                     : 16 * v >= 16 * threshold + (2 * b - 15) * (256 - threshold);
            picture.setPixel(x, y, white ? kWhite : kBlack);
        }
}

} // namespace

int luminance(Rgb c) {
    return (red(c) * 299 + green(c) * 587 + blue(c) * 114 + 500) / 1000;
}

int levelThreshold(std::uint32_t levelBgr) {
    // The level is 0xBBGGRR; as a colour it is the same channels in the other order.
    return luminance(rgb(int(levelBgr & 0xFF), int((levelBgr >> 8) & 0xFF), int((levelBgr >> 16) & 0xFF)));
}

void convertToMono(Picture& picture, std::uint32_t levelBgr, DitherMethod method) {
    const int threshold = levelThreshold(levelBgr);
    switch (method) {
    case DitherMethod::Level:
        convertToBlackWhite(picture, levelBgr);
        return;
    case DitherMethod::FloydSteinberg:
        diffuse(picture, threshold, kFloydSteinberg, 16, 2);
        return;
    case DitherMethod::Atkinson:
        diffuse(picture, threshold, kAtkinson, 8, 3);
        return;
    case DitherMethod::Bayer4:
        bayer4(picture, threshold);
        return;
    }
}

std::optional<DitherMethod> ditherMethodFromName(std::string_view name) {
    if (name == "none") return DitherMethod::Level;
    if (name == "fs") return DitherMethod::FloydSteinberg;
    if (name == "atkinson") return DitherMethod::Atkinson;
    if (name == "bayer4") return DitherMethod::Bayer4;
    return std::nullopt;
}

} // namespace dotwerk
