// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/Packing.h"
#include "core/mono/WorkingPicture.h"
#include "core/shell/Error.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dotwerk;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes of `count` copies of b after a leading list.
Bytes bytes(std::initializer_list<std::uint8_t> head, std::size_t count = 0, std::uint8_t b = 0) {
    // Returns the head followed by count copies of b. With the default count of 0, the result is
    // the head alone.
    Bytes out(head);
    out.insert(out.end(), count, b);
    return out;
}

// One packing case: the listed pixels are set in an otherwise clear image, and expected is the
// whole packed stream with no header.
struct PackCase {
    const char* name;
    int width, height;
    std::vector<std::pair<int, int>> set; // set pixels
    ByteOrientation orientation;
    bool inverted;
    Bytes expected;
};

} // namespace

// The corner cases fix each bit order. T2B puts the top row in bit 0 and B2T in bit 7. L2R puts
// the leftmost column in bit 0 and R2L in bit 7. Inverting flips every bit, padding included, as
// the inverted 10-wide cases show with 0x03 and 0xC0.
TEST(PackPicture, CaseTable) {
    using O = ByteOrientation;
    const std::vector<std::pair<int, int>> corner = {{0, 0}};
    std::vector<std::pair<int, int>> all;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            all.emplace_back(x, y);
    const PackCase cases[] = {
        {"8x8 corner T2B", 8, 8, corner, O::T2B, false, bytes({0x01}, 7)},
        {"8x8 corner B2T", 8, 8, corner, O::B2T, false, bytes({0x80}, 7)},
        {"8x8 corner L2R", 8, 8, corner, O::L2R, false, bytes({0x01}, 7)},
        {"8x8 corner R2L", 8, 8, corner, O::R2L, false, bytes({0x80}, 7)},
        {"8x8 corner T2B inverted", 8, 8, corner, O::T2B, true, bytes({0xFE}, 7, 0xFF)},
        {"8x8 corner B2T inverted", 8, 8, corner, O::B2T, true, bytes({0x7F}, 7, 0xFF)},
        {"8x8 corner L2R inverted", 8, 8, corner, O::L2R, true, bytes({0xFE}, 7, 0xFF)},
        {"8x8 corner R2L inverted", 8, 8, corner, O::R2L, true, bytes({0x7F}, 7, 0xFF)},
        {"8x8 full T2B", 8, 8, all, O::T2B, false, bytes({}, 8, 0xFF)},
        {"8x8 full B2T", 8, 8, all, O::B2T, false, bytes({}, 8, 0xFF)},
        {"8x8 full L2R", 8, 8, all, O::L2R, false, bytes({}, 8, 0xFF)},
        {"8x8 full R2L", 8, 8, all, O::R2L, false, bytes({}, 8, 0xFF)},
        {"8x8 full R2L inverted", 8, 8, all, O::R2L, true, bytes({}, 8, 0x00)},
        {"8x8 full T2B inverted", 8, 8, all, O::T2B, true, bytes({}, 8, 0x00)},
        // Columns 10 to 15 of a 10-wide row are padding and count as set.
        {"10x8 empty L2R",
         10,
         8,
         {},
         O::L2R,
         false,
         [] {
             // Row bytes: columns 8 and 9 are bits 0 and 1, clear, and padding bits 2 to 7 are
             // set, which gives 0xFC.
             Bytes b;
             for (int i = 0; i < 8; ++i) {
                 b.push_back(0x00);
                 b.push_back(0xFC);
             }
             return b;
         }()},
        {"10x8 empty R2L",
         10,
         8,
         {},
         O::R2L,
         false,
         [] {
             // In R2L, columns 8 and 9 are bits 7 and 6, so the padding gives 0x3F.
             Bytes b;
             for (int i = 0; i < 8; ++i) {
                 b.push_back(0x00);
                 b.push_back(0x3F);
             }
             return b;
         }()},
        {"10x8 empty L2R inverted",
         10,
         8,
         {},
         O::L2R,
         true,
         [] {
             Bytes b;
             for (int i = 0; i < 8; ++i) {
                 b.push_back(0xFF);
                 b.push_back(0x03);
             }
             return b;
         }()},
        {"10x8 empty R2L inverted",
         10,
         8,
         {},
         O::R2L,
         true,
         [] {
             Bytes b;
             for (int i = 0; i < 8; ++i) {
                 b.push_back(0xFF);
                 b.push_back(0xC0);
             }
             return b;
         }()},
        // Rows 10 to 15 of the second page are padding.
        {"8x10 empty T2B", 8, 10, {}, O::T2B, false, bytes({0, 0, 0, 0, 0, 0, 0, 0}, 8, 0xFC)},
        {"8x10 empty B2T", 8, 10, {}, O::B2T, false, bytes({0, 0, 0, 0, 0, 0, 0, 0}, 8, 0x3F)},
        // Byte index = page * W + x: pixel (2, 9) is column 2 of page 1, row 1 of the page.
        {"3x10 one pixel T2B", 3, 10, {{2, 9}}, O::T2B, false, bytes({0, 0, 0, 0xFC, 0xFC, 0xFE})},
        // Byte index = y * ceil(W / 8) + b: pixel (9, 1) is byte 1 of row 1, bit 1 in L2R.
        {"10x2 one pixel L2R", 10, 2, {{9, 1}}, O::L2R, false, bytes({0x00, 0xFC, 0x00, 0xFE})},
    };
    // packedLength must predict the stream's size from the dimensions alone, without packing.
    for (const auto& c : cases) {
        BitImage image(c.width, c.height);
        for (auto [x, y] : c.set)
            image.setPixel(x, y, true);
        EXPECT_EQ(packPicture(image.view(), c.orientation, c.inverted), c.expected) << c.name;
        EXPECT_EQ(packedLength(c.width, c.height, c.orientation), c.expected.size()) << c.name;
    }
}

