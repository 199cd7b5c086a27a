#include "core/mono/HexReader.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace dotwerk {

namespace {

// Hex digits only, at least one, fitting 32 bits and not all 32 bits set.
std::optional<std::uint32_t> parseHexValue(std::string_view text) {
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
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (value == 0xFFFFFFFFull) return std::nullopt;
    return std::uint32_t(value);
}

} // namespace

HexReadResult readHexTable(const std::string& text, int width, HexOrientation orientation, Picture& picture,
                           Rgb ink, Rgb background) {
    HexReadResult result;
    result.text.reserve(text.size());
    for (const char c : text)
        if (c != ' ' && c != '\t') result.text.push_back(c);

    // 64-bit counters: a huge table on a tiny width must not overflow the row count.
    const std::int64_t lastColumn = std::int64_t(width) - 1;
    std::int64_t x = 0, y = 0, base = 0;
    auto paint = [&](std::int64_t px, std::int64_t py, bool on) {
        if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height())
            picture.setPixel(int(px), int(py), on ? ink : background);
    };

    std::string_view rest = result.text;
    while (!rest.empty()) {
        std::string_view token;
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos) {
            token = rest;
            rest = {};
        } else {
            token = rest.substr(0, comma);
            rest = rest.substr(comma + 1);
        }
        const auto xPos = token.find('x');
        const auto value =
            parseHexValue(xPos == std::string_view::npos ? std::string_view{} : token.substr(xPos + 1));
        if (!value) {
            result.error = true;
            break;
        }
        const auto byte = std::uint8_t(*value & 0xFF);
        for (int i = 0; i < 8; ++i) {
            if (orientation == HexOrientation::Horizontal) {
                paint(x, y, (byte >> (7 - i)) & 1);
                if (++x > lastColumn) {
                    x = 0;
                    ++y;
                }
            } else {
                paint(x, base + y, (byte >> i) & 1);
                if (++y > 7) {
                    y = 0;
                    if (++x > lastColumn) {
                        x = 0;
                        base += 8;
                    }
                }
            }
        }
        ++result.bytesRead;
    }
    return result;
}

} // namespace dotwerk
