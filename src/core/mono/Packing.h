// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/ByteOrientation.h"
#include "core/shell/Picture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dotwerk {

// The packing store and every output built from it hold at most this many bytes.
constexpr std::size_t kMaxPackedBytes = 65536;
// Width and height travel in 16-bit header fields.
constexpr int kMaxPictureSide = 65535;

// Bytes that packPicture gives for a picture of width x height (0 for an empty size).
std::size_t packedLength(int width, int height, ByteOrientation orientation);
// The larger of the vertical and horizontal lengths: a size is usable only when every orientation fits.
std::size_t largestPackedLength(int width, int height);

// Throws DotwerkError with a clear message when width x height cannot be packed: a side below 1 or
// above 65,535, or packed data above 65,536 bytes in some orientation.
void checkPictureSize(int width, int height);

// Packs the picture eight pixels to a byte. Positions beyond the picture (the rest of the last page or
// of the last byte of a row) count as set. With inverted every bit is the opposite of the pixel.
std::vector<std::uint8_t> packPicture(const MonoBitmap& picture, ByteOrientation orientation, bool inverted);

enum class HeaderKind { Uncompressed, Compressed };

// The five header bytes: 0x00, height, width for packed data; 0x01, total length, width for an RLE
// output. Only the low 16 bits of each number are stored, little-endian.
std::array<std::uint8_t, 5> pictureHeader(HeaderKind kind, int width, int heightOrLength);

} // namespace dotwerk
