// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/ByteOrientation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// The settings a display controller or a drawing library wants, so that the user need not know that
// an SSD1306 takes vertical bytes with the top pixel in bit 0.
struct DisplayPreset {
    std::string name;  // as listed and as given to --display
    int width = 0;     // 0: a library layout that takes any size
    int height = 0;
    ByteOrientation orientation = ByteOrientation::T2B;
    bool inverted = false; // ink packs as 0 (e-paper: 1 = white)
    bool header = false;   // whether the firmware expects our five-byte header in front
    std::string notes;     // the addressing mode the layout assumes
};

// Every preset, in the order the drop-down and --list-displays show them.
const std::vector<DisplayPreset>& displayPresets();

// The preset of that name; letter case, blanks, "-" and "_" do not matter ("ssd1306-128x64").
std::optional<DisplayPreset> findDisplayPreset(std::string_view name);

// One line per preset for listings: name, size, orientation, inversion, header, notes.
std::string describeDisplayPreset(const DisplayPreset& preset);

} // namespace dotwerk
