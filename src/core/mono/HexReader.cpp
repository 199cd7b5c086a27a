// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/HexReader.h"

#include "core/mono/FormatGuess.h"
#include "core/mono/Packing.h"

#include <cstdint>
#include <algorithm>
#include <optional>
#include <string_view>

namespace dotwerk {

namespace {

// Hex digits only, at least one, fitting 32 bits and not all 32 bits set.
std::optional<std::uint32_t> parseHexValue(std::string_view text) {
    // An empty view is refused here; readHexBytes passes one when a token holds no 'x'.
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + std::uint64_t(digit);
        // Returning as soon as the value passes 32 bits keeps the 64-bit accumulator from
        // overflowing, however many digits the token has.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (value == 0xFFFFFFFFull) return std::nullopt;
    return std::uint32_t(value);
}

} // namespace

std::string hexTableBody(const std::string& text) {
    std::string body = text;
    // n stays valid because characters are only overwritten with blanks, never erased; that is
    // what keeps every offset as pasted.
    const std::size_t n = body.size();
    // Comments first, so that a brace inside one does not count.
    for (std::size_t i = 0; i < n; ++i) {
        // A line comment is blanked up to its newline, which is kept; the loop's ++i then steps
        // past it.
        if (body[i] == '/' && i + 1 < n && body[i + 1] == '/') {
            while (i < n && body[i] != '\n')
                body[i++] = ' ';
        } else if (body[i] == '/' && i + 1 < n && body[i + 1] == '*') {
            const std::size_t close = body.find("*/", i + 2);
            // An unclosed block comment blanks everything to the end of the text.
            const std::size_t stop = close == std::string::npos ? n : close + 2;
            for (; i < stop; ++i)
                if (body[i] != '\n') body[i] = ' ';
            --i;
        }
    }
    const std::size_t open = body.find('{');
    if (open != std::string::npos) {
        // The first "{" and everything before it become blanks, e.g. "const uint8_t t[] = {".
        std::fill(body.begin(), body.begin() + std::ptrdiff_t(open) + 1, ' ');
        const std::size_t close = body.rfind('}');
        // The last "}" is blanked with what follows, such as ";", but only when it stands after
        // the "{".
        if (close != std::string::npos && close > open) std::fill(body.begin() + std::ptrdiff_t(close), body.end(), ' ');
    } else {
        // A body pasted with the statement's end but without its start.
        const std::size_t close = body.rfind('}');
        if (close != std::string::npos) std::fill(body.begin() + std::ptrdiff_t(close), body.end(), ' ');
        // With no "{", a ';' left as the last non-blank character is blanked too: "0x01, 0x02;"
        // keeps only the values.
        const std::size_t semicolon = body.find_last_not_of(" \t\r\n");
        if (semicolon != std::string::npos && body[semicolon] == ';') body[semicolon] = ' ';
    }
    // Line breaks become blanks only now, because the comment pass needs '\n' to find where a line
    // comment ends.
    for (char& c : body)
        if (c == '\r' || c == '\n') c = ' ';
    return body;
}

HexBytes readHexBytes(const std::string& text) {
    HexBytes out;
    HexReadResult& result = out.result;
    result.text.reserve(text.size());
    // result.text drops blanks and TABs, but every offset reported below refers to the input as
    // given.
    for (const char c : text)
        if (c != ' ' && c != '\t') result.text.push_back(c);

    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t end = text.size();
    // Trailing blanks are cut off, so "0x01,  " ends after the comma instead of yielding an empty
    // bad token.
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    std::size_t pos = 0;
    while (pos < end) {
        std::size_t comma = text.find(',', pos);
        // Without another comma the token runs to the end of the text.
        if (comma == std::string::npos) comma = text.size();
        std::string token;
        std::size_t first = std::string::npos, last = pos;
        for (std::size_t i = pos; i < comma; ++i) {
            if (isBlank(text[i])) continue;
            if (first == std::string::npos) first = i;
            last = i;
            token.push_back(text[i]);
        }
        // Only what follows the first lower-case 'x' is parsed: "0x1F" gives 0x1F, while "1F" and
        // "0X1F" have no 'x' and stop the reading.
        const auto xPos = token.find('x');
        const auto value =
            parseHexValue(xPos == std::string::npos ? std::string_view{} : std::string_view(token).substr(xPos + 1));
        if (!value) {
            result.error = true;
            // An empty token, as in "0x01,,0x02", is reported at its comma (or the text's end)
            // with length 0.
            result.errorOffset = first == std::string::npos ? std::min(comma, text.size()) : first;
            result.errorLength = first == std::string::npos ? 0 : last - first + 1;
            result.errorToken = token;
            break;
        }
        pos = comma + 1;
        // Only the low byte of the value is kept: 0x1234 gives 0x34.
        out.bytes.push_back(std::uint8_t(*value & 0xFF));
        ++result.bytesRead;
    }
    return out;
}

HexReadResult readHexTable(const std::string& text, int width, ByteOrientation orientation, Picture& picture,
                           Rgb ink, Rgb background) {
    // Every byte read before a bad token is drawn; the error only ends the list.
    HexBytes read = readHexBytes(text);
    // 64-bit counters: a huge table on a tiny width must not overflow the row count.
    const std::int64_t lastColumn = std::int64_t(width) - 1;
    // x and y are the next pixel; in the vertical layout y is the bit within the 8-row page whose
    // top row is base.
    std::int64_t x = 0, y = 0, base = 0;
    auto paint = [&](std::int64_t px, std::int64_t py, bool on) {
        // Pixels outside the picture are skipped, so a table longer or wider than the picture is
        // clipped, not rejected.
        if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height())
            picture.setPixel(int(px), int(py), on ? ink : background);
    };
    // The bit painted first: bit 7 of a row byte read right to left, bit 0 otherwise; and the
    // other way round for the reversed orders.
    const bool msbFirst = orientation == ByteOrientation::R2L || orientation == ByteOrientation::B2T;
    for (const std::uint8_t byte : read.bytes) {
        for (int i = 0; i < 8; ++i) {
            // With msbFirst, i = 0 takes bit 7, so byte 0x80 paints its first pixel in ink.
            const bool on = (byte >> (msbFirst ? 7 - i : i)) & 1;
            if (!isVertical(orientation)) {
                // Horizontal bits run on across byte boundaries with no padding: at width 10 the
                // second byte's first two bits end row 0 and its third bit starts row 1.
                paint(x, y, on);
                if (++x > lastColumn) {
                    x = 0;
                    ++y;
                }
            } else {
                // Vertically each byte is one column of 8 rows; after width bytes the next page
                // starts 8 rows down, e.g. at width 128 byte 128 begins row 8.
                paint(x, base + y, on);
                if (++y > 7) {
                    y = 0;
                    if (++x > lastColumn) {
                        x = 0;
                        base += 8;
                    }
                }
            }
        }
    }
    return std::move(read.result);
}

