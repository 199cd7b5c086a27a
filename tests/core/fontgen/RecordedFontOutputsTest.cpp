// SPDX-License-Identifier: GPL-3.0-or-later
// The glyphs of every installed font that the command line once drew with FreeType in place of Qt
// (outline fonts up to 64 pixels, every style, both width modes) must stay what they were, byte for
// byte: tests/data/fontgen/recorded_font_outputs.txt holds a hash of each, recorded from that
// renderer while a test still proved it equal to Qt's drawing.
//
// The commit that added the file recorded it, with the test of that time and
// DOTWERK_RECORD_FONT_OUTPUTS naming the file to write.

#include "core/fontgen/CharList.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/Cp1250.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dotwerk {
namespace {

const char* const kFixture = DOTWERK_TEST_DATA "/fontgen/recorded_font_outputs.txt";

struct Recorded {
    std::string family; // UTF-8
    int style = 0;
    int points = 0;
    std::string file; // the face drawn, and its size in bytes: another version of the font is skipped
    std::uintmax_t fileSize = 0;
    std::string fixedHash;
    std::string tightHash;
};

// FNV-1a over everything the font writer takes from the rasteriser.
struct Hash {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    void add(std::uint8_t byte) { value = (value ^ byte) * 0x100000001b3ULL; }
    void add(int number) {
        for (int shift = 0; shift < 32; shift += 8) add(std::uint8_t(unsigned(number) >> shift));
    }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }
};

// The band, every glyph's width and every glyph's pixels, as `dotwerk-cli font --range 8` cuts them.
std::string outputHash(TextRenderer& renderer, int widthMode) {
    const std::u32string text = rangeCharacters(8, cp1250Set());
    const CodeList charList = textCodes(text, cp1250Set());
    RasterOptions options;
    options.widthMode = widthMode;
    const Band band = measureBand(renderer, charList, options);
    GlyphMeasurer measurer(renderer, text, charList, options);
    Hash hash;
    hash.add(band.top);
    hash.add(band.bottom);
    for (const CharCode c : charList) {
        hash.add(measurer.box(c).width());
        const MonoBitmap bits = measurer.glyphBits(c, band);
        hash.add(bits.width());
        hash.add(bits.height());
        for (int y = 0; y < bits.height(); ++y)
            for (int x = 0; x < bits.width(); ++x) hash.add(std::uint8_t(bits.pixel(x, y)));
    }
    return hash.hex();
}

std::vector<Recorded> readFixture() {
    std::vector<Recorded> entries;
    std::ifstream in(kFixture);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Recorded r;
        std::string style, points, size;
        std::getline(fields, r.family, '\t');
        std::getline(fields, style, '\t');
        std::getline(fields, points, '\t');
        std::getline(fields, r.file, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, r.fixedHash, '\t');
        std::getline(fields, r.tightHash, '\t');
        r.style = std::atoi(style.c_str());
        r.points = std::atoi(points.c_str());
        r.fileSize = std::uintmax_t(std::strtoull(size.c_str(), nullptr, 10));
        entries.push_back(r);
    }
    return entries;
}

std::vector<std::string> recordedFamilies() {
    std::vector<std::string> families;
    for (const Recorded& r : readFixture())
        if (families.empty() || families.back() != r.family) families.push_back(r.family);
    return families;
}

class RecordedFontOutputs : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedFontOutputs, StayByteForByte) {
    int checked = 0, skipped = 0;
    for (const Recorded& r : readFixture()) {
        if (r.family != GetParam()) continue;
        std::error_code error;
        if (std::filesystem::file_size(r.file, error) != r.fileSize || error) {
            ++skipped; // not installed here, or another version of it
            continue;
        }
        const FontChoice choice{utf8ToCp1250(r.family), r.points, FontStyle(r.style)};
        SCOPED_TRACE(r.family + " style " + std::to_string(r.style) + " " + std::to_string(r.points) + " pt");
        auto renderer = FreeTypeRenderer::open(choice);
        ASSERT_TRUE(renderer);
        EXPECT_EQ(outputHash(*renderer, 0), r.fixedHash);
        EXPECT_EQ(outputHash(*renderer, 1), r.tightHash);
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << GetParam() << " is not installed here as it was recorded (" << skipped << ")";
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (const char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RecordedFontOutputs);
INSTANTIATE_TEST_SUITE_P(Family, RecordedFontOutputs, ::testing::ValuesIn(recordedFamilies()), testName);

// The fixture holds the fonts every installation of the program has.
TEST(RecordedFontOutputsFixture, HoldsTheUsualFonts) {
    const auto entries = readFixture();
    EXPECT_GT(entries.size(), 1000u);
    int dejaVu = 0, liberation = 0;
    for (const Recorded& r : entries) {
        dejaVu += r.family == "DejaVu Sans" && r.points == 12;
        liberation += r.family == "Liberation Serif";
    }
    EXPECT_EQ(dejaVu, 4);
    EXPECT_EQ(liberation, 4 * 48);
}

} // namespace
} // namespace dotwerk
