// SPDX-License-Identifier: GPL-3.0-or-later
// BMP and ICO read here (every bit depth, bit fields, RLE, OS/2 headers, top-down rows; an icon's
// first picture), and the 24-bit BMP written.

#include "core/shell/PictureDecoders.h"

#include "core/shell/Error.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace dotwerk::decoders {

namespace {

std::uint32_t le16(std::string_view b, std::size_t at) {
    // The caller must ensure both bytes exist; the result is already 32-bit so le32 can shift the
    // upper half by 16.
    return std::uint32_t(static_cast<unsigned char>(b[at])) | std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t le32(std::string_view b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

[[noreturn]] void bad(const std::string& what) {
    // The prefix lets each message continue one sentence, such as "its BMP data ends before its
    // pixels".
    throw DotwerkError("its BMP data " + what);
}

// These are the values of the header's compression field.
enum Compression : std::uint32_t { Plain = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

// What a device-independent bitmap's header says.
struct Dib {
    std::size_t headerSize = 0;
    long long width = 0, height = 0; // height as stored: negative for top-down rows
    int bits = 0;
    std::uint32_t compression = Plain;
    // 0 means the full palette of 2^bits entries.
    std::uint32_t colours = 0;
    // The red, green and blue masks; the alpha mask is never read.
    std::uint32_t masks[3] = {0, 0, 0};
    bool hasMasks = false;
    bool core = false; // OS/2 1.x: 12-byte header, 3-byte palette entries
};

std::optional<Dib> readDibHeader(std::string_view b, std::size_t at) {
    // 16 bytes cover the header size and every field of the 12-byte OS/2 header.
    if (at + 16 > b.size()) return std::nullopt;
    Dib d;
    d.headerSize = le32(b, at);
    // The 12-byte header has 16-bit sizes, the height signed, and no compression or palette-size
    // field, so those keep Plain and 0.
    if (d.headerSize == 12) {
        d.core = true;
        d.width = le16(b, at + 4);
        d.height = std::int16_t(le16(b, at + 6));
        d.bits = int(le16(b, at + 10));
        return d;
    }
    // For any other header at least 16 bytes and up to its first 40 must be present; compression
    // and palette size come only from a header of 40 bytes or more.
    if (d.headerSize < 16 || at + std::min<std::size_t>(d.headerSize, 40) > b.size()) return std::nullopt;
    d.width = std::int32_t(le32(b, at + 4));
    d.height = std::int32_t(le32(b, at + 8));
    d.bits = int(le16(b, at + 14));
    if (d.headerSize >= 40) {
        d.compression = le32(b, at + 16);
        d.colours = le32(b, at + 32);
    }
    if (d.compression == BitFields || d.compression == AlphaBitFields) {
        // In the header from version 2 on; after a 40-byte one.
        const std::size_t maskAt = at + (d.headerSize >= 52 ? 40 : d.headerSize);
        if (maskAt + 12 > b.size()) return std::nullopt;
        for (int i = 0; i < 3; ++i) d.masks[i] = le32(b, maskAt + 4u * std::size_t(i));
        d.hasMasks = true;
    }
    return d;
}

// A channel's mask as a shift and a width in bits.
struct Channel {
    int shift = 0, bits = 0;
    std::uint32_t mask = 0;
    // The field is isolated and shifted down, then handed with its width to spreadBits; an empty
    // mask reads 0.
    int read(std::uint32_t value) const { return bits == 0 ? 0 : spreadBits((value & mask) >> shift, bits); }
};

Channel channelOf(std::uint32_t mask) {
    Channel c;
    c.mask = mask;
    // An empty mask returns at once; the loop below would never find a set bit.
    if (mask == 0) return c;
    while (!((mask >> c.shift) & 1)) ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1)) ++c.bits;
    return c;
}

// The pixels of a bitmap whose header starts at `at`; `pixelsAt` is where its rows begin (0: right
// after the palette). `rowsWanted` rows are taken (an icon's bitmap is twice its height: the mask).
Picture decodeDib(std::string_view b, std::size_t at, std::size_t pixelsAt, const Dib& d, long long rowsWanted) {
    const long long width = d.width, height = rowsWanted;
    // The height is the number of rows asked for, not the header's; these limits keep the int
    // conversions below in range.
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) bad("gives no valid picture size");
    const bool topDown = d.height < 0;
    const int bits = d.bits;
    const std::uint32_t compression = d.compression;
    if (!(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        bad("has an unknown bit depth (" + std::to_string(bits) + ")");
    if ((compression == Rle8 && bits != 8) || (compression == Rle4 && bits != 4) ||
        ((compression == BitFields || compression == AlphaBitFields) && bits != 16 && bits != 32) ||
        (compression != Plain && compression != Rle8 && compression != Rle4 && compression != BitFields &&
         compression != AlphaBitFields))
        bad("uses a compression that is not supported (" + std::to_string(compression) + ")");
    if (topDown && (compression == Rle8 || compression == Rle4)) bad("holds compressed rows from the top");

    // The palette.
    std::vector<Rgb> palette;
    std::size_t paletteAt = at + d.headerSize;
    // A header under 52 bytes with masks has them before the palette: 12 bytes, or 16 with the
    // alpha mask.
    if (d.hasMasks && d.headerSize < 52) paletteAt += compression == AlphaBitFields ? 16 : 12;
    if (bits <= 8) {
        std::size_t count = d.colours ? d.colours : (1u << bits);
        count = std::min<std::size_t>(count, 256);
        const std::size_t entry = d.core ? 3 : 4;
        // The palette is capped at 256 entries and at the entries present, so a short file yields
        // a shorter palette; indices past it read as black.
        count = std::min(count, (b.size() > paletteAt ? (b.size() - paletteAt) / entry : 0));
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t e = paletteAt + i * entry;
            // Entries are stored blue, green, red (plus one reserved byte unless core).
            palette.push_back(rgb(static_cast<unsigned char>(b[e + 2]), static_cast<unsigned char>(b[e + 1]),
                                  static_cast<unsigned char>(b[e])));
        }
        // With no offset from the file header, rows start right after the palette.
        if (pixelsAt == 0) pixelsAt = paletteAt + count * entry;
    } else if (pixelsAt == 0) {
        pixelsAt = paletteAt;
    }
    if (pixelsAt >= b.size()) bad("ends before its pixels");
    const auto colour = [&](unsigned index) { return index < palette.size() ? palette[index] : kBlack; };

    // Pixels the code never writes keep the first palette colour, or black without a palette.
    Picture picture(int(width), int(height), palette.empty() ? kBlack : palette[0]);
    // Rows are stored bottom-up unless the height was negative: with height 4, stored row 0 is
    // picture row 3.
    const auto targetRow = [&](long long storedRow) { return topDown ? storedRow : height - 1 - storedRow; };

    if (compression == Rle8 || compression == Rle4) {
        // Runs and literal stretches; pixels that no code reaches keep the first palette colour.
        long long x = 0, row = 0;
        std::size_t p = pixelsAt;
        const auto put = [&](unsigned index) {
            // Pixels outside the picture are dropped but still advance x, so a run past the right
            // edge cannot wrap onto the next row.
            if (x < width && row < height) picture.setPixel(int(x), int(targetRow(row)), colour(index));
            ++x;
        };
        // Decoding stops when fewer than two bytes remain or every row is done; rows not reached
        // keep the fill colour.
        while (p + 1 < b.size() && row < height) {
            const unsigned count = static_cast<unsigned char>(b[p]), value = static_cast<unsigned char>(b[p + 1]);
            p += 2;
            if (count > 0) {
                for (unsigned i = 0; i < count; ++i)
                    put(compression == Rle8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
            } else if (value == 0) {
                // Escape 0 ends the line, 1 ends the bitmap, 2 moves right and down by the next
                // two bytes, and 3 or more starts a literal stretch of that many pixels.
                x = 0, ++row;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (p + 1 >= b.size()) break;
                x += static_cast<unsigned char>(b[p]);
                row += static_cast<unsigned char>(b[p + 1]);
                p += 2;
            } else {
                const std::size_t bytes = compression == Rle8 ? value : (value + 1) / 2;
                if (p + bytes > b.size()) break;
                for (unsigned i = 0; i < value; ++i) {
                    const unsigned char c = static_cast<unsigned char>(b[p + (compression == Rle8 ? i : i / 2)]);
                    put(compression == Rle8 ? c : (i % 2 == 0 ? c >> 4 : c & 15));
                }
                // Literal data is padded to an even byte count: an Rle8 stretch of 3 pixels takes
                // 3 bytes plus 1, an Rle4 stretch of 3 takes 2 bytes.
                p += bytes + (bytes & 1);
            }
        }
        return picture;
    }

    // Rows are padded to 4 bytes: width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes.
    const std::size_t stride = std::size_t((width * bits + 31) / 32 * 4);
    const std::size_t rowsThere = (b.size() - pixelsAt) / stride;
    // Every row is checked present up front, so the reads below need no bounds checks.
    if (rowsThere < std::size_t(height)) bad("ends before its last row");
    Channel channels[3];
    if (bits == 16 || bits == 32) {
        std::uint32_t masks[3] = {d.masks[0], d.masks[1], d.masks[2]};
        if (!d.hasMasks) {
            // Without masks, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8 with the top byte
            // ignored.
            if (bits == 16)
                masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
            else
                masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
        }
        for (int i = 0; i < 3; ++i) channels[i] = channelOf(masks[i]);
    }
    for (long long row = 0; row < height; ++row) {
        const std::size_t in = pixelsAt + std::size_t(row) * stride;
        Rgb* out = picture.pixels().data() + std::size_t(targetRow(row)) * std::size_t(width);
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b[in + i]); };
        for (long long x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(x);
            switch (bits) {
            case 1:
            case 2:
            case 4:
            case 8: {
                const std::size_t bit = i * std::size_t(bits);
                // The leftmost pixel sits in the highest bits: at 4 bits, pixel 1 starts at bit 4
                // of byte 0, shift 8 - 4 - 4 = 0, the low nibble.
                const unsigned index = (byte(bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                out[x] = colour(index);
                break;
            }
            case 24:
                // 24-bit pixels are stored blue, green, red.
                out[x] = rgb(byte(3 * i + 2), byte(3 * i + 1), byte(3 * i));
                break;
            default: {
                const std::uint32_t v = bits == 16 ? le16(b, in + 2 * i) : le32(b, in + 4 * i);
                out[x] = rgb(channels[0].read(v), channels[1].read(v), channels[2].read(v));
            }
            }
        }
    }
    return picture;
}

} // namespace

std::optional<std::pair<int, int>> bmpSize(std::string_view b) {
    // 26 bytes hold the 14-byte file header and the smallest info header; the height may be
    // negative (top-down), so its magnitude is returned.
    if (b.size() < 26 || b.compare(0, 2, "BM") != 0) return std::nullopt;
    const auto d = readDibHeader(b, 14);
    if (!d || d->width <= 0 || d->height == 0 || d->width > 0x7FFFFFFF || std::abs(d->height) > 0x7FFFFFFF)
        return std::nullopt;
    return std::pair{int(d->width), int(std::abs(d->height))};
}

Picture decodeBmp(std::string_view b) {
    const auto d = readDibHeader(b, 14);
    if (!d) bad("has a damaged header");
    // The offset field of the file header; 0 lets decodeDib place the rows after the palette.
    const std::size_t pixelsAt = le32(b, 10);
    return decodeDib(b, 14, pixelsAt == 0 ? 0 : pixelsAt, *d, std::abs(d->height));
}

namespace {

// The icon directory's first entry: where its picture lies.
std::optional<std::pair<std::size_t, std::size_t>> firstIcon(std::string_view b) {
    // 22 bytes are the 6-byte directory header and one 16-byte entry; it needs reserved 0, type 1
    // (icon) or 2 (cursor) and at least one entry.
    if (b.size() < 22 || le16(b, 0) != 0 || (le16(b, 2) != 1 && le16(b, 2) != 2) || le16(b, 4) == 0)
        return std::nullopt;
    const std::size_t size = le32(b, 6 + 8), offset = le32(b, 6 + 12);
    if (offset >= b.size()) return std::nullopt;
    // The stated size is clamped to the bytes present after the offset.
    return std::pair{offset, std::min(size, b.size() - offset)};
}

} // namespace

std::optional<std::pair<int, int>> icoSize(std::string_view b) {
    const auto icon = firstIcon(b);
    if (!icon) return std::nullopt;
    const std::string_view data = b.substr(icon->first, icon->second);
    // An icon picture may be a whole PNG, which is tried first.
    if (const auto png = pngSize(data)) return png;
    const auto d = readDibHeader(data, 0);
    if (!d || d->width <= 0 || d->height == 0 || d->width > 0x7FFFFFFF) return std::nullopt;
    // The stored height covers the colours and the mask, so half is reported, at least 1.
    return std::pair{int(d->width), int(std::abs(d->height) / 2 > 0 ? std::abs(d->height) / 2 : 1)};
}

Picture decodeIco(std::string_view b) {
    const auto icon = firstIcon(b);
    if (!icon) throw DotwerkError("its icon directory is damaged");
    const std::string_view data = b.substr(icon->first, icon->second);
    if (pngSize(data)) return decodePng(data, std::nullopt);
    const auto d = readDibHeader(data, 0);
    if (!d) throw DotwerkError("its icon picture is damaged");
    // The bitmap holds the colours above the transparency mask; only the colours are read.
    Dib colours = *d;
    const long long rows = std::max<long long>(1, std::abs(d->height) / 2);
    // The sign is kept so a top-down bitmap still maps its rows from the top.
    colours.height = d->height < 0 ? -rows : rows;
    return decodeDib(data, 0, 0, colours, rows);
}

std::string encodeBmp(const Picture& picture) {
    const std::uint32_t width = std::uint32_t(picture.width()), height = std::uint32_t(picture.height());
    // Each row is padded to a multiple of 4 bytes; width 5 gives 15 bytes padded to 16.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * height;
    // The buffer starts zeroed, so padding bytes and the fields not set below (compression,
    // palette size, important colours) stay 0.
    std::string out(54 + std::size_t(imageSize), '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    const auto put16 = [&](std::size_t at, std::uint32_t v) {
        p[at] = static_cast<unsigned char>(v), p[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    const auto put32 = [&](std::size_t at, std::uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    p[0] = 'B', p[1] = 'M';
    put32(2, 54 + imageSize);
    // Pixels start at 54, the 14-byte file header plus the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A positive height marks rows stored bottom-up, hence the reversed row order below.
    put32(22, height);
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize);
    put32(38, 3780); // 96 dpi, in pixels per metre
    put32(42, 3780);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Picture row y goes to stored row height - 1 - y: with height 4, row 0 is stored last.
        unsigned char* row = p + 54 + std::size_t(height - 1 - y) * stride;
        const Rgb* in = picture.pixels().data() + std::size_t(y) * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            *row++ = static_cast<unsigned char>(in[x]);
            *row++ = static_cast<unsigned char>(in[x] >> 8);
            *row++ = static_cast<unsigned char>(in[x] >> 16);
        }
    }
    return out;
}

} // namespace dotwerk::decoders