HexReadResult readHexTable(const std::string& text, int width, HexOrientation orientation, Picture& picture,
                           Rgb ink, Rgb background) {
    // The two-way orientation maps onto the four-way one: Vertical reads as T2B, Horizontal as
    // R2L.
    return readHexTable(text, width,
                        orientation == HexOrientation::Vertical ? ByteOrientation::T2B : ByteOrientation::R2L, picture,
                        ink, background);
}

std::optional<OwnHeaderTable> readOwnHeaderTable(const std::vector<std::uint8_t>& bytes, ByteOrientation orientation,
                                                 int heightHint) {
    // Five header bytes and at least one data byte are needed.
    if (bytes.size() < 6) return std::nullopt;
    // Header numbers are 16-bit little-endian: bytes 1-2 and 3-4.
    const auto word = [&](std::size_t i) { return int(bytes[i]) | int(bytes[i + 1]) << 8; };
    const int width = word(3);
    if (width < 1) return std::nullopt;
    OwnHeaderTable table;
    table.width = width;
    std::vector<std::uint8_t> data;
    if (bytes[0] == 0x00) {
        table.height = word(1);
        // A plain header is accepted only when its height packs to exactly the bytes after the
        // header.
        if (table.height < 1 || packedLength(width, table.height, orientation) != bytes.size() - 5) return std::nullopt;
        data.assign(bytes.begin() + 5, bytes.end());
    } else if (bytes[0] == 0x01 && std::size_t(word(1)) == bytes.size()) {
        auto decoded = rleDecodeStrict(bytes.data() + 5, bytes.size() - 5);
        if (!decoded) return std::nullopt;
        data = std::move(*decoded);
        // The compressed header leaves the height out: whole pages or rows of the data, or the
        // height the tab shows when it packs to the same bytes.
        const std::size_t line = isVertical(orientation) ? std::size_t(width) : std::size_t((width + 7) / 8);
        if (data.empty() || data.size() % line != 0) return std::nullopt;
        const std::size_t lines = data.size() / line;
        // A height beyond kMaxPictureSide is refused before it is computed as an int.
        if (lines * (isVertical(orientation) ? 8 : 1) > std::size_t(kMaxPictureSide)) return std::nullopt;
        table.height = int(lines) * (isVertical(orientation) ? 8 : 1);
        // The hint wins only when it packs to exactly the decoded byte count; otherwise the
        // whole-line height stays.
        if (heightHint > 0 && packedLength(width, heightHint, orientation) == data.size()) table.height = heightHint;
        table.compressed = true;
    } else {
        return std::nullopt;
    }
    table.picture = unpackPicture(data, table.width, table.height, orientation);
    return table;
}

} // namespace dotwerk
