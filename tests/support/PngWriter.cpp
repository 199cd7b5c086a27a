// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dotwerk::test {

namespace {
// libpng's write callback: the io pointer is the std::string that writePng registers with
// png_set_write_fn, so each piece of the file libpng produces is appended to it in the order
// written.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
} // namespace

std::string writePng(const PngKind& kind, int w, int h) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error after this point; the structs are freed and a
    // runtime_error naming the kind is thrown, so a partly written `out` is never returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(std::string("libpng could not write ") + kind.name);
    }
    // The file goes into `out` in memory, not to a FILE; no flush function is needed because
    // appending to the string is immediate.
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Entry i is (i*37, 255-i*11, i*91+7), each cut to a byte by png_byte; entry 3, for example,
    // is (111, 222, 24), since 280 wraps to 24. The entries are built for every kind but handed to
    // libpng only for palette pictures.
    for (int i = 0; i < kind.paletteSize; ++i)
        palette.push_back({png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 91 + 7)});
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), kind.paletteSize);
    // The transparent colour: grey or red 1 (green and blue 0), or palette entries 0 and 1.
    png_byte alpha[2] = {0, 128};
    // One struct serves both grey and RGB pictures: libpng reads `gray` for grey types and red,
    // green and blue for colour types, and the zero-initialisation leaves green and blue at 0.
    png_color_16 transparentColour{};
    transparentColour.gray = 1;
    transparentColour.red = 1;
    if (kind.transparency) png_set_tRNS(png, info, alpha, 2, &transparentColour);
    png_write_info(png, info);
    // Read after png_write_info, so the count follows the colour type in the header; it sets how
    // many samples each pixel gets below.
    const int channels = png_get_channels(png, info);
    const int bitsPerPixel = channels * kind.depth;
    // The largest sample value at this depth: depth 4 gives 15, depth 16 gives 65535.
    const int maxValue = (1 << std::min(kind.depth, 16)) - 1;
    // Palette indices stay below the palette size so each one names an entry; depth 4 with 10
    // entries gives indices 0 to 9. Other kinds use every value of the depth.
    const int valueRange =
        kind.colourType == PNG_COLOR_TYPE_PALETTE ? std::min(kind.paletteSize, maxValue + 1) : maxValue + 1;
    // Each row holds w*bitsPerPixel bits rounded up to whole bytes: 5 grey pixels at depth 2 need
    // (10+7)/8 = 2 bytes. Rows start zeroed, which the OR packing below relies on.
    std::vector<std::vector<png_byte>> rows(std::size_t(h), std::vector<png_byte>(std::size_t(w * bitsPerPixel + 7) / 8));
    // A fixed seed gives the same pattern on every run; the step below wraps modulo 2^32 in the
    // unsigned type.
    std::uint32_t seed = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Every seventh pixel of an RGB or grey picture with tRNS is its transparent colour.
            const bool key = kind.transparency && kind.colourType != PNG_COLOR_TYPE_PALETTE && (x + y) % 7 == 0;
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1664525u + 1013904223u;
                unsigned value = (seed >> 8) % unsigned(valueRange);
                // The seed still advances for key pixels, so the pattern of the other pixels does
                // not depend on where the keys fall.
                if (key) value = c == 0 ? 1 : 0;
                // Bit offset of this sample in its row; depth 2, one channel, x=5 gives bit 10,
                // i.e. byte 1 shifted left by 8-2-2 = 4.
                const int bit = (x * channels + c) * kind.depth;
                auto& row = rows[std::size_t(y)];
                // 16-bit samples are stored high byte first, as PNG requires.
                if (kind.depth == 16) {
                    row[std::size_t(bit / 8)] = png_byte(value >> 8);
                    row[std::size_t(bit / 8 + 1)] = png_byte(value);
                } else {
                    // Samples narrower than a byte fill it from the most significant bit; at depth
                    // 8 the shift is 0.
                    row[std::size_t(bit / 8)] |= png_byte(value << (8 - kind.depth - bit % 8));
                }
            }
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // png_write_image takes the full rows and writes the Adam7 passes itself when the header asks
    // for interlacing.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace dotwerk::test
