// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/CompactFont.h"

#include "core/fontgen/FontHeader.h"
#include "core/fontgen/FontSource.h"
#include "core/shell/Error.h"

#include <algorithm>
#include <limits>

namespace dotwerk {

namespace {

// Bits written first into bit 7 of each byte, bytes one after the other.
class BitWriter {
  public:
    // used_ starts at 8, so the first bit appends a fresh byte. Bits go most significant first,
    // and the unused low bits of the last byte stay zero. For example, put(5, 3) then put(1, 2)
    // gives 10101000, which is 0xA8.
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ == 8) out_.push_back(0), used_ = 0;
            if ((value >> i) & 1u) out_.back() |= std::uint8_t(0x80u >> used_);
            ++used_;
        }
    }
  private:
    std::vector<std::uint8_t>& out_;
    int used_ = 8;
};

// Bits to hold every number from 0 to `value`.
int bitsFor(std::uint32_t value) {
    // bitsFor(0) is 0, so a field whose values are all equal takes no bits. bitsFor(5) is 3 and
    // bitsFor(8) is 4.
    int bits = 0;
    while (value >> bits) ++bits;
    return bits;
}

// The pixels as runs of background and ink, background first (the first run may be empty).
std::vector<int> runsOf(const InkGlyph& g) {
    // Any nonzero level counts as ink. Levels 0,0,1,1,1,0 give runs 2,3,1, and levels 1,0 give
    // 0,1,1. An empty glyph gives the single run {0}.
    std::vector<int> runs;
    bool ink = false;
    int length = 0;
    for (const std::uint8_t level : g.levels) {
        if ((level != 0) != ink) {
            runs.push_back(length);
            ink = !ink, length = 0;
        }
        ++length;
    }
    runs.push_back(length);
    return runs;
}

// A run of n pixels in chunks of k bits: a full chunk (2^k - 1) says the run goes on.
std::size_t runBits(int n, int k) {
    // With k = 2, a full chunk is 3. A run of 7 takes 7/3+1 = 3 chunks (3,3,1), which is 6 bits. A
    // run of 3 takes chunks 3 and 0, because a full chunk always needs a closing one.
    const int full = (1 << k) - 1;
    return std::size_t(n / full + 1) * std::size_t(k);
}
// This writes exactly the chunks that runBits counts. The last chunk is always below full, which
// is what ends the run.
void putRun(BitWriter& w, int n, int k) {
    const int full = (1 << k) - 1;
    for (; n >= full; n -= full) w.put(std::uint32_t(full), k);
    w.put(std::uint32_t(n), k);
}

// Both chunk widths stay zero when no RLE is used. buildCompactFont tests background > 0 to know
// whether descriptors carry the flag bit.
struct RleChoice {
    int background = 0;
    int ink = 0;
};

// The chunk widths that make the font smallest, each glyph taking runs or raw pixels, whichever is
// shorter; none when the flag bit each descriptor then needs eats the saving.
RleChoice chooseRle(const std::vector<std::vector<int>>& runs, const std::vector<InkGlyph>& glyphs) {
    // Raw cost is one bit per pixel, since this runs only for fonts of 1 bit a pixel.
    std::size_t raw = 0;
    for (const auto& g : glyphs) raw += g.levels.size();
    RleChoice best;
    // The search starts from the raw size without flag bits. So a pair of widths wins only when
    // its total, including one flag bit per glyph, is below the plain bitmap size.
    std::size_t bestTotal = raw;
    // All 64 pairs are tried. Runs at even indexes are background and use k0; runs at odd indexes
    // are ink and use k1.
    for (int k0 = 1; k0 <= 8; ++k0)
        for (int k1 = 1; k1 <= 8; ++k1) {
            std::size_t total = glyphs.size(); // the flag bits
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                std::size_t bits = 0;
                for (std::size_t r = 0; r < runs[i].size(); ++r) bits += runBits(runs[i][r], r % 2 ? k1 : k0);
                // Each glyph costs whichever is shorter, its runs or its raw pixels, just as the
                // encoder below chooses per glyph.
                total += std::min(bits, glyphs[i].levels.size());
            }
            if (total < bestTotal) bestTotal = total, best = {k0, k1};
        }
    return best;
}

