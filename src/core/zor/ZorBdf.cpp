// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorBdf.h"

#include "core/shell/Error.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace dotwerk::zor {

namespace {

// The set the ZOR codes stand for when none is asked: the BDF's own when every code fits a byte
// (so a Latin-1 Unicode font keeps its codes), otherwise the program's Windows-1250.
const CharacterSet& defaultSet(const BdfFont& bdf) {
    // A single glyph coded above kMaxCode makes the whole font use Windows-1250, whatever its
    // other codes.
    for (const BdfGlyph& g : bdf.glyphs)
        if (g.encoding > kMaxCode) return cp1250Set();
    return bdf.characterSet();
}

std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

} // namespace

// Wide sets win over any name; otherwise "iso8859-5" gives {"ISO8859", "5"}, "koi8-u" gives
// {"KOI8", "U"}, and any other name stands as the encoding under "microsoft".
std::pair<std::string, std::string> bdfRegistry(const CharacterSet& set) {
    const std::string& name = set.name();
    if (set.isWide()) return {"ISO10646", "1"};
    if (name.starts_with("iso8859-")) return {"ISO8859", name.substr(8)};
    if (name.starts_with("koi8-")) return {"KOI8", upperAscii(name.substr(5))};
    return {"microsoft", name};
}

ZorFont zorFontFromBdf(const BdfFont& bdf, const CharacterSet* set, std::optional<std::pair<int, int>> range) {
    const CharacterSet& codes = set ? *set : defaultSet(bdf);
    const BdfRenderer lookup(bdf);
    // The glyph of every ZOR code, 0..255.
    std::vector<const BdfGlyph*> glyphOf(kMaxCode + 1, nullptr);
    // A code stays null when the set has no character for it or the lookup yields no glyph; null
    // later marks the character undefined.
    for (int code = 0; code <= kMaxCode; ++code)
        if (const auto c = codes.toUnicode(CharCode(code))) glyphOf[std::size_t(code)] = lookup.glyphFor(*c);

    int first = 0, last = -1;
    if (range) {
        std::tie(first, last) = *range;
    } else {
        // Without a range, first and last become the lowest and highest codes that have a glyph,
        // gaps included.
        first = INT_MAX;
        for (int code = 0; code <= kMaxCode; ++code)
            if (glyphOf[std::size_t(code)]) first = std::min(first, code), last = code;
        if (last < 0) throw DotwerkError("The BDF font has no character of " + codes.title());
        // A font of every byte: 255 characters from code 1, as the format holds them.
        if (last - first + 1 > kMaxCount) first = last - kMaxCount + 1;
    }
    // Also guards a given range: 0..255 is 256 codes, one more than a font holds, and throws.
    if (first < 0 || last > kMaxCode || first > last || last - first + 1 > kMaxCount)
        throw DotwerkError("Wrong font range: codes run from 0 to 255 and a font holds at most 255 characters.");

    // The metrics start from the font's own ascent and descent and only grow to take in each
    // glyph's ink; originX is the largest leftward overhang, so xoff -2 gives 2. Blank glyphs
    // count as present but change nothing.
    int ascent = bdf.ascent(), descent = bdf.descent(), originX = 0;
    bool any = false;
    for (int code = first; code <= last; ++code)
        if (const BdfGlyph* g = glyphOf[std::size_t(code)]) {
            any = true;
            if (g->width > 0 && g->height > 0) {
                // Example: with ascent 8, a glyph with yoff -3 and height 12 reaches 9 above the
                // baseline and 3 below, so ascent becomes 9 and descent at least 3.
                ascent = std::max(ascent, g->yoff + g->height);
                descent = std::max(descent, -g->yoff);
                originX = std::max(originX, -g->xoff);
            }
        }
    if (!any)
        throw DotwerkError("The BDF font has no character in the codes " + std::to_string(first) + " to " +
                           std::to_string(last) + " of " + codes.title());
    const int cellHeight = ascent + descent;
    if (cellHeight < 1 || cellHeight > kMaxCellSize || originX > kMaxCellSize)
        throw DotwerkError("The BDF font's characters are " + std::to_string(cellHeight) +
                           " pixels high; a ZOR font holds at most 64.");

    // The cell width: the most common advance, so a monospace font stays fixed.
    std::vector<int> advances;
    for (int code = first; code <= last; ++code)
        if (const BdfGlyph* g = glyphOf[std::size_t(code)]) advances.push_back(std::max(1, originX + g->dwidth));
    // Once sorted, equal advances form runs; the longest run wins, and since only a strictly
    // longer run replaces it, a tie goes to the smaller advance: {5, 6, 6, 8} gives 6, {5, 5, 6,
    // 6} gives 5.
    std::sort(advances.begin(), advances.end());
    int cellWidth = advances.front(), best = 0;
    for (std::size_t i = 0; i < advances.size();) {
        std::size_t j = i;
        while (j < advances.size() && advances[j] == advances[i]) ++j;
        if (int(j - i) > best) best = int(j - i), cellWidth = advances[i];
        i = j;
    }
    // A most common advance above kMaxCellSize is cut to it; each glyph's own width is checked
    // below.
    cellWidth = std::min(cellWidth, kMaxCellSize);

    std::string name = bdf.property("FAMILY_NAME");
    if (name.empty()) name = bdf.name.empty() ? std::string("Untitled") : bdf.name;
    ZorFont font = makeFont(first, last, cellWidth, cellHeight, name);
    font.charset = &codes;
    font.descent = descent;
    font.originX = originX;
    for (int code = first; code <= last; ++code) {
        ZorChar& c = font.chars[std::size_t(code - first)];
        const BdfGlyph* g = glyphOf[std::size_t(code)];
        if (!g) {
            c.defined = false;
            continue;
        }
        // The width reaches the pen's advance or the ink's right edge, whichever is further:
        // originX 1, dwidth 6, xoff 0, width 7 gives max(1, 7, 8) = 8.
        const int width = std::max({1, originX + g->dwidth, originX + g->xoff + g->width});
        if (width > kMaxCellSize)
            throw DotwerkError("The BDF glyph of code " + std::to_string(code) + " is " + std::to_string(width) +
                               " pixels wide; a ZOR character holds at most 64.");
        c.pixels = BitImage(width, cellHeight);
        // The row of the glyph's top ink: ascent 9, yoff -3, height 12 gives 0. Because originX
        // covers each negative xoff and ascent and descent cover each glyph, every pixel lands
        // inside the image.
        const int top = ascent - g->yoff - g->height;
        for (int y = 0; y < g->height; ++y)
            for (int x = 0; x < g->width; ++x)
                if (g->ink(x, y)) c.pixels.setPixel(originX + g->xoff + x, top + y, true);
        c.defined = true;
    }
    font.proportional = std::any_of(font.chars.begin(), font.chars.end(),
                                    [&](const ZorChar& c) { return c.width() != font.cellWidth; });
    return font;
}

