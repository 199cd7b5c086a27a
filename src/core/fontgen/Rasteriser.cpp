// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/Rasteriser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dotwerk {

namespace {

bool isInk(Rgb c) {
    // Only the low 24 bits are compared with kWhite, so any higher bits are ignored and every
    // non-white grey counts as ink.
    return (c & 0xFFFFFF) != kWhite;
}

bool columnHasInk(const Picture& p, int x) {
    for (int y = 0; y < p.height(); ++y)
        if (isInk(p.pixel(x, y))) return true;
    return false;
}

bool rowHasInk(const Picture& p, int y) {
    for (int x = 0; x < p.width(); ++x)
        if (isInk(p.pixel(x, y))) return true;
    return false;
}

// acc[i] |= bytes[i] for n bytes, eight at a time.
void orInto(std::uint8_t* acc, const std::uint8_t* bytes, std::size_t n) {
    std::size_t i = 0;
    // memcpy moves the eight-byte words without alignment or aliasing trouble; the tail loop takes
    // the rest. For example, n = 13 gives one word and five single bytes.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, acc + i, 8);
        std::memcpy(&b, bytes + i, 8);
        a |= b;
        std::memcpy(acc + i, &a, 8);
    }
    for (; i < n; ++i)
        acc[i] |= bytes[i];
}

bool rowHasInk(const InkMap& map, int y) {
    const std::uint8_t* row = map.row(y);
    // 255 means no ink in an InkMap; only the first width bytes are read, not the stride padding.
    for (int x = 0; x < map.width(); ++x)
        if (row[x] != 255) return true;
    return false;
}

} // namespace

void InkMap::reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounded up to a multiple of four: width 5 gives 8, and 8 stays 8.
    stride_ = (width_ + 3) & ~3;
    const std::size_t size = std::size_t(stride_) * std::size_t(height_);
    // The buffer only grows, so a reused map keeps its storage; only the used part is filled with
    // 255 (no ink).
    if (bytes_.size() < size) bytes_.resize(size);
    std::fill_n(bytes_.begin(), size, std::uint8_t(255));
}

// Only sets ink pixels to 0 and never clears, so the map must be reset first; every ink pixel gets
// 0 whatever its grey, so this default keeps no levels.
void TextRenderer::renderInk(InkMap& map, int x, int y, std::u32string_view text) {
    Picture picture(map.width(), map.height());
    renderText(picture, x, y, text);
    for (int row = 0; row < map.height(); ++row)
        for (int col = 0; col < map.width(); ++col)
            if (isInk(picture.pixel(col, row)))
                map.data()[std::size_t(row) * std::size_t(map.stride()) + std::size_t(col)] = 0;
}

void TextRenderer::inkRows(int width, int height, int x, int y, std::u32string_view text, std::vector<char>& rows) {
    InkMap map;
    map.reset(width, height);
    renderInk(map, x, y, text);
    rows.assign(std::size_t(map.height()), 0);
    for (int row = 0; row < map.height(); ++row)
        rows[std::size_t(row)] = char(rowHasInk(map, row));
}

