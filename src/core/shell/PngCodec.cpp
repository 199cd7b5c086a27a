// SPDX-License-Identifier: GPL-3.0-or-later
// PNG through libspng: decoded row by row into the picture (or its stretched rows), written as
// 8-bit RGB with the settings that give the same bytes as the PNG files written so far.

#include "core/shell/PictureDecoders.h"

#include "core/shell/Error.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace dotwerk::decoders {

namespace {

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

[[noreturn]] void fail(int code) {
    if (code == SPNG_EMEM) throw std::bad_alloc();
    throw DotwerkError(std::string("its PNG data cannot be decoded (") + spng_strerror(code) + ")");
}

void check(int code) {
    if (code != 0) fail(code);
}

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// 16-bit samples rounded to the nearest 8-bit value.
inline std::uint32_t to8(std::uint16_t v) {
    return (std::uint32_t(v) * 255u + 32895u) >> 16;
}

} // namespace

std::optional<std::pair<int, int>> pngSize(std::string_view bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, std::string_view("\x89PNG\r\n\x1a\n", 8)) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t w = be32(p + 16), h = be32(p + 20);
    if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return std::nullopt;
    return std::pair{int(w), int(h)};
}

Picture decodePng(std::string_view bytes, PictureSize stretchTo) {
    Context ctx(spng_ctx_new(0));
    if (!ctx) throw std::bad_alloc();
    // Ancillary chunks are not kept beyond what the file itself holds; the pixels' size has been
    // checked against the memory limit by the caller, so the library sets no cap of its own on it.
    spng_set_chunk_limits(ctx.get(), std::uint32_t(std::min<std::size_t>(bytes.size(), INT32_MAX)),
                          std::min<std::size_t>(bytes.size(), 64u * 1024 * 1024));
    check(spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()));
    spng_ihdr ihdr{};
    check(spng_get_ihdr(ctx.get(), &ihdr));
    const int width = int(ihdr.width), height = int(ihdr.height);
    const bool deep = ihdr.bit_depth == 16;
    // With alpha (or tRNS) a pixel lies over the paper as far as it is transparent; 16-bit samples
    // keep all their bits so they can be rounded here rather than cut.
    const int format = deep ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    std::size_t imageBytes = 0;
    check(spng_decoded_image_size(ctx.get(), format, &imageBytes));
    const std::size_t rowBytes = imageBytes / std::size_t(height);

    PictureRows rows(width, height, stretchTo);
    const auto convert = [&](const unsigned char* in, Rgb* out) {
        if (deep) {
            const auto* s = reinterpret_cast<const std::uint16_t*>(in);
            for (int x = 0; x < width; ++x, s += 4) {
                // Mixed at 16 bits and rounded once, as for the opaque samples.
                const std::uint64_t a = s[3];
                const auto mix = [a](std::uint16_t c, int paper) {
                    return to8(std::uint16_t((c * a + std::uint64_t(paper * 257) * (65535 - a) + 32767) / 65535));
                };
                out[x] = a == 65535 ? to8(s[0]) << 16 | to8(s[1]) << 8 | to8(s[2])
                                    : rgb(mix(s[0], red(kPaper)), mix(s[1], green(kPaper)), mix(s[2], blue(kPaper)));
            }
        } else {
            for (int x = 0; x < width; ++x, in += 4) {
                const Rgb colour = Rgb(in[0]) << 16 | Rgb(in[1]) << 8 | Rgb(in[2]);
                out[x] = in[3] == 255 ? colour : overPaper(colour, in[3]);
            }
        }
    };
    if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
        // The passes fill the rows in turns: the whole picture is decoded first.
        std::vector<unsigned char> image(imageBytes);
        check(spng_decode_image(ctx.get(), image.data(), image.size(), format, SPNG_DECODE_TRNS));
        for (int y = 0; y < height; ++y) {
            if (rows.wanted(y)) convert(image.data() + std::size_t(y) * rowBytes, rows.row(y));
            rows.commit(y);
        }
        return rows.take();
    }
    // tRNS is applied only when asked for: its colour (or palette entries) then carry their alpha.
    check(spng_decode_image(ctx.get(), nullptr, 0, format, SPNG_DECODE_PROGRESSIVE | SPNG_DECODE_TRNS));
    std::vector<unsigned char> line(rowBytes);
    for (int y = 0; y < height; ++y) {
        const int code = spng_decode_row(ctx.get(), line.data(), line.size());
        if (code != 0 && !(code == SPNG_EOI && y == height - 1)) fail(code);
        if (rows.wanted(y)) convert(line.data(), rows.row(y));
        rows.commit(y);
    }
    return rows.take();
}

