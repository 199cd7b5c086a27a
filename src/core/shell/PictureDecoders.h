// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The decoders behind PictureFile.h, one per format; only PictureFile.cpp calls them.

#include "core/shell/Picture.h"
#include "core/shell/PictureFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace dotwerk::decoders {

// Source rows, handed over top to bottom, into the picture: stretched on the way as stretchPicture
// does it (so the full-size picture is never held), or straight into the picture's own rows.
// Nothing here allocates after construction, so decoders may call it between setjmp and longjmp.
class PictureRows {
public:
    PictureRows(int sourceWidth, int sourceHeight, PictureSize stretchTo);

    // Whether source row y shows in the picture at all; rows not wanted need no converting.
    bool wanted(int y) const {
        return !stretched_ || (next_ < picture_.height() && (next_ * sourceHeight_) / picture_.height() == y);
    }
    // Where source row y goes: sourceWidth pixels.
    Rgb* row(int y) {
        return stretched_ ? buffer_.data() : picture_.pixels().data() + std::size_t(y) * std::size_t(sourceWidth_);
    }
    // Source row y is complete.
    void commit(int y);
    Picture take() { return std::move(picture_); }

private:
    int sourceWidth_, sourceHeight_;
    bool stretched_ = false;
    Picture picture_;
    std::vector<Rgb> buffer_;
    std::vector<int> columns_;
    long long next_ = 0; // the next target row to fill
};

// Frames of an animation are handed over one by one; returning false stops the decoding.
using FrameSink = std::function<bool(Picture&&)>;

// 8-bit bit replication of an n-bit value (1..8 bits): 0 stays 0, the largest value becomes 255.
inline int spreadBits(std::uint32_t value, int bits) {
    if (bits >= 8) return int(value >> (bits - 8));
    std::uint32_t out = 0;
    for (int have = 0; have < 8; have += bits) out = (out << bits) | value;
    const int total = ((8 + bits - 1) / bits) * bits;
    return int(out >> (total - 8)) & 0xFF;
}

std::optional<std::pair<int, int>> pngSize(std::string_view bytes);
Picture decodePng(std::string_view bytes, PictureSize stretchTo);
std::string encodePng(const Picture& picture);

std::optional<std::pair<int, int>> jpegSize(std::string_view bytes);
Picture decodeJpeg(std::string_view bytes, PictureSize stretchTo);

std::optional<std::pair<int, int>> gifSize(std::string_view bytes);
// Each frame in turn; onlyFirst stops after the first.
void decodeGif(std::string_view bytes, const FrameSink& sink);

std::optional<std::pair<int, int>> webpSize(std::string_view bytes);
void decodeWebp(std::string_view bytes, const FrameSink& sink);

std::optional<std::pair<int, int>> bmpSize(std::string_view bytes);
Picture decodeBmp(std::string_view bytes);
std::optional<std::pair<int, int>> icoSize(std::string_view bytes);
Picture decodeIco(std::string_view bytes);
std::string encodeBmp(const Picture& picture);

} // namespace dotwerk::decoders