// For example, 0xA8 becomes "0xA8,"; the comma is there for the C array.
std::string hexByte(std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{'0', 'x', kDigits[b >> 4], kDigits[b & 15], ','};
}

// Bytes from..to as lines of sixteen, each line a tab first.
void appendByteLines(std::string& text, const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    // The range from..to is half-open. Twenty bytes give one line of 16 and one line of 4, each
    // line ending in CR LF.
    for (std::size_t i = from; i < to; i += 16) {
        text += "\t";
        for (std::size_t j = i; j < std::min(to, i + 16); ++j) text += hexByte(bytes[j]);
        text += "\r\n";
    }
}

} // namespace

// Everything is checked before building, so a font outside the layout's one-byte and two-byte
// limits throws before any bytes exist.
CompactFont buildCompactFont(const InkFont& font, bool rle) {
    const auto& glyphs = font.glyphs;
    if (glyphs.empty()) throw DotwerkError("The font has no characters");
    if (glyphs.size() > 65535) throw DotwerkError("The compact layout holds up to 65535 characters");
    const int bpp = font.bitsPerPixel;
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8) throw DotwerkError("Bits a pixel are 1, 2, 4 or 8");
    for (const int value : {font.lineHeight, font.baseline, font.downSpace, font.interspace, font.space})
        if (value < 0 || value > 255)
            throw DotwerkError("The compact layout holds line heights, baselines and spacing from 0 to 255 pixels");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const InkGlyph& g = glyphs[i];
        if (g.code > 65535) throw DotwerkError("The compact layout holds character codes up to 65535");
        // Codes must strictly ascend. The grouping into ranges below relies on this, and so does
        // the order of the descriptors.
        if (i > 0 && g.code <= glyphs[i - 1].code) throw DotwerkError("The characters must be in ascending order, each once");
        for (const int value : {g.width, g.height, g.x, g.y, g.advance})
            if (value < 0 || value > 255)
                throw DotwerkError("The glyph of character " + std::to_string(g.code) +
                                   " is larger than the compact layout holds (255 pixels)");
    }

    CompactFont out;
    // Ranges of consecutive codes, up to 255 each.
    std::vector<std::pair<std::uint32_t, int>> ranges;
    // Codes 65 to 90 plus 97 give (65, 26) and (97, 1). Three hundred consecutive codes split into
    // counts of 255 and 45, because a count must fit in one byte.
    for (const InkGlyph& g : glyphs) {
        if (!ranges.empty() && ranges.back().first + std::uint32_t(ranges.back().second) == g.code &&
            ranges.back().second < 255)
            ++ranges.back().second;
        else
            ranges.emplace_back(g.code, 1);
    }
    if (ranges.size() > 255) throw DotwerkError("The compact layout holds up to 255 ranges of consecutive codes");
    out.rangeCount = int(ranges.size());

    // The glyph bits, and where each glyph's start.
    std::vector<std::vector<int>> runs;
    RleChoice choice;
    // Runs are considered only at 1 bit a pixel. Otherwise choice stays zero, and every glyph is
    // written raw with no flag bits.
    if (rle && bpp == 1) {
        for (const InkGlyph& g : glyphs) runs.push_back(runsOf(g));
        choice = chooseRle(runs, glyphs);
    }
    const bool withRle = choice.background > 0;
    std::vector<std::uint8_t> bits;
    BitWriter bitWriter(bits);
    std::vector<std::uint32_t> offsets;
    std::vector<bool> isRle;
    std::size_t position = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const InkGlyph& g = glyphs[i];
        // The offset counts bits from the start of the glyph bit stream, not bytes.
        offsets.push_back(std::uint32_t(position));
        std::size_t runLength = std::numeric_limits<std::size_t>::max();
        if (withRle) {
            runLength = 0;
            for (std::size_t r = 0; r < runs[i].size(); ++r)
                runLength += runBits(runs[i][r], r % 2 ? choice.ink : choice.background);
        }
        const std::size_t rawLength = g.levels.size() * std::size_t(bpp);
        // An empty glyph is always raw: it costs zero bits, while its single empty run would still
        // cost a chunk.
        const bool asRuns = withRle && !g.levels.empty() && runLength < rawLength;
        isRle.push_back(asRuns);
        if (asRuns) {
            for (std::size_t r = 0; r < runs[i].size(); ++r)
                putRun(bitWriter, runs[i][r], r % 2 ? choice.ink : choice.background);
            position += runLength;
            ++out.rleGlyphs;
        } else {
            for (const std::uint8_t level : g.levels) bitWriter.put(level, bpp);
            position += rawLength;
        }
        // Offsets must fit in 24 bits, so the stream is limited to 16 Mbit. The check runs after
        // each glyph.
        if (position >= (std::size_t(1) << 24))
            throw DotwerkError("The compact layout holds up to 16 Mbit of glyph pixels");
    }

    // Each field as wide as its values need above the smallest one.
    struct Field {
        // base starts at 255 and top at 0, the ends of the range already validated, so the first
        // glyph sets both.
        int base = 255, top = 0, bits = 0;
    };
    std::array<Field, 5> fields;
    for (const InkGlyph& g : glyphs) {
        const int values[5] = {g.width, g.height, g.x, g.y, g.advance};
        for (int f = 0; f < 5; ++f) {
            fields[std::size_t(f)].base = std::min(fields[std::size_t(f)].base, values[f]);
            fields[std::size_t(f)].top = std::max(fields[std::size_t(f)].top, values[f]);
        }
    }
    // Widths from 3 to 10 give base 3 and a difference of 7, which needs 3 bits. A descriptor
    // stores each value minus its field's base.
    for (Field& f : fields) f.bits = bitsFor(std::uint32_t(f.top - f.base));
    // Offsets ascend, so the last one is the largest. A single glyph at offset 0 needs no offset
    // bits.
    const int offsetBits = bitsFor(offsets.back());

    auto& b = out.bytes;
    // This is the ten-byte fixed head. The glyph count is stored low byte first.
    b = {std::uint8_t(CompactFont::kVersion), std::uint8_t(bpp), std::uint8_t(font.lineHeight),
         std::uint8_t(font.baseline), std::uint8_t(font.downSpace), std::uint8_t(font.interspace),
         std::uint8_t(font.space), std::uint8_t(ranges.size()), std::uint8_t(glyphs.size() & 0xFF),
         std::uint8_t(glyphs.size() >> 8)};
    // These are five field widths and the offset width, then the five bases and the two RLE chunk
    // widths. With the ten bytes above, they make the head that compactFontTexts prints up to
    // kHeadBytes.
    for (const Field& f : fields) b.push_back(std::uint8_t(f.bits));
    b.push_back(std::uint8_t(offsetBits));
    for (const Field& f : fields) b.push_back(std::uint8_t(f.base));
    b.push_back(std::uint8_t(choice.background));
    b.push_back(std::uint8_t(choice.ink));
    // Each range is three bytes: the first code, low byte then high, then the count.
    for (const auto& [first, count] : ranges) {
        b.push_back(std::uint8_t(first & 0xFF));
        b.push_back(std::uint8_t(first >> 8));
        b.push_back(std::uint8_t(count));
    }
    out.descriptorsAt = b.size();
    {
        // Descriptors are packed in a bit stream of their own, so the glyph bits still start on a
        // byte boundary. Every descriptor has the same width, which is the sum of the field bits,
        // the offset bits and the flag bit, so a glyph's descriptor is found by its index.
        std::vector<std::uint8_t> descriptors;
        BitWriter w(descriptors);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const InkGlyph& g = glyphs[i];
            const int values[5] = {g.width, g.height, g.x, g.y, g.advance};
            for (int f = 0; f < 5; ++f)
                w.put(std::uint32_t(values[f] - fields[std::size_t(f)].base), fields[std::size_t(f)].bits);
            w.put(offsets[i], offsetBits);
            if (withRle) w.put(isRle[i] ? 1u : 0u, 1);
        }
        b.insert(b.end(), descriptors.begin(), descriptors.end());
    }
    out.bitsAt = b.size();
    b.insert(b.end(), bits.begin(), bits.end());
    return out;
}

