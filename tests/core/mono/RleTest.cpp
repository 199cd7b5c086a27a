// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/Rle.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dotwerk;

namespace {
using Bytes = std::vector<std::uint8_t>;
// Returns n copies of b.
Bytes repeat(std::size_t n, std::uint8_t b) {
    return Bytes(n, b);
}
// a is taken by value, so the caller's vector is left unchanged.
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The firmware's side: expands a stream, checking that no count byte is read as data.
Bytes rleDecode(const Bytes& stream) {
    // Two equal bytes in a row start a run, and the third byte is the run's full length. Any other
    // byte stands for itself. A stream that ends right after a pair fails the check, and the loop
    // stops instead of reading past the end.
    Bytes out;
    for (std::size_t i = 0; i < stream.size();) {
        const auto b = stream[i];
        if (i + 1 < stream.size() && stream[i + 1] == b) {
            EXPECT_LT(i + 2, stream.size());
            if (i + 2 >= stream.size()) break;
            out.insert(out.end(), stream[i + 2], b);
            i += 3;
        } else {
            out.push_back(b);
            ++i;
        }
    }
    return out;
}
} // namespace

// A run of two or more becomes b, b and a count of at most 255. So 256 is a full run plus one
// literal, and 257 is a full run plus a pair with count 2. Without a header, streamLength is the
// whole output.
TEST(RleEncode, CaseTable) {
    const struct {
        const char* name;
        Bytes data;
        Bytes stream;
    } cases[] = {
        {"four zeros", {0, 0, 0, 0}, {0, 0, 4}},
        {"one byte", {0x12}, {0x12}},
        {"two different", {0x12, 0x34}, {0x12, 0x34}},
        {"a pair costs three", {0x12, 0x12}, {0x12, 0x12, 0x02}},
        {"run then literal", {0x12, 0x12, 0x12, 0x34}, {0x12, 0x12, 0x03, 0x34}},
        {"255 is one run", repeat(255, 0xFF), {0xFF, 0xFF, 0xFF}},
        {"256 is a run and a literal", repeat(256, 0xFF), {0xFF, 0xFF, 0xFF, 0xFF}},
        {"257 is two runs", repeat(257, 0xFF), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}},
        {"last byte stands alone", {0, 0, 1}, {0, 0, 2, 1}},
        {"single 01", {1}, {1}},
    };
    for (const auto& c : cases) {
        const auto out = rleEncode(c.data, false, 0);
        EXPECT_EQ(out.bytes, c.stream) << c.name;
        EXPECT_EQ(out.streamLength, c.stream.size()) << c.name;
        EXPECT_EQ(rleDecode(out.bytes), c.data) << c.name;
    }
}

TEST(RleEncode, Empty128x64PictureWithHeaderAndItsStatistics) {
    const Bytes data(1024, 0x00);
    const auto out = rleEncode(data, true, 128);
    // A compressed header with width 128. Its 0x14 is 20, the 15 stream bytes plus these 5.
    Bytes expected = {0x01, 0x14, 0x00, 0x80, 0x00};
    // Four full runs of 255 zeros cover 1,020 bytes, and a run of 4 ends the data, giving 5 * 3 =
    // 15 stream bytes.
    for (int i = 0; i < 4; ++i)
        expected = cat(expected, {0x00, 0x00, 0xFF});
    expected = cat(expected, {0x00, 0x00, 0x04});
    EXPECT_EQ(out.bytes, expected);
    EXPECT_EQ(out.streamLength, 15u);

    // The normal size is 1,024 + 5 = 1,029. The gain is 1,024 − 20 = 1,004. The percent is 100
    // minus the rounded 100 * 15 / 1,024 (1.46), which is 99.
    const auto stats = rleStats(1024, out.streamLength, 5);
    EXPECT_EQ(stats.normalSize, "1 029");
    EXPECT_EQ(stats.compressedSize, "20");
    EXPECT_EQ(stats.gain, "1 004");
    EXPECT_TRUE(stats.gainPositive);
    EXPECT_EQ(stats.percent, "~  99%");
}

TEST(RleEncode, AlternatingBytesGainNothing) {
    Bytes data;
    for (int i = 0; i < 1024; ++i)
        data.push_back(i % 2 ? 0xFF : 0x00);
    // No two neighbours are equal, so the stream is as long as the data, and the 5 header bytes
    // make the gain −5.
    const auto out = rleEncode(data, true, 128);
    EXPECT_EQ(out.streamLength, data.size());
    const auto stats = rleStats(data.size(), out.streamLength, 5);
    EXPECT_EQ(stats.gain, "-5");
    EXPECT_FALSE(stats.gainPositive);
    EXPECT_EQ(stats.percent, "~  0%");
    EXPECT_FALSE(rleStats(10, 10, 0).gainPositive); // zero is red too
}

TEST(RleEncode, RoundTripsMixedRunsOfEveryLength) {
    // Run lengths go 1, 38, 75 and so on up to 592, alternating between 0xAA for odd lengths and
    // 0x00 for even ones, so neighbouring runs never merge. Runs over 255 must split, and the
    // final 0x55 stands alone.
    Bytes data;
    for (int n = 1; n < 600; n += 37)
        data.insert(data.end(), std::size_t(n), std::uint8_t(n & 1 ? 0xAA : 0x00));
    data.push_back(0x55);
    EXPECT_EQ(rleDecode(rleEncode(data, false, 0).bytes), data);
}

TEST(RleStats, ThousandsAndRoundingHalvesToEven) {
    // Groups are separated by a space, and a minus sign goes before the first group.
    EXPECT_EQ(groupThousands(0), "0");
    EXPECT_EQ(groupThousands(999), "999");
    EXPECT_EQ(groupThousands(65536), "65 536");
    EXPECT_EQ(groupThousands(-1004), "-1 004");
    // 100 * 1 / 8 = 12.5 rounds to 12; 100 * 3 / 8 = 37.5 rounds to 38.
    EXPECT_EQ(rleSavedPercent(8, 1), 88);
    EXPECT_EQ(rleSavedPercent(8, 3), 62);
    // 3 stream bytes for 2 data bytes is 150 percent, so 100 − 150 = −50.
    EXPECT_EQ(rlePercentText(2, 3), "~  -50%");
}
