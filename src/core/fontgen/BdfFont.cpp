// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/BdfFont.h"

#include "core/shell/Error.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace dotwerk {

namespace {

// Bounds every glyph width, height, offset and advance the reader accepts, and clamps ascent and
// descent.
constexpr int kMaxGlyphSide = 1024;
constexpr std::size_t kMaxGlyphs = 65536 * 2;
constexpr std::size_t kMaxProperties = 4096;

// Each char goes to toupper as unsigned char, so bytes above 127 are valid input.
std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Splits a line into its blank-separated words.
std::vector<std::string_view> words(std::string_view line) {
    // Only spaces and tabs split; runs of them count as one, so an all-blank line gives no words.
    // The views point into line's text.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Skips as many characters as the keyword has, without matching them, then trims blanks at both
// ends; "FONT  -misc-fixed " gives "-misc-fixed", and blanks inside are kept.
std::string_view afterKeyword(std::string_view line, std::string_view keyword) {
    std::string_view rest = line.substr(std::min(line.size(), keyword.size()));
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    return rest;
}

// Walks the text line by line; every view it hands out points into that text, which must outlive
// the Reader and any view taken from it.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The next line that is not blank and no COMMENT; false at the end.
    bool next() {
        while (pos_ < text_.size()) {
            // A last line without '\n' runs to the end of the text; pos_ then steps past the end
            // and the loop stops.
            const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
            line_ = text_.substr(pos_, end - pos_);
            // A CR before the LF is dropped, so CRLF files read like LF files.
            if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
            pos_ = end + 1;
            // Every physical line is counted, skipped ones too, so fail reports the line number in
            // the file.
            ++number_;
            const auto w = words(line_);
            if (w.empty() || w.front() == "COMMENT") continue;
            words_ = w;
            return true;
        }
        return false;
    }
    std::string_view line() const { return line_; }
    const std::vector<std::string_view>& w() const { return words_; }
    // Valid only after next has returned true, since words_ is then known to be non-empty.
    std::string_view keyword() const { return words_.front(); }

    [[noreturn]] void fail(const std::string& what) const {
        throw DotwerkError("BDF line " + std::to_string(number_) + ": " + what);
    }
    // The default bounds are half the long range. from_chars takes no leading '+' or blanks, and
    // any text after the digits fails, so "12px" is refused.
    long number(std::size_t index, long min = LONG_MIN / 2, long max = LONG_MAX / 2) const {
        if (index >= words_.size()) fail(std::string(keyword()) + " lacks a number");
        long value = 0;
        const std::string_view text = words_[index];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            fail("\"" + std::string(text) + "\" is no whole number");
        if (value < min || value > max)
            fail(std::to_string(value) + " lies outside " + std::to_string(min) + ".." + std::to_string(max));
        return value;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
    std::string_view line_;
    std::vector<std::string_view> words_;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Called on a STARTCHAR line; reads up to its ENDCHAR. The advance starts at the font-level DWIDTH
// read so far, and a glyph's own DWIDTH replaces it.
BdfGlyph readGlyph(Reader& in, int fontDwidth) {
    BdfGlyph g;
    g.name = std::string(afterKeyword(in.line(), "STARTCHAR"));
    g.dwidth = fontDwidth;
    bool haveBox = false;
    while (true) {
        if (!in.next()) in.fail("the file ends inside STARTCHAR " + g.name);
        const std::string_view k = in.keyword();
        if (k == "ENCODING") {
            // -1 is allowed for glyphs without a code; the renderer does not index them.
            g.encoding = in.number(1, -1, 0x7FFFFFFF);
        } else if (k == "SWIDTH") {
            g.swidth = int(in.number(1, -1000000, 1000000));
        } else if (k == "DWIDTH") {
            g.dwidth = int(in.number(1, -kMaxGlyphSide, kMaxGlyphSide));
        } else if (k == "BBX") {
            g.width = int(in.number(1, 0, kMaxGlyphSide));
            g.height = int(in.number(2, 0, kMaxGlyphSide));
            g.xoff = int(in.number(3, -kMaxGlyphSide, kMaxGlyphSide));
            g.yoff = int(in.number(4, -kMaxGlyphSide, kMaxGlyphSide));
            haveBox = true;
        } else if (k == "BITMAP") {
            if (!haveBox) in.fail("BITMAP before BBX in STARTCHAR " + g.name);
            // One byte per pixel, 0 or 1, row after row.
            g.bits.assign(std::size_t(g.width) * std::size_t(g.height), 0);
            // Two hex digits per started byte: a width of 10 needs 2 bytes, so 4 digits.
            const std::size_t digits = std::size_t((g.width + 7) / 8) * 2;
            for (int y = 0; y < g.height; ++y) {
                if (!in.next()) in.fail("the file ends inside the bitmap of " + g.name);
                const std::string_view row = in.keyword();
                // Reaching ENDCHAR here means there are fewer rows than BBX declared.
                if (row.size() < digits || row == "ENDCHAR")
                    in.fail("the bitmap of " + g.name + " has " + std::to_string(y) + " of " +
                            std::to_string(g.height) + " rows, or a row shorter than " + std::to_string(digits) +
                            " digits");
                for (int x = 0; x < g.width; ++x) {
                    // Pixel x sits in digit x / 4, counted from the highest bit: x = 5 reads digit
                    // 1 at bit 2 (mask 4).
                    const int nibble = hexDigit(row[std::size_t(x / 4)]);
                    if (nibble < 0) in.fail("\"" + std::string(row) + "\" is no hexadecimal bitmap row");
                    g.bits[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] =
                        std::uint8_t((nibble >> (3 - x % 4)) & 1);
                }
                // The whole row must be hex, padding digits past the width included.
                for (const char c : row)
                    if (hexDigit(c) < 0) in.fail("\"" + std::string(row) + "\" is no hexadecimal bitmap row");
            }
        } else if (k == "ENDCHAR") {
            if (!haveBox) in.fail("STARTCHAR " + g.name + " has no BBX");
            // A box with zero width or height passes without a BITMAP, since both sizes are then
            // zero.
            if (g.bits.size() != std::size_t(g.width) * std::size_t(g.height)) in.fail(g.name + " has no BITMAP");
            return g;
        }
        // SWIDTH1, DWIDTH1, VVECTOR and unknown words: vertical writing, not kept.
    }
}

// Strips one pair of surrounding quotes and reads a doubled quote inside as one: "a ""b""" gives a
// "b". Anything not quoted at both ends comes back as it is.
std::string unquoted(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        out += value[i];
        if (value[i] == '"' && value[i + 1] == '"') ++i;
    }
    return out;
}

} // namespace

// The first key that matches wins; the raw value is unquoted on reading, and a missing key gives
// an empty string.
std::string BdfFont::property(std::string_view key) const {
    for (const auto& [k, v] : properties)
        if (k == key) return unquoted(v);
    return {};
}

// Replaces the first value with that key or appends a new pair; the value is stored as given,
// without quoting.
void BdfFont::setProperty(const std::string& key, const std::string& value) {
    for (auto& [k, v] : properties)
        if (k == key) {
            v = value;
            return;
        }
    properties.emplace_back(key, value);
}

namespace {
// No value for an empty, non-numeric or partly numeric property, so "12pt" counts as absent.
std::optional<int> intProperty(const BdfFont& font, std::string_view key) {
    const std::string text = font.property(key);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
} // namespace

int BdfFont::ascent() const {
    // Without FONT_ASCENT the bounding box gives it: height 16 with boxY -4 gives 12.
    return std::clamp(intProperty(*this, "FONT_ASCENT").value_or(boxHeight + boxY), 0, kMaxGlyphSide);
}

int BdfFont::descent() const {
    // Without FONT_DESCENT it is the box's depth below the baseline: boxY -4 gives 4, and a box
    // lying above the baseline clamps to 0.
    return std::clamp(intProperty(*this, "FONT_DESCENT").value_or(-boxY), 0, kMaxGlyphSide);
}

// ISO8859 and KOI8 join registry and encoding, e.g. "ISO8859" and "2" give "ISO8859-2"; MICROSOFT
// and WINDOWS look up the encoding alone; any other registry, or a name with no set, falls back to
// Unicode.
const CharacterSet& BdfFont::characterSet() const {
    const std::string registry = upper(property("CHARSET_REGISTRY"));
    const std::string encoding = upper(property("CHARSET_ENCODING"));
    const CharacterSet* set = nullptr;
    if (registry == "ISO8859" || registry == "KOI8")
        set = findCharacterSet(registry + "-" + encoding);
    else if (registry == "MICROSOFT" || registry == "WINDOWS")
        set = findCharacterSet(encoding);
    return set ? *set : unicodeSet();
}

// The first meaningful line must be STARTFONT. A font-level DWIDTH reaches only glyphs that follow
// it, since each glyph takes the value as it stands when its STARTCHAR is read.
BdfFont readBdf(std::string_view text) {
    Reader in(text);
    if (!in.next() || in.keyword() != "STARTFONT") throw DotwerkError("Not a BDF font: it does not begin with STARTFONT");
    BdfFont font;
    int fontDwidth = 0;
    bool haveBox = false;
    while (true) {
        if (!in.next()) in.fail("the file ends before ENDFONT");
        const std::string_view k = in.keyword();
        if (k == "FONT") {
            font.name = std::string(afterKeyword(in.line(), "FONT"));
        } else if (k == "SIZE") {
            font.pointSize = int(in.number(1, 0, 10000));
            font.xres = int(in.number(2, 0, 10000));
            font.yres = int(in.number(3, 0, 10000));
        } else if (k == "FONTBOUNDINGBOX") {
            font.boxWidth = int(in.number(1, 0, kMaxGlyphSide));
            font.boxHeight = int(in.number(2, 0, kMaxGlyphSide));
            font.boxX = int(in.number(3, -kMaxGlyphSide, kMaxGlyphSide));
            font.boxY = int(in.number(4, -kMaxGlyphSide, kMaxGlyphSide));
            haveBox = true;
        } else if (k == "DWIDTH") {
            fontDwidth = int(in.number(1, -kMaxGlyphSide, kMaxGlyphSide));
        } else if (k == "STARTPROPERTIES") {
            // The count after STARTPROPERTIES is not used; properties run until ENDPROPERTIES.
            while (true) {
                if (!in.next()) in.fail("the file ends inside the properties");
                if (in.keyword() == "ENDPROPERTIES") break;
                if (font.properties.size() >= kMaxProperties) in.fail("more than 4096 properties");
                // The value keeps its quotes; property removes them on reading, and writeBdf
                // writes it back unchanged.
                font.properties.emplace_back(std::string(in.keyword()),
                                             std::string(afterKeyword(in.line(), in.keyword())));
            }
        } else if (k == "STARTCHAR") {
            if (font.glyphs.size() >= kMaxGlyphs) in.fail("more than 131072 glyphs");
            font.glyphs.push_back(readGlyph(in, fontDwidth));
        } else if (k == "ENDFONT") {
            break;
        }
        // CHARS (counted again on writing), METRICSSET, CONTENTVERSION and the like are not kept.
    }
    // The bounding box is required, but it is checked only once ENDFONT has been read.
    if (!haveBox) throw DotwerkError("Not a BDF font: it has no FONTBOUNDINGBOX");
    return font;
}

// The STARTPROPERTIES and CHARS counts are taken from the vectors, so they always match what
// follows; the second SWIDTH and DWIDTH numbers are always 0.
std::string writeBdf(const BdfFont& font) {
    std::string out;
    auto line = [&out](const std::string& text) { out += text, out += '\n'; };
    auto n = [](long v) { return std::to_string(v); };
    line("STARTFONT 2.1");
    line("FONT " + font.name);
    line("SIZE " + n(font.pointSize) + " " + n(font.xres) + " " + n(font.yres));
    line("FONTBOUNDINGBOX " + n(font.boxWidth) + " " + n(font.boxHeight) + " " + n(font.boxX) + " " + n(font.boxY));
    line("STARTPROPERTIES " + n(long(font.properties.size())));
    for (const auto& [key, value] : font.properties) line(key + " " + value);
    line("ENDPROPERTIES");
    line("CHARS " + n(long(font.glyphs.size())));
    static const char* const kHex = "0123456789ABCDEF";
    for (const BdfGlyph& g : font.glyphs) {
        // A glyph without a name is written as "char" plus its code, e.g. char65.
        line("STARTCHAR " + (g.name.empty() ? "char" + n(g.encoding) : g.name));
        line("ENCODING " + n(g.encoding));
        line("SWIDTH " + n(g.swidth) + " 0");
        line("DWIDTH " + n(g.dwidth) + " 0");
        line("BBX " + n(g.width) + " " + n(g.height) + " " + n(g.xoff) + " " + n(g.yoff));
        line("BITMAP");
        const int bytes = (g.width + 7) / 8;
        for (int y = 0; y < g.height; ++y) {
            std::string row;
            for (int b = 0; b < bytes; ++b) {
                int value = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = b * 8 + bit;
                    // Packing mirrors the reader, leftmost pixel in the high bit, and padding bits
                    // stay 0: with a width of 10 and ink only at x = 0 and x = 9, the row is
                    // "8040".
                    if (x < g.width && g.ink(x, y)) value |= 0x80 >> bit;
                }
                row += kHex[value >> 4], row += kHex[value & 15];
            }
            line(row);
        }
        line("ENDCHAR");
    }
    line("ENDFONT");
    return out;
}

// The character set is looked up on font_ after the font has been moved into it.
BdfRenderer::BdfRenderer(BdfFont font) : font_(std::move(font)), set_(&font_.characterSet()) {
    for (std::size_t i = 0; i < font_.glyphs.size(); ++i)
        if (font_.glyphs[i].encoding >= 0) byCode_.emplace(font_.glyphs[i].encoding, i); // the first one counts
    int defaultChar = 0;
    const std::string text = font_.property("DEFAULT_CHAR");
    // Only the leading number of DEFAULT_CHAR is used, and it gives a fallback only when a glyph
    // has that code.
    if (const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), defaultChar);
        !text.empty() && ec == std::errc())
        if (const auto found = byCode_.find(defaultChar); found != byCode_.end()) fallback_ = &font_.glyphs[found->second];
}

