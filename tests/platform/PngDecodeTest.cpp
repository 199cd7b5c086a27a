// The PNG decoder the quick command line uses must give exactly the pixels of the GUI libraries'
// decoder, for every kind of PNG it takes, and leave every other kind to that decoder.

#include "core/shell/PictureOps.h"
#include "core/shell/PngDecode.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <png.h>

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace dotwerk;

namespace {

// One PNG variant for writePng, filled positionally in the tables below, so the field order
// matters; the defaults give a non-interlaced picture with no tRNS or gAMA chunk.
struct PngKind {
    const char* name;
    int colourType;
    int depth;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk
    double gamma = 0;          // a gAMA chunk when not 0
    int paletteSize = 0;       // palette pictures only; indices run up to the whole depth's range
};

// libpng write callback: the io pointer is the std::string that writePng hands to
// png_set_write_fn, so each piece of encoded output is appended to it.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A w x h PNG of the kind with a varied pattern of every value the depth can hold.
std::string writePng(const PngKind& kind, int w, int h) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here; the struct is freed, the failure is recorded
    // under the kind's name and empty bytes are returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << kind.name;
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette colours come from the index with byte wrap-around; index 3 gives (111, 222, 24),
    // since 3 * 91 + 7 = 280 wraps to 24.
    std::vector<png_color> palette;
    for (int i = 0; i < kind.paletteSize; ++i)
        palette.push_back({png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 91 + 7)});
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), kind.paletteSize);
    // For palette pictures the first two entries get alpha 0 and 128; for grey or RGB pictures the
    // value 1 is the transparent colour.
    png_byte alpha[2] = {0, 128};
    png_color_16 transparentColour{};
    transparentColour.gray = 1;
    transparentColour.red = 1;
    if (kind.transparency) png_set_tRNS(png, info, alpha, 2, &transparentColour);
    if (kind.gamma != 0) png_set_gAMA(png, info, kind.gamma);
    png_write_info(png, info);
    // Read after png_write_info so that it reflects the colour type: one channel for grey and
    // palette, three for RGB, four for RGBA.
    const int channels = png_get_channels(png, info);
    const int bitsPerPixel = channels * kind.depth;
    // The min keeps the shift defined; depth 4 gives 15. A palette caps the range at its size, so
    // 4 bits with 11 colours draws only indices 0 to 10.
    const int maxValue = (1 << std::min(kind.depth, 16)) - 1;
    const int valueRange =
        kind.colourType == PNG_COLOR_TYPE_PALETTE ? std::min(kind.paletteSize, maxValue + 1) : maxValue + 1;
    // Bytes per row are rounded up. At 2 bits and 37 pixels that is 74 bits, or 10 bytes. The rows
    // start zeroed, which the OR packing below relies on.
    std::vector<std::vector<png_byte>> rows(std::size_t(h), std::vector<png_byte>(std::size_t(w * bitsPerPixel + 7) / 8));
    std::uint32_t seed = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                // A linear congruential step from a fixed seed, so every run writes the same
                // samples; the bits above the lowest 8 choose the value.
                seed = seed * 1664525u + 1013904223u;
                const unsigned value = (seed >> 8) % unsigned(valueRange);
                // Bit offset of this sample within the row. Depth 16 is stored high byte first, as
                // PNG requires.
                const int bit = (x * channels + c) * kind.depth;
                auto& row = rows[std::size_t(y)];
                if (kind.depth == 16) {
                    row[std::size_t(bit / 8)] = png_byte(value >> 8);
                    row[std::size_t(bit / 8 + 1)] = png_byte(value);
                } else {
                    // Smaller depths pack from the high bit down: at depth 2, sample bit 10 lands
                    // in byte 1, shifted left by 4; at depth 8 the shift is 0.
                    row[std::size_t(bit / 8)] |= png_byte(value << (8 - kind.depth - bit % 8));
                }
            }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Reference decode by Qt from memory; a null image records a failure with the reader's error text.
Picture decodeWithQt(const std::string& bytes) {
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
    return fromQImage(image);
}

