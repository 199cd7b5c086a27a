// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace dotwerk {

// A 24-bit colour, 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr Rgb rgb(int r, int g, int b) {
    return (Rgb(r & 0xFF) << 16) | (Rgb(g & 0xFF) << 8) | Rgb(b & 0xFF);
}
constexpr int red(Rgb c) { return int((c >> 16) & 0xFF); }
constexpr int green(Rgb c) { return int((c >> 8) & 0xFF); }
constexpr int blue(Rgb c) { return int(c & 0xFF); }

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;

// What shows through a transparent pixel: the white paper a picture lies on, as the empty parts of
// the import window's result are. The readers put every partly transparent pixel over it.
constexpr Rgb kPaper = kWhite;
constexpr Rgb overPaper(Rgb colour, int alpha) {
    const auto mix = [alpha](int c, int paper) { return (c * alpha + paper * (255 - alpha) + 127) / 255; };
    return rgb(mix(red(colour), red(kPaper)), mix(green(colour), green(kPaper)), mix(blue(colour), blue(kPaper)));
}

// A colour picture: width x height pixels of 24-bit RGB, row by row from the top left.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Rgb fill = kWhite)
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
          pixels_(std::size_t(width_) * std::size_t(height_), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgb pixel(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    void setPixel(int x, int y, Rgb c) { pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = c; }
    void fill(Rgb c) { std::fill(pixels_.begin(), pixels_.end(), c); }

    const std::vector<Rgb>& pixels() const { return pixels_; }
    std::vector<Rgb>& pixels() { return pixels_; }

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

// A read view of a one-bit picture: a set pixel packs as a 1 bit. One byte per pixel (0 or 1).
class MonoBitmap {
public:
    MonoBitmap(int width, int height, const std::uint8_t* bits) : width_(width), height_(height), bits_(bits) {}
    int width() const { return width_; }
    int height() const { return height_; }
    bool pixel(int x, int y) const { return bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] != 0; }
    const std::uint8_t* row(int y) const { return bits_ + std::size_t(y) * std::size_t(width_); }

private:
    int width_;
    int height_;
    const std::uint8_t* bits_;
};

// A one-bit picture that owns its pixels: ink (true) or no ink (false).
class BitImage {
public:
    BitImage() = default;
    BitImage(int width, int height, bool ink = false)
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
          bits_(std::size_t(width_) * std::size_t(height_), ink ? 1 : 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool pixel(int x, int y) const { return bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] != 0; }
    void setPixel(int x, int y, bool ink) { bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = ink ? 1 : 0; }
    void fill(bool ink) { std::fill(bits_.begin(), bits_.end(), ink ? 1 : 0); }

    MonoBitmap view() const { return MonoBitmap(width_, height_, bits_.data()); }
    const std::vector<std::uint8_t>& bits() const { return bits_; }
    // The bytes of row y, to be written straight: each must stay 0 or 1.
    std::uint8_t* row(int y) { return bits_.data() + std::size_t(y) * std::size_t(width_); }

    friend bool operator==(const BitImage&, const BitImage&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bits_;
};

} // namespace dotwerk