// Maps the character into the font's set first; null when the set cannot represent it or no glyph
// has that code.
const BdfGlyph* BdfRenderer::glyphFor(char32_t c) const {
    const auto code = set_->fromUnicode(c);
    if (!code) return nullptr;
    const auto found = byCode_.find(long(*code));
    return found == byCode_.end() ? nullptr : &font_.glyphs[found->second];
}

namespace {
// CR and LF neither draw nor advance, as in the other renderer.
bool isLineBreak(char32_t c) {
    return c == '\r' || c == '\n';
}
} // namespace

// y is the top of the line and the baseline lies ascent below it. With ascent 12 and y = 0, a
// glyph of height 10 with yoff -2 starts at row 12 + 2 - 10 = 4. Pixels outside the picture are
// skipped, and a character without a glyph or fallback neither draws nor advances.
void BdfRenderer::renderText(Picture& picture, int x, int y, std::u32string_view text) {
    int pen = x;
    const int baseline = y + font_.ascent();
    for (const char32_t c : text) {
        if (isLineBreak(c)) continue;
        const BdfGlyph* g = glyphFor(c);
        if (!g) g = fallback_;
        if (!g) continue;
        const int top = baseline - g->yoff - g->height;
        for (int row = 0; row < g->height; ++row)
            for (int col = 0; col < g->width; ++col)
                if (g->ink(col, row) && picture.contains(pen + g->xoff + col, top + row))
                    picture.setPixel(pen + g->xoff + col, top + row, kBlack);
        pen += g->dwidth;
    }
}

// The sum of the advances, with the same fallback and skip rules as renderText.
int BdfRenderer::textWidth(std::u32string_view text) {
    int width = 0;
    for (const char32_t c : text) {
        if (isLineBreak(c)) continue;
        const BdfGlyph* g = glyphFor(c);
        if (!g) g = fallback_;
        if (g) width += g->dwidth;
    }
    return width;
}

std::optional<TextRenderer::InkReach> BdfRenderer::inkReach(std::u32string_view text) {
    // Starts at 0 to the advance width and grows only where ink reaches further, e.g. with a
    // negative xoff or ink past the advance; glyphs without width add nothing. A value is always
    // returned.
    InkReach reach{0, textWidth(text)};
    int pen = 0;
    for (const char32_t c : text) {
        if (isLineBreak(c)) continue;
        const BdfGlyph* g = glyphFor(c);
        if (!g) g = fallback_;
        if (!g) continue;
        if (g->width > 0) {
            reach.left = std::min(reach.left, pen + g->xoff);
            reach.right = std::max(reach.right, pen + g->xoff + g->width);
        }
        pen += g->dwidth;
    }
    return reach;
}

} // namespace dotwerk
