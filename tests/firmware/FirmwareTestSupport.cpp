// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/FirmwareTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dotwerk::test {

// Gives `height` rows of `width` dark '.' pixels each.
Grid blankGrid(int width, int height) {
    return Grid(std::size_t(height), std::string(std::size_t(width), '.'));
}

// Turns a list of columns into a list of rows, so columns[x][y] becomes rows[y][x]; the row count
// comes from the first column's length, so a shorter column leaves '.' and a longer one is cut.
// Example: columns {"#..", ".##"} give rows {"#.", ".#", ".#"}.
Grid transpose(const Grid& columns) {
    Grid rows;
    if (columns.empty()) return rows;
    rows.assign(columns.front().size(), std::string(columns.size(), '.'));
    for (std::size_t x = 0; x < columns.size(); ++x)
        for (std::size_t y = 0; y < columns[x].size() && y < rows.size(); ++y) rows[y][x] = columns[x][y];
    return rows;
}

namespace {
// value 0: the part's own character.
void paint(Grid& grid, const Grid& part, int x, int y, char value) {
    // A '.' in `part` is transparent and leaves the grid as it is; clipping checks each grid row's
    // own length, so ragged grids are handled. Example: a part placed at x = -1 loses its first
    // column.
    for (int r = 0; r < int(part.size()); ++r)
        for (int c = 0; c < int(part[std::size_t(r)].size()); ++c) {
            const int gx = x + c, gy = y + r;
            const char pixel = part[std::size_t(r)][std::size_t(c)];
            if (pixel != '.' && gy >= 0 && gy < int(grid.size()) && gx >= 0 && gx < int(grid[std::size_t(gy)].size()))
                grid[std::size_t(gy)][std::size_t(gx)] = value ? value : pixel;
        }
}
} // namespace

void stamp(Grid& grid, const Grid& part, int x, int y) {
    // Passing 0 makes paint copy each lit pixel's own character ('#' or a grey digit).
    paint(grid, part, x, y, 0);
}

void unstamp(Grid& grid, const Grid& part, int x, int y) {
    // Writes '.' wherever `part` has a lit pixel, undoing a stamp at the same place.
    paint(grid, part, x, y, '.');
}

// Two uppercase digits per byte, high nibble first: byte 0x4A gives "4A", and an empty string
// gives an empty one.
std::string hexOf(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string buildDriver(const std::filesystem::path& folder, const std::vector<std::string>& sources,
                        const std::vector<std::string>& defines, const std::vector<std::string>& extra) {
    // Counts the builds of this process, so each driver gets its own file name: driver1, driver2,
    // and so on.
    static int count = 0;
    const std::string firmware = DOTWERK_FIRMWARE_DIR;
    // The driver and the five firmware sources come first; the caller's sources follow them.
    std::vector<std::string> all = {std::string(DOTWERK_TEST_DATA) + "/../firmware/driver/draw_driver.c",
                                    firmware + "/src/dw_fb.c", firmware + "/src/dw_text.c",
                                    firmware + "/src/dw_picture.c", firmware + "/src/dw_rgb.c"};
    all.insert(all.end(), sources.begin(), sources.end());
    std::vector<std::string> args = {"-Wextra", "-I", firmware + "/src"};
    args.insert(args.end(), defines.begin(), defines.end());
    args.insert(args.end(), extra.begin(), extra.end());
    // The pre-increment makes the first build's name driver1.
    const auto exe = (folder / ("driver" + std::to_string(++count))).string();
    const auto built = compileHostC(all, exe, args);
    // EXPECT lets the test go on, so callers must check for the empty path themselves.
    EXPECT_EQ(built.exitCode, 0) << built.err;
    return built.exitCode == 0 ? exe : std::string();
}

void expectDrawnEveryWay(const std::string& driver, const std::filesystem::path& folder, int width, int height,
                         const std::vector<std::string>& what,
                         const std::function<Grid(int, int, int, int)>& expected, const std::string& status,
                         bool pagesOnly) {
    struct Way {
        const char* layout;
        bool paged;
    };
    // Each layout runs twice: once with the whole screen in the buffer (ROWS = height) and once 8
    // rows at a time.
    static constexpr Way kWays[] = {{"pages", false}, {"pages", true}, {"rows", false}, {"rows", true}};
    // (3, 2) lies inside the screen; (-5, -4) is cut by its top-left corner.
    static constexpr int kPlaces[][2] = {{3, 2}, {-5, -4}};
    for (const auto& way : kWays)
        for (const auto& place : kPlaces) {
            if (pagesOnly && std::string(way.layout) != "pages") continue;
            std::vector<std::string> args = {way.layout, std::to_string(width), std::to_string(height),
                                             std::to_string(way.paged ? 8 : height), std::to_string(place[0]),
                                             std::to_string(place[1])};
            args.insert(args.end(), what.begin(), what.end());
            const auto run = runProgram(driver, args, folder.string());
            const std::string where = std::string(way.layout) + (way.paged ? " one page at a time" : " whole screen") +
                                      " at " + std::to_string(place[0]) + "," + std::to_string(place[1]);
            // ASSERT returns from this function, which ends every remaining run.
            ASSERT_EQ(run.exitCode, 0) << where << ": " << run.err;
            std::istringstream in(run.out);
            std::string line;
            // The driver's first output line is its status line; every line after it is one screen
            // row, collected into `drawn`.
            std::getline(in, line);
            EXPECT_NE(line.find(status), std::string::npos) << where << ": status line \"" << line << "\"";
            Grid drawn;
            while (std::getline(in, line)) drawn.push_back(line);
            const Grid want = expected(width, height, place[0], place[1]);
            // Only the first mismatch is reported, with the rows side by side; the return then
            // skips the remaining ways. Rows drawn beyond `want` are not listed, but they still
            // make the comparison fail.
            if (drawn == want) continue;
            std::string report;
            for (std::size_t y = 0; y < want.size(); ++y)
                report += (y < drawn.size() ? drawn[y] : std::string("(missing)")) + "   " + want[y] + "\n";
            ADD_FAILURE() << where << ": drawn (left) differs from the tool's picture (right)\n" << report;
            return;
        }
}

} // namespace dotwerk::test