bool isBitsPerPixel(int bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

Rgb inkLevelColour(int level, int maxLevel) {
    if (maxLevel <= 1) return level > 0 ? kBlack : kWhite;
    // Rounds to the nearest grey. With maxLevel 3, level 1 gives 255 - (255 + 1) / 3 = 170, level
    // 3 gives 0 and level 0 gives 255.
    const int grey = 255 - (std::clamp(level, 0, maxLevel) * 255 + maxLevel / 2) / maxLevel;
    return Rgb((grey << 16) | (grey << 8) | grey);
}

int inkLevelOf(Rgb colour, int maxLevel) {
    const int r = int((colour >> 16) & 255), g = int((colour >> 8) & 255), b = int(colour & 255);
    if (maxLevel <= 1) return (colour & 0xFFFFFF) != kWhite ? 1 : 0;
    // Luminance with the 299/587/114 weights, rounded, then rounded back to a level: grey 170 with
    // maxLevel 3 gives (85 * 3 + 127) / 255 = 1, undoing inkLevelColour.
    const int grey = (r * 299 + g * 587 + b * 114 + 500) / 1000;
    return ((255 - grey) * maxLevel + 127) / 255;
}

FontStyle fontStyleFromIndex(int index) {
    return (index >= 0 && index <= 3) ? FontStyle(index) : FontStyle::Regular;
}

InkSpan findInkColumns(const Picture& picture, int startWidth) {
    int left = -1;
    for (int x = 0; x < picture.width() && left < 0; ++x)
        if (columnHasInk(picture, x)) left = x;
    if (left < 0) return {1, 9};
    // For example, startWidth 20 and first ink at 10 give a start of 90. In a picture 80 wide the
    // span is 10 to 91 with no scan; otherwise it ends after the last ink column at or left of 90.
    const int start = startWidth + left + 60;
    if (start >= picture.width()) return {left, start + 1};
    for (int x = start; x >= 0; --x)
        if (columnHasInk(picture, x)) return {left, x + 1};
    return {left, left + 1}; // not reached: `left` holds ink and lies below `start`
}

InkSpan findInkRows(const Picture& picture, int startRow) {
    int top = -1;
    for (int y = 0; y < picture.height() && top < 0; ++y)
        if (rowHasInk(picture, y)) top = y;
    if (top < 0) return {1, 2};
    for (int y = std::min(startRow + 3, picture.height() - 1); y >= 0; --y)
        if (rowHasInk(picture, y)) return {top, y + 1};
    return {top, top + 1};
}

std::u32string drawnText(const CodeList& codes, const RasterOptions& options) {
    std::u32string text;
    text.reserve(codes.size());
    for (const CharCode code : codes) text += options.charset->drawnCharacter(code);
    return text;
}

Band measureBand(TextRenderer& renderer, const CodeList& codes, const RasterOptions& options) {
    const std::u32string charList = drawnText(codes, options);
    const int w = renderer.textWidth(charList);
    const int h = renderer.textHeight();
    std::vector<char> inkRows;
    // The whole list is drawn once at pen (10, 0) into a map that is text width + 100 wide and
    // text height + 4 tall.
    renderer.inkRows(std::max(0, w) + 100, std::max(0, h) + 4, 10, 0, charList, inkRows);
    const int height = int(inkRows.size());
    // findInkRows with start row h - 1.
    Band band{1, 2};
    for (int y = 0; y < height; ++y)
        if (inkRows[std::size_t(y)]) {
            band.top = y;
            band.bottom = y + 1;
            // The map has h + 4 rows, so for a non-negative h the start row h + 2 lies inside it:
            // h = 20 gives 24 rows, with the bottom searched from row 22 upward.
            for (int b = std::min(h + 2, height - 1); b > y; --b)
                if (inkRows[std::size_t(b)]) {
                    band.bottom = b + 1;
                    break;
                }
            break;
        }
    // An import cell sets the band's height to the cell's, keeping the scanned top.
    if (options.importCell) band.bottom = band.top + options.importCell->height;
    return band;
}

GlyphMeasurer::GlyphMeasurer(TextRenderer& renderer, std::u32string_view text, const CodeList& codes,
                             RasterOptions options)
    : renderer_(renderer), codes_(codes), options_(options) {
    pictureWidth_ = std::max(0, renderer_.textWidth(text)) + 100;
    // The width follows the full text, as measureBand's picture does, but the height is the plain
    // text height without the extra rows.
    pictureHeight_ = std::max(0, renderer_.textHeight());
    // Prepared with the characters of the codes, not with `text`.
    renderer_.prepare(drawnText(codes_, options_));
}

const GlyphMeasurer::Rendering& GlyphMeasurer::rendering(CharCode code) {
    // Each code is rendered once; box, inkWidth and the glyph cuts all read this cache.
    auto found = cache_.find(code);
    if (found != cache_.end()) return found->second;
    const char32_t character = options_.charset->drawnCharacter(code);
    const std::u32string c(1, character);
    Rendering r;
    r.advance = renderer_.textWidth(c);
    // Room on both sides for ink that reaches past the advance box; when the ink touches an edge
    // there may be more beyond it, so the margins grow until they hold all the full picture can.
    int leftMargin = pictureHeight_ + 16, rightMargin = pictureHeight_ + 16;
    // With a known reach, the margins just cover the ink beyond the pen and the advance, with at
    // least 2 columns each. The edge columns then stay empty, so one pass suffices; reach->left =
    // -3 gives a left margin of 4.
    if (const auto reach = renderer_.inkReach(c)) {
        leftMargin = std::max(2, 1 - reach->left);
        rightMargin = std::max(2, reach->right - std::max(0, r.advance) + 1);
    }
    // Ink further out than the full picture is wide can never land in it.
    const int widest = pictureWidth_ + 64;
    leftMargin = std::min(leftMargin, widest);
    rightMargin = std::min(rightMargin, widest);
    // Where the renderer hands out the character's own ink box, the drawing is read from it instead
    // of drawn into a map and scanned: the same pixels, with the map's rows [0, pictureHeight_) and
    // the pen on row 0.
    const auto glyph = renderer_.characterInk(character);
    int rowBegin = 0, rowEnd = 0;
    std::vector<char> columnInk; // columns of the ink box with ink on the map's rows
    if (glyph) {
        // The box rows are clipped to the map's rows: a box top of -3 drops the box's first three
        // rows, and rowEnd never falls below rowBegin.
        rowBegin = std::max(0, -glyph->top);
        rowEnd = std::max(rowBegin, std::min(glyph->height, pictureHeight_ - glyph->top));
        const std::size_t width = std::size_t(std::max(0, glyph->width));
        // Which box columns hold ink does not depend on the margins, so it is found once, before
        // the loop.
        std::vector<std::uint8_t> any(width, 0);
        for (int gy = rowBegin; gy < rowEnd; ++gy)
            orInto(any.data(), glyph->ink + std::size_t(gy) * width, width);
        columnInk.resize(width);
        for (std::size_t gx = 0; gx < width; ++gx) columnInk[gx] = char(any[gx] != 0);
    }
    std::vector<char> inkInColumn;
    int x0 = 0; // map column of the ink box's first column
    // Each pass doubles both margins up to widest. The loop ends when the row is empty, when
    // neither edge column holds ink, or when both margins have reached the cap.
    for (;; leftMargin = std::min(2 * leftMargin, widest), rightMargin = std::min(2 * rightMargin, widest)) {
        const int w = std::max(0, leftMargin + std::max(0, r.advance) + rightMargin);
        inkInColumn.assign(std::size_t(w), 0);
        if (glyph) {
            x0 = leftMargin + glyph->left;
            for (int gx = std::max(0, -x0); gx < std::min(glyph->width, w - x0); ++gx)
                inkInColumn[std::size_t(x0 + gx)] = columnInk[std::size_t(gx)];
        } else {
            // The scratch map is reset every pass, and the pen sits at column leftMargin, row 0.
            scratch_.reset(w, pictureHeight_);
            renderer_.renderInk(scratch_, leftMargin, 0, c);
            for (int y = 0; y < scratch_.height(); ++y) {
                const std::uint8_t* row = scratch_.row(y);
                for (int x = 0; x < w; ++x)
                    inkInColumn[std::size_t(x)] |= char(row[x] != 255);
            }
        }
        if (w == 0 || !(inkInColumn.front() || inkInColumn.back()) ||
            std::min(leftMargin, rightMargin) >= widest)
            break;
    }
    // With no ink at all, the rendering keeps an empty image, no ink columns and origin 0.
    const auto firstInk = std::find(inkInColumn.begin(), inkInColumn.end(), 1);
    if (firstInk != inkInColumn.end()) {
        const int first = int(firstInk - inkInColumn.begin());
        const int last = int(inkInColumn.rend() - std::find(inkInColumn.rbegin(), inkInColumn.rend(), 1)) - 1;
        // The pen's column in the cut image: left margin 4 with first ink at column 2 gives origin
        // 2.
        r.origin = leftMargin - first;
        if (glyph) {
            // Only the rows of the ink box: a large font's characters are many, and fresh memory
            // is slow to touch.
            r.inkTop = glyph->top + rowBegin;
            r.ink = BitImage(last - first + 1, rowEnd - rowBegin);
            const int gxBegin = std::max(first - x0, 0), gxEnd = std::min(last - x0 + 1, glyph->width);
            // A row's stretch of the ink box is copied whole, without a branch a pixel.
            for (int gy = rowBegin; gy < rowEnd && gxBegin < gxEnd; ++gy) {
                const std::uint8_t* in = glyph->ink + std::size_t(gy) * std::size_t(glyph->width) + gxBegin;
                std::uint8_t* out = r.ink.row(gy - rowBegin) + (x0 + gxBegin - first);
                std::copy(in, in + (gxEnd - gxBegin), out); // levels of ink
            }
        } else {
            // On this path inkTop stays 0 and the image takes every map row; each ink pixel
            // becomes 1, so no levels are kept.
            r.ink = BitImage(last - first + 1, pictureHeight_);
            for (int y = 0; y < pictureHeight_; ++y) {
                const std::uint8_t* row = scratch_.row(y);
                for (int x = first; x <= last; ++x)
                    if (row[x] != 255) r.ink.setPixel(x - first, y, true);
            }
        }
        for (int x = first; x <= last; ++x)
            if (inkInColumn[std::size_t(x)]) r.inkColumns.push_back(x - first);
    }
    // std::map keeps references valid as other elements are added, so the returned reference
    // outlasts later renderings.
    return cache_.emplace(code, std::move(r)).first->second;
}

// findInkColumns on the full rendering picture with the character drawn at drawX, worked out from
// the character's own rendering: only ink columns inside the full picture count.
InkSpan GlyphMeasurer::inkColumns(const Rendering& r, int drawX) const {
    const int shift = drawX - r.origin; // full picture column = own column + shift
    auto inside = [&](int col) { return col + shift >= 0 && col + shift < pictureWidth_; };
    // Ink columns outside the full picture are skipped, as findInkColumns would never see them.
    auto first = std::find_if(r.inkColumns.begin(), r.inkColumns.end(), inside);
    InkSpan span;
    if (first == r.inkColumns.end()) {
        span = {1, 9};
    } else {
        const int left = *first + shift;
        // The character's advance stands in for findInkColumns' startWidth.
        const int start = r.advance + left + 60;
        if (start >= pictureWidth_) {
            span = {left, start + 1};
        } else {
            int right = left + 1;
            // The rightmost own ink column at or left of start, and not left of the picture, gives
            // the right edge.
            for (auto it = r.inkColumns.rbegin(); it != r.inkColumns.rend(); ++it)
                if (*it + shift <= start && *it + shift >= 0) {
                    right = *it + shift + 1;
                    break;
                }
            span = {left, right};
        }
    }
    if (options_.importCell) span.end = span.first + options_.importCell->width;
    return span;
}

int GlyphMeasurer::inkWidth(CharCode code) {
    // Measured with the pen at column 10, where measureBand draws.
    const InkSpan span = inkColumns(rendering(code), 10);
    return span.end - span.first;
}

GlyphMeasurer::Box GlyphMeasurer::box(CharCode code) {
    Box b;
    if (options_.widthMode == 0) {
        // The widest ink width over the whole code list is worked out once, on the first
        // fixed-width box.
        if (!maxInkWidth_) {
            int widest = 0;
            for (const CharCode d : codes_)
                widest = std::max(widest, inkWidth(d));
            maxInkWidth_ = widest;
        }
        const int w = inkWidth(code);
        // Centring: maximum 11 and width 6 give pad 2 and, since 2*2 + 6 + 1 = 11, extra 1, so the
        // box is 11 wide. Width 7 gives pad 2 and extra 0. In any other width mode, pad and extra
        // stay 0.
        b.pad = (*maxInkWidth_ - w) / 2;
        b.extra = (w != *maxInkWidth_ && 2 * b.pad + w + 1 == *maxInkWidth_) ? 1 : 0;
    }
    // The span is measured with the character drawn pad columns further right.
    const InkSpan span = inkColumns(rendering(code), 10 + b.pad);
    b.left = span.first;
    b.right = span.end;
    return b;
}

template <class Start, class Row>
void GlyphMeasurer::cutGlyph(CharCode code, const Band& band, Start start, Row row) {
    const Box b = box(code);
    const Rendering& r = rendering(code);
    // Adding shift turns a column of the cached image into a column of the full picture.
    const int shift = 10 + b.pad - r.origin;
    const int width = std::max(0, b.width()), height = std::max(0, band.glyphHeight());
    start(width, height);
    // Output column x is column b.x() + x of the full picture and column b.x() + x - shift of the
    // character's own rendering; only where both exist can there be ink.
    const int xBegin = std::max({0, -b.x(), shift - b.x()});
    const int xEnd = std::min({width, pictureWidth_ - b.x(), r.ink.width() + shift - b.x()});
    if (xBegin >= xEnd) return;
    const int from = b.x() - shift; // own column of output column 0
    for (int y = 0; y < height; ++y) {
        const int ry = band.top + y - r.inkTop; // row of `ink`
        // Rows outside the cached image hold no ink and are not passed to row.
        if (ry < 0 || ry >= r.ink.height()) continue;
        const std::uint8_t* in = r.ink.bits().data() + std::size_t(ry) * std::size_t(r.ink.width());
        row(y, xBegin, xEnd, in + from + xBegin); // in[x - xBegin] is output column x
    }
}

Picture GlyphMeasurer::glyph(CharCode code, const Band& band) {
    Picture out;
    const int maxLevel = renderer_.maxInkLevel();
    cutGlyph(
        code, band, [&](int width, int height) { out = Picture(width, height); },
        [&](int y, int xBegin, int xEnd, const std::uint8_t* in) {
            Rgb* line = out.pixels().data() + std::size_t(y) * std::size_t(out.width());
            // Without levels, any non-zero byte is full ink.
            if (maxLevel <= 1) {
                for (int x = xBegin; x < xEnd; ++x)
                    if (in[x - xBegin]) line[x] = kBlack;
                return;
            }
            for (int x = xBegin; x < xEnd; ++x)
                if (const int level = in[x - xBegin]) line[x] = inkLevelColour(level, maxLevel);
        });
    return out;
}

MonoBitmap GlyphMeasurer::glyphBits(CharCode code, const Band& band) {
    int width = 0, height = 0;
    cutGlyph(
        code, band,
        [&](int w, int h) {
            width = w, height = h;
            // The whole glyph is cleared to 0, then rows are copied as the cached bytes stand. The
            // returned bitmap points into this buffer, so the next call overwrites it.
            glyphBits_.assign(std::size_t(w) * std::size_t(h), 0);
        },
        [&](int y, int xBegin, int xEnd, const std::uint8_t* in) {
            std::copy(in, in + (xEnd - xBegin), glyphBits_.data() + std::size_t(y) * std::size_t(width) + xBegin);
        });
    return MonoBitmap(width, height, glyphBits_.data());
}

GlyphStrip rasteriseGlyphs(TextRenderer& renderer, std::u32string_view text, const CodeList& codes,
                           const Band& band, const RasterOptions& options) {
    // One measurer serves the whole list, so each rendering and the widest ink width are worked
    // out once.
    GlyphMeasurer measurer(renderer, text, codes, options);
    GlyphStrip strip;
    strip.reserve(codes.size());
    for (const CharCode c : codes)
        strip.push_back({measurer.glyph(c, band), c});
    return strip;
}

std::vector<int> measureGlyphWidths(TextRenderer& renderer, std::u32string_view text, const CodeList& codes,
                                    const RasterOptions& options) {
    GlyphMeasurer measurer(renderer, text, codes, options);
    std::vector<int> widths;
    widths.reserve(codes.size());
    for (const CharCode c : codes)
        widths.push_back(measurer.box(c).width());
    return widths;
}

} // namespace dotwerk