BdfFont bdfFromZorFont(const ZorFont& font) {
    // The baseline lies descent rows above the cell's bottom, leaving ascent rows above it.
    const int ascent = font.cellHeight - font.descent;
    BdfFont bdf;
    const auto [registry, encoding] = bdfRegistry(*font.charset);
    bdf.pointSize = font.cellHeight;
    bdf.xres = bdf.yres = 72; // so the point size is the pixel size
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN, widest = 0;
    for (int i = 0; i < font.count(); ++i) {
        const ZorChar& c = font.chars[std::size_t(i)];
        if (!c.defined) continue;
        const int code = font.firstCode + i;
        BdfGlyph g;
        const auto character = font.charset->toUnicode(CharCode(code));
        // Characters the set maps are named uni plus codePointText with its first two characters
        // dropped; others are named char plus the code.
        g.name = character ? "uni" + codePointText(*character).substr(2) : "char" + std::to_string(code);
        g.encoding = code;
        // The advance counts from the pen, originX columns in; swidth scales it to 1000 units per
        // cell height, so dwidth 6 in a 12-row cell gives 500.
        g.dwidth = c.width() - font.originX;
        g.swidth = g.dwidth * 1000 / std::max(1, font.cellHeight);
        widest = std::max(widest, g.dwidth);
        // The ink's box, rows within the cell only.
        const int rows = std::min(c.pixels.height(), font.cellHeight);
        int x0 = INT_MAX, x1 = -1, y0 = INT_MAX, y1 = -1;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.pixels.pixel(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
        // A blank character still gets a glyph, but one with no bitmap, and it leaves the font box
        // alone.
        if (x1 >= 0) {
            g.width = x1 - x0 + 1;
            g.height = y1 - y0 + 1;
            g.xoff = x0 - font.originX;
            // The lowest ink row's offset from the baseline: cellHeight 12 and descent 2 give
            // ascent 10; ink ending on row 9 sits on the baseline (yoff 0), while ink ending on
            // row 11 gives yoff -2.
            g.yoff = ascent - 1 - y1;
            g.bits.resize(std::size_t(g.width) * std::size_t(g.height));
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    g.bits[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] = c.pixels.pixel(x0 + x, y0 + y);
            left = std::min(left, g.xoff), right = std::max(right, g.xoff + g.width);
            bottom = std::min(bottom, g.yoff), top = std::max(top, g.yoff + g.height);
        }
        bdf.glyphs.push_back(std::move(g));
    }
    // No ink in any glyph leaves left > right; the box then becomes all zeros.
    if (left > right) left = right = bottom = top = 0;
    bdf.boxWidth = right - left;
    bdf.boxHeight = top - bottom;
    bdf.boxX = left;
    bdf.boxY = bottom;
    const auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    // The name in the set's own characters is not plain ASCII for the XLFD: keep its ASCII letters.
    std::string family;
    // Keeps bytes from '!' to '~' except '-' and '"', so "My Font-1" becomes "MyFont1"; bytes
    // above 126 are dropped whether char is signed or not.
    for (const char c : font.name)
        if (c > ' ' && c < 127 && c != '-' && c != '"') family += c;
    if (family.empty()) family = "Untitled";
    const std::string spacing = font.proportional ? "P" : "C";
    // The pixel size, then ten times it, 72 by 72 dots, the spacing and ten times the widest
    // advance, then the registry pair from bdfRegistry.
    bdf.name = "-Dotwerk-" + family + "-Medium-R-Normal--" + std::to_string(font.cellHeight) + "-" +
               std::to_string(font.cellHeight * 10) + "-72-72-" + spacing + "-" + std::to_string(widest * 10) + "-" +
               registry + "-" + encoding;
    bdf.setProperty("FOUNDRY", quoted("Dotwerk"));
    bdf.setProperty("FAMILY_NAME", quoted(family));
    bdf.setProperty("PIXEL_SIZE", std::to_string(font.cellHeight));
    bdf.setProperty("SPACING", quoted(spacing));
    bdf.setProperty("CHARSET_REGISTRY", quoted(registry));
    bdf.setProperty("CHARSET_ENCODING", quoted(encoding));
    bdf.setProperty("FONT_ASCENT", std::to_string(ascent));
    bdf.setProperty("FONT_DESCENT", std::to_string(font.descent));
    return bdf;
}

} // namespace dotwerk::zor
