// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/Packing.h"

#include "core/shell/Error.h"

#include <algorithm>
#include <string>

namespace dotwerk {

// Vertical orientations pack each column into pages of eight rows, horizontal ones pack each row
// into bytes of eight columns, and both round the partial group up; for 10 x 3, vertical gives 10
// * 1 = 10 and horizontal gives 3 * 2 = 6.
std::size_t packedLength(int width, int height, ByteOrientation orientation) {
    if (width <= 0 || height <= 0) return 0;
    const auto w = std::size_t(width), h = std::size_t(height);
    return isVertical(orientation) ? w * ((h + 7) / 8) : h * ((w + 7) / 8);
}

// Used where a size must suit whichever orientation is chosen later; for 9 x 1, vertical gives 9 *
// 1 = 9 and horizontal gives 1 * 2 = 2, so the result is 9.
std::size_t largestPackedLength(int width, int height) {
    return std::max(packedLength(width, height, ByteOrientation::T2B),
                    packedLength(width, height, ByteOrientation::L2R));
}

void checkPictureSize(int width, int height) {
    if (width < 1 || height < 1)
        throw DotwerkError("The picture must be at least 1 x 1 pixels (asked for " + std::to_string(width) +
                           " x " + std::to_string(height) + ").");
    // The side limits are checked before the byte count, so the byte count only ever sees sides
    // from 1 to 65535.
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        throw DotwerkError("Width and height can be at most 65535 pixels (asked for " +
                           std::to_string(width) + " x " + std::to_string(height) + ").");
    // 512 x 1024 just fits (512 * 128 = 65536 bytes vertically), but 512 x 1025 needs 512 * 129 =
    // 66048 bytes and is refused.
    const auto bytes = largestPackedLength(width, height);
    if (bytes > kMaxPackedBytes)
        throw DotwerkError("A picture of " + std::to_string(width) + " x " + std::to_string(height) +
                           " needs " + std::to_string(bytes) +
                           " bytes; the packed data can be at most 65536 bytes.");
}

std::vector<std::uint8_t> packPicture(const MonoBitmap& picture, ByteOrientation orientation, bool inverted) {
    const int w = picture.width(), h = picture.height();
    std::vector<std::uint8_t> out;
    // The loops below push exactly packedLength bytes, so this reserve is the final size.
    out.reserve(packedLength(w, h, orientation));
    // Outside the picture counts as set, so padding bits come out as 1 (0 when inverted).
    auto bit = [&](int x, int y) {
        const bool set = (x >= w || y >= h) ? true : picture.pixel(x, y);
        // Inverting is an exclusive or, so padding that counts as set is written as 0 when
        // inverted.
        return set != inverted;
    };
    if (isVertical(orientation)) {
        const bool topInBit0 = orientation == ByteOrientation::T2B;
        // The test page * 8 < h keeps a partial last page: a height of 10 gives pages 0 and 1, and
        // rows 10 to 15 are padding.
        for (int page = 0; page * 8 < h; ++page) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t byte = 0;
                for (int k = 0; k < 8; ++k)
                    if (bit(x, page * 8 + k)) byte |= std::uint8_t(1u << (topInBit0 ? k : 7 - k));
                out.push_back(byte);
            }
        }
    } else {
        const bool leftInBit0 = orientation == ByteOrientation::L2R;
        for (int y = 0; y < h; ++y) {
            for (int b = 0; b * 8 < w; ++b) {
                std::uint8_t byte = 0;
                for (int k = 0; k < 8; ++k)
                    if (bit(b * 8 + k, y)) byte |= std::uint8_t(1u << (leftInBit0 ? k : 7 - k));
                out.push_back(byte);
            }
        }
    }
    return out;
}

std::array<std::uint8_t, 5> pictureHeader(HeaderKind kind, int width, int heightOrLength) {
    // The bytes are laid out as kind, low and high byte of the height or length, and low and high
    // byte of the width; 128 x 64 uncompressed gives 00 40 00 80 00.
    const auto n = std::uint32_t(heightOrLength), w = std::uint32_t(width);
    return {std::uint8_t(kind == HeaderKind::Compressed ? 0x01 : 0x00), std::uint8_t(n & 0xFF),
            std::uint8_t((n >> 8) & 0xFF), std::uint8_t(w & 0xFF), std::uint8_t((w >> 8) & 0xFF)};
}

} // namespace dotwerk
