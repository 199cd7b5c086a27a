// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/FormatGuess.h"
#include "core/mono/Packing.h"
#include "core/mono/Rle.h"
#include "core/shell/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

using namespace dotwerk;

namespace {

// A small fixed-seed generator, so the pictures are the same on every run and every machine.
struct Lcg {
    std::uint32_t state;
    int next(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(n));
    }
};

// Digits and some capitals of a 5 x 7 font, one byte per column, top row in bit 0.
const std::uint8_t kGlyphs[][5] = {
    {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00}, {0x42, 0x61, 0x51, 0x49, 0x46},
    {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10}, {0x27, 0x45, 0x45, 0x45, 0x39},
    {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03}, {0x36, 0x49, 0x49, 0x49, 0x36},
    {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36},
    {0x3E, 0x41, 0x41, 0x41, 0x22}, {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41},
    {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x7F, 0x40, 0x40, 0x40, 0x40}, {0x01, 0x01, 0x7F, 0x01, 0x01},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x7F, 0x02, 0x0C, 0x02, 0x7F}};

void plot(BitImage& p, int x, int y) {
    if (p.contains(x, y)) p.setPixel(x, y, true);
}

void line(BitImage& p, int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy;;) {
        plot(p, x0, y0);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void circle(BitImage& p, int cx, int cy, int r) {
    for (int x = r, y = 0, err = 1 - r; x >= y; ++y) {
        const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& q : pts) plot(p, cx + q[0], cy + q[1]);
        if (err < 0) {
            err += 2 * y + 3;
        } else {
            err += 2 * (y - x) + 5;
            --x;
        }
    }
}

// Line art as people put on small displays: a frame, lines, boxes, circles and a row of digits.
BitImage lineArt(int w, int h, std::uint32_t seed) {
    Lcg rnd{seed};
    BitImage p(w, h);
    if (rnd.next(2)) {
        line(p, 0, 0, w - 1, 0), line(p, 0, h - 1, w - 1, h - 1);
        line(p, 0, 0, 0, h - 1), line(p, w - 1, 0, w - 1, h - 1);
    }
    const int shapes = 3 + rnd.next(4);
    for (int i = 0; i < shapes; ++i) {
        const int x = rnd.next(w), y = rnd.next(h), x2 = rnd.next(w), y2 = rnd.next(h);
        switch (rnd.next(4)) {
        case 0: line(p, x, y, x2, y2); break;
        case 1:
            line(p, x, y, x2, y), line(p, x2, y, x2, y2), line(p, x2, y2, x, y2), line(p, x, y2, x, y);
            break;
        case 2: circle(p, x, y, 3 + rnd.next(std::max(4, h / 3))); break;
        default:
            for (int yy = std::min(y, y2); yy <= std::min(std::max(y, y2), std::min(y, y2) + 6); ++yy)
                line(p, std::min(x, x2), yy, std::min(std::max(x, x2), std::min(x, x2) + 12), yy);
        }
    }
    const int tx = rnd.next(std::max(1, w - 30)), ty = rnd.next(std::max(1, h - 8));
    for (int c = 0; c < 5; ++c) {
        const auto& glyph = kGlyphs[rnd.next(10)];
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 7; ++row)
                if (glyph[col] >> row & 1) plot(p, tx + c * 6 + col, ty + row);
    }
    return p;
}

// Text as a menu or a status screen shows it: lines of words in the 5 x 7 font, some lines twice
// the size, at a line pitch that does not always match the 8-row pages.
BitImage text(int w, int h, std::uint32_t seed) {
    Lcg rnd{seed};
    BitImage p(w, h);
    const int pitch = 8 + rnd.next(3);
    for (int y = rnd.next(std::min(4, h - 6)); y < h - 6; y += pitch) {
        const int scale = h >= 32 && rnd.next(4) == 0 ? 2 : 1;
        for (int x = rnd.next(6); x < w - 5 * scale;) {
            if (rnd.next(6) == 0) {
                x += 4 * scale; // a blank between words
                continue;
            }
            const auto& glyph = kGlyphs[rnd.next(int(std::size(kGlyphs)))];
            for (int col = 0; col < 5 * scale; ++col)
                for (int row = 0; row < 7 * scale; ++row)
                    if (glyph[col / scale] >> (row / scale) & 1) plot(p, x + col, y + row);
            x += 6 * scale;
        }
        if (scale == 2) y += pitch;
    }
    return p;
}

enum class Wrap { Plain, Header, RleHeader, Rle };

std::vector<std::uint8_t> tableOf(const BitImage& p, ByteOrientation o, Wrap wrap) {
    auto data = packPicture(p.view(), o, false);
    switch (wrap) {
    case Wrap::Plain: return data;
    case Wrap::Header: {
        const auto header = pictureHeader(HeaderKind::Uncompressed, p.width(), p.height());
        data.insert(data.begin(), header.begin(), header.end());
        return data;
    }
    case Wrap::RleHeader: return rleEncode(data, true, p.width()).bytes;
    case Wrap::Rle: return rleEncode(data, false, 0).bytes;
    }
    return data;
}

std::string nameOf(ByteOrientation o) { return layoutName(o); }

} // namespace

