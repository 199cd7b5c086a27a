// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/DisplayPresets.h"

#include <cctype>

namespace dotwerk {

namespace {

using O = ByteOrientation;

// Each entry gives name, width, height, byte orientation, inverted and header in the field order
// of DisplayPreset, then the notes; the list order here is the order displayPresets hands out.
// Width and height 0 mark library layouts that take any size, and no entry here asks for the
// header.
std::vector<DisplayPreset> buildPresets() {
    // The vertical-page entries share this start of their notes and append their own addressing
    // advice after the semicolon.
    const std::string pages = "vertical pages of 8 rows, top pixel in bit 0, columns left to right, pages top "
                              "to bottom; ";
    return {
        {"SSD1306 128x64", 128, 64, O::T2B, false, false,
         pages + "horizontal addressing mode (0x20 0x00) takes the whole table in one write; in page mode send "
                 "128 bytes per page"},
        {"SSD1306 128x32", 128, 32, O::T2B, false, false,
         pages + "horizontal addressing mode (0x20 0x00) with page range 0-3, or 128 bytes per page in page mode"},
        {"SH1106 128x64", 128, 64, O::T2B, false, false,
         pages + "page addressing mode only (the chip has no horizontal mode): 128 bytes per page, column "
                 "start 2 on the common 1.3\" modules (132-column RAM)"},
        {"SH1106 128x32", 128, 32, O::T2B, false, false,
         pages + "page addressing mode only: 128 bytes per page, column start 2 on 132-column modules"},
        {"ST7565 128x64", 128, 64, O::T2B, false, false,
         pages + "page addressing (0xB0 + page, column 0); some modules need a column offset of 4 or the ADC "
                 "reverse command"},
        {"UC1701 128x64", 128, 64, O::T2B, false, false,
         pages + "page addressing (0xB0 + page, column 0), as the ST7565"},
        {"KS0108 128x64", 128, 64, O::T2B, false, false,
         pages + "each 128-byte page row goes to two chips: columns 0-63 to CS1, 64-127 to CS2, "
                 "set page (0xB8 + page) and Y address 0 on each"},
        {"PCD8544 84x48", 84, 48, O::T2B, false, false,
         pages + "horizontal addressing (V = 0, function set 0x20): all 504 bytes in one write from X 0, Y 0"},
        {"ST7920 128x64", 128, 64, O::R2L, false, false,
         "horizontal rows of 16 bytes, leftmost pixel in bit 7; extended instruction set graphic mode: rows "
         "0-31 at vertical address y, horizontal address 0-7; rows 32-63 at vertical address y - 32, "
         "horizontal address 8-15"},
        {"SSD1680 250x122 e-paper", 250, 122, O::R2L, true, false,
         "horizontal rows of 32 bytes (250 pixels and 6 padding bits), leftmost pixel in bit 7, 1 = white, so "
         "ink packs as 0; assumes a landscape RAM window with data entry mode X+ Y+ (0x11 0x03); for the "
         "panel's native portrait RAM (122 x 250) rotate the picture first"},
        {"GFX drawBitmap", 0, 0, O::R2L, false, false,
         "Adafruit GFX drawBitmap(): horizontal rows, leftmost pixel in bit 7, each row padded to whole "
         "bytes, 1 = foreground; width and height are passed to the call, so no header; any size"},
        {"XBM", 0, 0, O::L2R, false, false,
         "X bitmap (u8g2 drawXBM, .xbm files): horizontal rows, leftmost pixel in bit 0, rows padded to whole "
         "bytes, 1 = ink; any size"},
    };
}

// Letter case and separators do not matter, so "ssd1306-128x64" finds "SSD1306 128x64".
std::string nameKey(std::string_view name) {
    std::string key;
    // Blanks, tabs, "-" and "_" are skipped outright, so "SH1106_128x32", "sh1106 128x32" and
    // "sh1106128x32" all give the key "sh1106128x32".
    for (const char c : name) {
        if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
        // The cast to unsigned char keeps std::tolower defined for bytes above 127, which a plain
        // char may hold as negative values.
        key += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

} // namespace

const std::vector<DisplayPreset>& displayPresets() {
    // A function-local static: built on the first call only, with initialisation that C++11 makes
    // thread-safe, and the returned reference stays valid for the rest of the program.
    static const std::vector<DisplayPreset> presets = buildPresets();
    return presets;
}

std::optional<DisplayPreset> findDisplayPreset(std::string_view name) {
    const std::string key = nameKey(name);
    // A name made only of separators finds nothing instead of being compared with the presets.
    if (key.empty()) return std::nullopt;
    // Keys are rebuilt on every call; the first preset in list order whose key matches is returned
    // as a copy.
    for (const auto& preset : displayPresets())
        if (nameKey(preset.name) == key) return preset;
    return std::nullopt;
}

std::string describeDisplayPreset(const DisplayPreset& preset) {
    // A fixed-size preset reads as, for example, "128x64"; width 0 (GFX drawBitmap, XBM) reads as
    // "any size", whatever the height holds.
    std::string size = preset.width > 0 ? std::to_string(preset.width) + "x" + std::to_string(preset.height)
                                        : std::string("any size");
    return preset.name + ": " + size + ", " + byteOrientationName(preset.orientation) +
           (preset.inverted ? ", inverted" : "") + (preset.header ? ", header" : ", no header") + " - " +
           preset.notes;
}

} // namespace dotwerk