namespace {

// libpng sizes the deflate window to the image data and then writes the smallest window size that
// covers the data into the stream's header. Doing the same keeps the bytes of the PNG files that
// Dotwerk has always written.
int windowBitsFor(std::size_t dataSize) {
    int bits = 15;
    if (dataSize <= 16384) {
        unsigned half = 1u << (bits - 1);
        while (dataSize + 262 <= half) {
            half >>= 1;
            --bits;
        }
    }
    return bits == 8 ? 9 : bits; // zlib takes 8 as 9
}

void shrinkWindowField(unsigned char* stream, std::size_t dataSize) {
    if (dataSize > 16384) return;
    unsigned cmf = stream[0];
    if ((cmf & 0x0f) != 8 || (cmf & 0xf0) > 0x70) return;
    unsigned info = cmf >> 4;
    unsigned half = 1u << (info + 7);
    if (dataSize > half) return;
    do {
        half >>= 1;
        --info;
    } while (info > 0 && dataSize <= half);
    cmf = (info << 4) | 8;
    stream[0] = static_cast<unsigned char>(cmf);
    unsigned flags = stream[1] & 0xe0;
    flags += 0x1f - ((cmf << 8) + flags) % 0x1f;
    stream[1] = static_cast<unsigned char>(flags);
}

} // namespace

std::string encodePng(const Picture& picture) {
    const int width = picture.width(), height = picture.height();
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) throw std::bad_alloc();
    const std::size_t dataSize = (std::size_t(width) * 3 + 1) * std::size_t(height);
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1));
    check(spng_set_option(ctx.get(), SPNG_IMG_WINDOW_BITS, windowBitsFor(dataSize)));
    spng_ihdr ihdr{};
    ihdr.width = std::uint32_t(width);
    ihdr.height = std::uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    check(spng_set_ihdr(ctx.get(), &ihdr));
    spng_phys phys{3780, 3780, 1}; // 96 dpi, in pixels per metre
    check(spng_set_phys(ctx.get(), &phys));

    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
    unsigned char* out = rgb.data();
    for (const Rgb c : picture.pixels()) {
        *out++ = static_cast<unsigned char>(c >> 16);
        *out++ = static_cast<unsigned char>(c >> 8);
        *out++ = static_cast<unsigned char>(c);
    }
    check(spng_encode_image(ctx.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));
    std::size_t length = 0;
    int error = 0;
    std::unique_ptr<void, void (*)(void*)> buffer(spng_get_png_buffer(ctx.get(), &length, &error), std::free);
    if (!buffer) fail(error);
    std::string png(static_cast<const char*>(buffer.get()), length);

    // The first IDAT chunk: its zlib header, then its CRC again.
    auto* bytes = reinterpret_cast<unsigned char*>(png.data());
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t size = be32(bytes + at);
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0 && size >= 2 && at + 12 + size <= png.size()) {
            shrinkWindowField(bytes + at + 8, dataSize);
            const uLong crc = crc32(crc32(0, nullptr, 0), bytes + at + 4, uInt(size + 4));
            for (int i = 0; i < 4; ++i) bytes[at + 8 + size + std::size_t(i)] = static_cast<unsigned char>(crc >> (24 - 8 * i));
            break;
        }
        at += 12 + size;
    }
    return png;
}

} // namespace dotwerk::decoders