// 128 * 64 / 8 = 1,024 in every orientation, because both sides are multiples of 8 and no padding
// arises.
TEST(PackPicture, LengthOfA128x64PictureInEveryOrientation) {
    const BitImage image(128, 64);
    for (auto o : {ByteOrientation::T2B, ByteOrientation::B2T, ByteOrientation::L2R, ByteOrientation::R2L})
        EXPECT_EQ(packPicture(image.view(), o, false).size(), 1024u);
}

TEST(PackPicture, WhiteBackgroundPictureWithoutInkPacksAsAllOnes) {
    // An empty drawing in "mono - white background" is all white, and white counts as set.
    WorkingPicture wp;
    wp.setWhiteBackground(true);
    wp.reset(16, 16);
    const auto bits = toMonoBitmap(wp.picture());
    // 16 * 16 / 8 = 32 bytes, every bit set, and every bit clear when inverted.
    EXPECT_EQ(packPicture(bits.view(), ByteOrientation::T2B, false), Bytes(32, 0xFF));
    EXPECT_EQ(packPicture(bits.view(), ByteOrientation::T2B, true), Bytes(32, 0x00));
}

// The header is a kind byte, 0 or 1, then the height's low 16 bits and the width's low 16 bits,
// each low byte first. For example, 300 = 0x012C is written 2C 01, and 0x12345 keeps only 0x2345.
TEST(PictureHeader, BothKindsLittleEndianLow16Bits) {
    using H = std::array<std::uint8_t, 5>;
    EXPECT_EQ(pictureHeader(HeaderKind::Uncompressed, 128, 64), (H{0x00, 0x40, 0x00, 0x80, 0x00}));
    EXPECT_EQ(pictureHeader(HeaderKind::Uncompressed, 300, 8), (H{0x00, 0x08, 0x00, 0x2C, 0x01}));
    EXPECT_EQ(pictureHeader(HeaderKind::Compressed, 128, 20), (H{0x01, 0x14, 0x00, 0x80, 0x00}));
    EXPECT_EQ(pictureHeader(HeaderKind::Uncompressed, 0x12345, 1), (H{0x00, 0x01, 0x00, 0x45, 0x23}));
}

TEST(PictureSize, LimitsAreRefusedWithAMessage) {
    EXPECT_NO_THROW(checkPictureSize(1, 1));
    EXPECT_NO_THROW(checkPictureSize(128, 128));
    // At 512x1024, the rows hold 64 bytes each and the columns 128 pages, so both ways give 65,536
    // bytes.
    EXPECT_NO_THROW(checkPictureSize(512, 1024)); // exactly 65,536 bytes both ways
    EXPECT_THROW(checkPictureSize(0, 8), DotwerkError);
    EXPECT_THROW(checkPictureSize(8, -1), DotwerkError);
    // 65536x1 packs to 65,536 bytes vertically, no more than the accepted 512x1024, so it is
    // refused for its width.
    EXPECT_THROW(checkPictureSize(65536, 1), DotwerkError);
    // 513 * 1024 / 8 is 65,664 bytes.
    EXPECT_THROW(checkPictureSize(513, 1024), DotwerkError);
    // Vertical packing pads the height: 65535 x 9 is 131,070 bytes vertically.
    EXPECT_THROW(checkPictureSize(65535, 9), DotwerkError);
    try {
        // The thrown message must name the 65536 limit.
        checkPictureSize(600, 1000);
        FAIL();
    } catch (const DotwerkError& e) {
        EXPECT_NE(std::string(e.what()).find("65536"), std::string::npos) << e.what();
    }
}
