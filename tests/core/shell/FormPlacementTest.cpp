// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/FormPlacement.h"
#include "core/shell/IniFile.h"
#include "core/shell/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dotwerk;

namespace {

const WindowRect kPrimary{0, 0, 1280, 1024};
const std::vector<WindowRect> kScreens{kPrimary, {1280, 0, 1920, 1080}};

struct PlaceCase {
    const char* what;
    StoredPlacement stored;
    WindowRect expected;
};

PlacementRequest request(const StoredPlacement& stored) {
    PlacementRequest r;
    r.stored = stored;
    r.currentWidth = 600;
    r.currentHeight = 400;
    r.screens = kScreens;
    r.home = kPrimary;
    return r;
}

} // namespace

TEST(FormPlacement, StoredPlacesAreKeptWhollyOnAScreen) {
    const PlaceCase cases[] = {
        {"nothing stored: designed size, centred", {}, {340, 312, 600, 400}},
        {"all four stored", {700, 500, 20, 30}, {30, 20, 700, 500}},
        {"stored size, centred with it", {1000, 800, {}, {}}, {140, 112, 1000, 800}},
        {"on the second monitor", {600, 400, 100, 2000}, {2000, 100, 600, 400}},
        // Partly off the edge: moved wholly onto the screen it mostly lies on.
        {"partly off the left and bottom", {600, 400, 900, -200}, {0, 624, 600, 400}},
        {"straddling two screens, mostly on the second", {600, 400, 10, 1000}, {1280, 10, 600, 400}},
        // The monitor it was on has gone: the stored size, centred on the home screen.
        {"wholly off every screen", {600, 400, 100, -5000}, {340, 312, 600, 400}},
        {"below every screen", {600, 400, 1100, 10}, {340, 312, 600, 400}},
        // Never larger than the screen that shows it; a size that is no size gives the window's own.
        {"highest numbers", {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, {0, 0, 1280, 1024}},
        {"larger than the second screen", {3500, 1200, 10, 1400}, {1280, 0, 1920, 1080}},
        {"lowest numbers", {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, {340, 312, 600, 400}},
        {"zero size", {0, -1, 20, 30}, {30, 20, 600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeWindow(request(c.stored)), c.expected);
    }
}

TEST(FormPlacement, TheFrameStaysOnTheScreenAndTheMinimumSizeWins) {
    PlacementRequest r = request({INT32_MAX, INT32_MAX, -50, -50});
    r.screens = {kPrimary};
    r.frame = {4, 30, 4, 4};
    EXPECT_EQ(placeWindow(r), (WindowRect{4, 30, 1272, 990}));
    // A window that cannot be smaller than the screen keeps its minimum and its top-left corner.
    r.minWidth = 1400;
    r.minHeight = 900;
    EXPECT_EQ(placeWindow(r), (WindowRect{4, 30, 1400, 990}));
}

TEST(FormPlacement, AToolWindowGoesBesideItsFieldWhereItCoversLeast) {
    struct Case {
        const char* what;
        WindowRect field;
        WindowRect expected; // for a 300 x 200 window without a frame
    };
    const Case cases[] = {
        {"room on the right", {100, 100, 400, 300}, {500, 100, 300, 200}},
        {"no room on the right: below", {900, 100, 380, 300}, {900, 400, 300, 200}},
        {"room only on the left", {700, 100, 580, 900}, {400, 100, 300, 200}},
        {"room only above", {0, 300, 1280, 724}, {0, 100, 300, 200}},
        // Nowhere free: where it covers least (here the top strip of 100 rows).
        {"no room anywhere", {0, 100, 1280, 924}, {0, 0, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlacementRequest r = request({});
        r.currentWidth = 300;
        r.currentHeight = 200;
        r.field = c.field;
        EXPECT_EQ(placeWindow(r), c.expected);
    }
    // A stored place on a screen wins over the field; one off every screen does not.
    PlacementRequest r = request({200, 300, 50, 60});
    r.field = WindowRect{100, 100, 400, 300};
    EXPECT_EQ(placeWindow(r), (WindowRect{60, 50, 200, 300}));
    r.stored.left = -9000;
    EXPECT_EQ(placeWindow(r), (WindowRect{500, 100, 200, 300}));
}

TEST(FormPlacement, PerUserStoreKeysAndBadValues) {
    test::TempFolder dir;
    const auto store = dir.file("dotwerk-windows.conf");
    FormPlacement form("Form1", "/opt/Tool.exe", store);
    EXPECT_EQ(form.typeIniName(), FormPlacement::IniNameType::AppIniName);
    EXPECT_EQ(form.iniFileName(), "/opt/tool.ini");
    form.setUseRegistry(true);
    EXPECT_FALSE(form.read().width);

    form.save({10, 20, 300, 200});
    const SettingsStore settings(store);
    EXPECT_EQ(settings.readText("Form1\\Left", ""), "10");
    const StoredPlacement back = form.read();
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.width, 300);
    EXPECT_EQ(back.height, 200);

    // A value that is no whole number reads as missing; the others stay.
    settings.writeText("Form1\\Width", "abc");
    EXPECT_FALSE(form.read().width);
    EXPECT_EQ(form.read().height, 200);

    // A custom file name moves the values to "<window>_<name>", away from the program's own.
    form.setIniFileName("x");
    EXPECT_EQ(form.typeIniName(), FormPlacement::IniNameType::Custom);
    EXPECT_EQ(form.keyName(), "Form1_x");
    form.save({1, 2, 3, 4});
    EXPECT_EQ(settings.readText("Form1_x\\Width", ""), "3");
    EXPECT_EQ(settings.readText("Form1\\Height", ""), "200");

    // Back to the program's own name, blanks around it allowed.
    form.setTypeIniName(FormPlacement::IniNameType::AppIniName);
    EXPECT_EQ(form.keyName(), "Form1");
    form.setIniFileName("  [ApplicationExeName.ini] ");
    EXPECT_EQ(form.typeIniName(), FormPlacement::IniNameType::AppIniName);
}

TEST(FormPlacement, IniFormWritesTheSectionInItsOrder) {
    test::TempFolder dir;
    const auto ini = dir.file("place.ini");
    test::writeBytes(ini, "[Other]\r\nA=1\r\n");
    FormPlacement form("frmCview", "/usr/bin/dotwerk", dir.file("unused.conf"));
    EXPECT_EQ(form.programIniFile(), "/usr/bin/dotwerk.ini");
    form.setIniFileName(ini.string());
    form.save({-5, 7, 640, 480});
    EXPECT_EQ(test::readBytes(ini), "[Other]\r\nA=1\r\n[frmCview]\r\nTop=7\r\nLeft=-5\r\nWidth=640\r\nHeight=480\r\n");
    const StoredPlacement back = form.read();
    EXPECT_EQ(back.left, -5);
    EXPECT_EQ(back.height, 480);
    EXPECT_FALSE(std::filesystem::exists(dir.file("unused.conf")));

    // A file that cannot be written is an error the window shows.
    form.setIniFileName((dir.path() / "missing" / "x.ini").string());
    EXPECT_THROW(form.save({0, 0, 1, 1}), std::exception);
}