CompactTexts compactFontTexts(const InkFont& font, const CompactFont& compact, const CompactTextInput& in) {
    CompactTexts out;
    // When the name has no '/', npos + 1 wraps to 0 and the whole name is kept.
    const std::string headerFile = in.headerName.substr(in.headerName.find_last_of('/') + 1);
    const auto& bytes = compact.bytes;
    const std::string declaration = "const uint8_t " + in.symbol + "[] PROGMEM";

    std::string& s = out.source;
    s = expandIncludeBlock(in.includeBlock + "\r\n#include <avr/io.h>\r\n#include <avr/pgmspace.h>\r\n\r\n" +
                               includeLine(in.headerName) + "\r\n\r\n",
                           "//" + in.symbol + ".c\r\n", in.dataLine);
    s += "//  Font data for " + in.description + ", compact layout (docs/formats.md of Dotwerk): " +
         std::to_string(bytes.size()) + " bytes\r\n";
    s += "//  " + std::to_string(font.glyphs.size()) + " characters in " + std::to_string(compact.rangeCount) +
         (compact.rangeCount == 1 ? " range" : " ranges") + ", " + std::to_string(font.bitsPerPixel) +
         (font.bitsPerPixel == 1 ? " bit" : " bits") + " a pixel, " + std::to_string(compact.rleGlyphs) +
         " as runs\r\n";
    s += declaration + " = {\r\n";
    s += "\t// version, bits a pixel, line height, baseline, down space, interspace, space, ranges, characters\r\n";
    // The ten fixed head bytes are printed first, each group under a comment naming its fields.
    appendByteLines(s, bytes, 0, 10);
    s += "\t// field bits: width, height, x, y, advance, offset; bases: width, height, x, y, advance; RLE chunk bits\r\n";
    appendByteLines(s, bytes, 10, CompactFont::kHeadBytes);
    s += "\t// ranges: first code (low, high byte), count\r\n";
    for (std::size_t r = 0; r < std::size_t(compact.rangeCount); ++r) {
        const std::size_t at = CompactFont::kHeadBytes + 3 * r;
        // The ranges are read back from the bytes, and their codes are decoded for the trailing
        // comment. The last code is first + count - 1.
        const std::uint32_t first = bytes[at] | std::uint32_t(bytes[at + 1]) << 8;
        const std::uint32_t last = first + bytes[at + 2] - 1;
        s += "\t" + hexByte(bytes[at]) + hexByte(bytes[at + 1]) + hexByte(bytes[at + 2]) + "\t// " +
             std::to_string(first) + (last != first ? " .. " + std::to_string(last) : std::string()) + "\r\n";
    }
    s += "\t// descriptors\r\n";
    appendByteLines(s, bytes, compact.descriptorsAt, compact.bitsAt);
    s += "\t// glyph pixels\r\n";
    appendByteLines(s, bytes, compact.bitsAt, bytes.size());
    s += "};\r\n";

    std::string& h = out.header;
    h = expandIncludeBlock(in.includeBlock + "\r\n", "//  " + headerFile + "\r\n", in.dataLine);
    const std::string guard = fontHeaderGuard(headerFile, in.symbol);
    h += "#ifndef " + guard + "\r\n#define " + guard + "\r\n\r\n#include <stdint.h>\r\n\r\n";
    h += "// " + in.description + " in the compact layout: one byte array, described in docs/formats.md of "
         "Dotwerk\r\n";
    // Cutting 8 characters removes " PROGMEM" from the declaration used in the header's extern
    // line.
    h += "extern " + declaration.substr(0, declaration.size() - 8) + ";\r\n";
    h += "\r\n#endif /* " + guard + " */\r\n";
    return out;
}

} // namespace dotwerk