// Odd sizes such as 37 x 23 leave padding bits at the end of the rows at small depths. Each kind
// here must decode to exactly Qt's pixels.
TEST(PngDecode, PlainKindsGiveTheGeneralDecodersPixelsAndTheRestIsLeftToIt) {
    const PngKind taken[] = {
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey 2 bits", PNG_COLOR_TYPE_GRAY, 2},
        {"grey 4 bits", PNG_COLOR_TYPE_GRAY, 4},
        {"grey 8 bits", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 8 bits with gamma 1.0", PNG_COLOR_TYPE_GRAY, 8, false, false, 1.0},
        {"RGB 8 bits", PNG_COLOR_TYPE_RGB, 8},
        {"RGB 8 bits interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"RGB 8 bits with gamma 0.45455", PNG_COLOR_TYPE_RGB, 8, false, false, 0.45455},
        {"palette 1 bit", PNG_COLOR_TYPE_PALETTE, 1, false, false, 0, 2},
        {"palette 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false, false, 0, 4},
        {"palette 4 bits, 11 colours", PNG_COLOR_TYPE_PALETTE, 4, false, false, 0, 11},
        {"palette 8 bits interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, false, 0, 256},
    };
    for (const auto& kind : taken) {
        SCOPED_TRACE(kind.name);
        const std::string bytes = writePng(kind, 37, 23);
        const auto ours = decodePlainPng(bytes);
        ASSERT_TRUE(ours.has_value());
        EXPECT_EQ(*ours, decodeWithQt(bytes));
    }
    // Kinds with 16 bits, alpha or a tRNS chunk must give no value rather than a guess.
    const PngKind left[] = {
        {"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"RGB 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"RGBA 8 bits", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true, 0, 16},
    };
    for (const auto& kind : left) {
        SCOPED_TRACE(kind.name);
        EXPECT_FALSE(decodePlainPng(writePng(kind, 9, 5)).has_value());
    }
}

TEST(PngDecode, DamagedOrForeignBytesAreLeftToTheGeneralDecoder) {
    const std::string whole = writePng({"RGB", PNG_COLOR_TYPE_RGB, 8}, 40, 30);
    ASSERT_TRUE(decodePlainPng(whole).has_value());
    // The cuts fall before the end of the 8-byte signature, inside the header chunk, halfway and
    // one byte short; each must be refused.
    for (const std::size_t keep : {std::size_t(0), std::size_t(7), std::size_t(30), whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(keep);
        EXPECT_FALSE(decodePlainPng(whole.substr(0, keep)).has_value());
    }
    std::string flipped = whole;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x40); // a CRC no longer matches
    EXPECT_FALSE(decodePlainPng(flipped).has_value());
    // Bytes without the PNG signature are refused as well.
    EXPECT_FALSE(decodePlainPng("GIF89a and then some").has_value());
}

TEST(PngDecode, ReadingAFileStretchesOnTheWayLikeStretchPicture) {
    test::TempFolder folder;
    const PngKind kinds[] = {{"RGB", PNG_COLOR_TYPE_RGB, 8}, {"RGB interlaced", PNG_COLOR_TYPE_RGB, 8, true}};
    // The sizes include enlarging (200 x 150), shrinking, 1 x 1 and a changed aspect ratio; each
    // must match the whole decode followed by stretchPicture.
    const std::pair<int, int> sizes[] = {{16, 9}, {200, 150}, {1, 1}, {70, 3}, {101, 77}};
    for (const auto& kind : kinds) {
        // Larger than the reader's piece of the file, so it is read in several.
        const std::string bytes = writePng(kind, 101, 77);
        test::writeBytes(folder.file("p.png"), bytes);
        const Picture whole = decodeWithQt(bytes);
        const auto read = decodePlainPngFile(folder.file("p.png"));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, whole);
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(kind.name) + " to " + std::to_string(size.first) + "x" + std::to_string(size.second));
            Picture expected = whole;
            stretchPicture(expected, size.first, size.second);
            const auto stretched = decodePlainPngFile(folder.file("p.png"), size);
            ASSERT_TRUE(stretched.has_value());
            EXPECT_EQ(*stretched, expected);
        }
    }
    // A file cut to 900 bytes, even with a target size, and a path that does not exist both give
    // no value instead of throwing.
    test::writeBytes(folder.file("cut.png"), writePng(kinds[0], 101, 77).substr(0, 900));
    EXPECT_FALSE(decodePlainPngFile(folder.file("cut.png"), std::pair{10, 10}).has_value());
    EXPECT_FALSE(decodePlainPngFile(folder.file("missing.png")).has_value());
}

} // namespace
