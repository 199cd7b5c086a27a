// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestSupport.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dotwerk::test {

// A picture as rows of '#' (lit) and '.', as the draw driver prints it.
using Grid = std::vector<std::string>;

Grid blankGrid(int width, int height);
Grid transpose(const Grid& columns);
// Copies the pixels of `part` other than '.' ('#', or a grey level's digit) with its top-left corner at
// (x, y), clipped to the grid.
void stamp(Grid& grid, const Grid& part, int x, int y);
// Darkens them.
void unstamp(Grid& grid, const Grid& part, int x, int y);
std::string hexOf(const std::string& bytes);

// Builds tests/firmware/driver/draw_driver.c with the firmware sources and the given ones (host gcc,
// -Wall -Werror); empty when it does not compile (the compiler's messages are reported).
std::string buildDriver(const std::filesystem::path& folder, const std::vector<std::string>& sources,
                        const std::vector<std::string>& defines, const std::vector<std::string>& extra = {});

// Runs the driver in both buffer layouts (the page layout alone for a driver built lean), with the
// whole screen and one page at a time, at a place inside the screen and at one cut by its top-left
// corner, and compares every screen with expected(width, height, x, y); the driver's status line must
// contain `status`.
void expectDrawnEveryWay(const std::string& driver, const std::filesystem::path& folder, int width, int height,
                         const std::vector<std::string>& what,
                         const std::function<Grid(int, int, int, int)>& expected, const std::string& status,
                         bool pagesOnly = false);

} // namespace dotwerk::test