// Line art and text of sizes from icons to whole screens, in all four orientations, plain, with
// header, RLE with and without header: how often the best guess is the true layout, and how often the
// true layout is among the first three. Most misses are tables whose bytes cannot tell: a single page
// read top-bit-0 or top-bit-7 gives a picture and its mirror image, one byte a row gives the same
// picture turned, and a 16 x 16 icon has 32 bytes of evidence.
TEST(FormatGuess, FindsTheTrueLayoutOfLineArtAndText) {
    const std::pair<int, int> sizes[] = {{128, 64}, {128, 32}, {64, 16}, {128, 16}, {128, 8},  {256, 64},
                                         {84, 48},  {96, 40},  {32, 32}, {16, 16},  {8, 48},   {160, 128},
                                         {64, 48},  {96, 64},  {48, 48}, {160, 40}};
    const ByteOrientation orientations[] = {ByteOrientation::T2B, ByteOrientation::B2T, ByteOrientation::L2R,
                                            ByteOrientation::R2L};
    const Wrap wraps[] = {Wrap::Plain, Wrap::Header, Wrap::RleHeader, Wrap::Rle};
    int cases = 0, first = 0, top3 = 0;
    std::string missed;
    std::uint32_t seed = 15;
    for (const auto& [w, h] : sizes)
        for (const bool isText : {false, true})
            for (const auto o : orientations)
                for (const auto wrap : wraps) {
                    const BitImage art = isText ? text(w, h, ++seed) : lineArt(w, h, ++seed);
                    const auto table = tableOf(art, o, wrap);
                    // Without a header the padding cannot be told from the picture: the layout reads
                    // as whole bytes.
                    const bool header = wrap == Wrap::Header || wrap == Wrap::RleHeader;
                    int wantW = w, wantH = h;
                    if (!header && !isVertical(o)) wantW = (w + 7) / 8 * 8;
                    if (isVertical(o) && wrap != Wrap::Header) wantH = (h + 7) / 8 * 8;
                    const auto guesses = guessFormat(table, 8);
                    ASSERT_FALSE(guesses.empty());
                    ++cases;
                    const auto isTrue = [&](const GuessCandidate& g) {
                        return g.width == wantW && g.height == wantH && g.orientation == o;
                    };
                    const auto shown = std::min<std::size_t>(3, guesses.size());
                    std::string seen;
                    for (std::size_t i = 0; i < shown; ++i) seen += "\n  " + guesses[i].describe();
                    const std::string what = std::to_string(w) + "x" + std::to_string(h) + (isText ? " text " : " art ") +
                                             nameOf(o) + " wrap " + std::to_string(int(wrap));
                    top3 += std::any_of(guesses.begin(), guesses.begin() + long(shown), isTrue);
                    if (isTrue(guesses.front())) {
                        ++first;
                        // A header gives back the exact picture.
                        if (header) {
                            EXPECT_EQ(guesses.front().picture(), art) << what;
                        }
                    } else {
                        missed += "\n" + what + ":" + seen;
                    }
                }
    EXPECT_EQ(cases, 512);
    // 478 and 502 of 512 when this was written.
    EXPECT_GE(first, 475) << missed;
    EXPECT_GE(top3, 500) << missed;
    if (std::getenv("DOTWERK_GUESS_REPORT"))
        std::printf("%d of %d first, %d among the first three%s\n", first, cases, top3, missed.c_str());
}

TEST(FormatGuess, ReadsWholeDeclarationsAndRefusesWhatIsNoTable) {
    EXPECT_EQ(parseTableBytes("const uint8_t picture[1029] PROGMEM = { // res: 128x64\r\n\t0x00,0X4f, /* 0x99 */ 12,\r\n};"),
              (std::vector<std::uint8_t>{0x00, 0x4F, 12}));
    EXPECT_EQ(parseTableBytes("0x12,0x34,"), (std::vector<std::uint8_t>{0x12, 0x34}));
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"", "holds no table"},
        {"  // only a comment\r\n", "holds no table"},
        {"const uint8_t picture[] PROGMEM = { };", "holds no table"},
        {"Hello world", "\"Hello\" is not a byte value"},
        {"0x12, 0xZZ", "\"0xZZ\" is not a byte value"},
        {"0x1FF", "\"0x1FF\" is larger than a byte"},
    };
    for (const auto& r : refused) {
        try {
            parseTableBytes(r.text);
            ADD_FAILURE() << "accepted: " << r.text;
        } catch (const DotwerkError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(guessFormat({}), DotwerkError);
    EXPECT_THROW(guessFormat(std::vector<std::uint8_t>(65537, 0x55)), DotwerkError);
}

TEST(FormatGuess, DecodesOnlyWhatTheEncoderCouldHaveWritten) {
    const std::vector<std::uint8_t> data = {0, 0, 0, 0, 7, 0xFF, 0xFF, 1};
    const auto encoded = rleEncode(data, false, 0).bytes;
    EXPECT_EQ(rleDecodeStrict(encoded.data(), encoded.size()), data);
    // Plain line-art bytes: a run of three equal bytes, a count below 2, a pair at the very end.
    for (const auto& plain : {std::vector<std::uint8_t>{0, 0, 0, 0, 0},
                                                  std::vector<std::uint8_t>{5, 5, 1, 9},
                                                  std::vector<std::uint8_t>{1, 2, 2}})
        EXPECT_FALSE(rleDecodeStrict(plain.data(), plain.size()));
}
