// SPDX-License-Identifier: GPL-3.0-or-later
// Window placement under a real window manager on a 1024 x 768 screen: ctest runs this with Xvfb and
// openbox (tests/x11/with_openbox.sh). Every window must come up wholly on the screen, frame and
// title bar included, on a first start and after places stored off every screen.

#include "core/shell/SettingsStore.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/mono/CSourceView.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/HexReaderWindow.h"
#include "ui/mono/MonoPreviewWindow.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/shell/FormStorage.h"
#include "ui/shell/MainWindow.h"
#include "ui/zor/ZorLauncher.h"
#include "ui/zor/ZorWindow.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <optional>

using namespace dotwerk;

namespace {

const char* const kStoredWindows[] = {"Form1",        "frmFontEdit", "frmCview", "frmRgbHeader",
                                      "UserSmallFontGen", "CharImport", "FontExport"};

// The frame the window manager has put around the window, as it announces it on the window
// (_NET_FRAME_EXTENTS: left, right, top, bottom), once it has: read from the X server itself, not
// from what Qt has cached of it.
std::optional<QMargins> frameExtents(QWidget* window) {
    const auto r = test::runProgram("xprop", {"-id", std::to_string(window->winId()), "_NET_FRAME_EXTENTS"});
    const auto equals = r.out.find('=');
    int left = 0, right = 0, top = 0, bottom = 0;
    if (r.exitCode != 0 || equals == std::string::npos ||
        std::sscanf(r.out.c_str() + equals + 1, " %d , %d , %d , %d", &left, &right, &top, &bottom) != 4)
        return std::nullopt;
    return QMargins(left, top, right, bottom);
}

// The window with its frame, once the window manager has framed it.
std::optional<QRect> framed(QWidget* window) {
    if (!QTest::qWaitForWindowExposed(window, 30000)) return std::nullopt;
    std::optional<QMargins> frame;
    if (!test::waitFor("the window manager's frame", [&] { return (frame = frameExtents(window)).has_value(); }, 30000))
        return std::nullopt;
    QCoreApplication::processEvents(); // the window's place after the window manager's last move
    return window->geometry().marginsAdded(*frame);
}

void expectWhollyOnScreen(const std::vector<QPointer<QWidget>>& windows);

// Opens every window of the program the way the user does, each shown.
std::vector<QPointer<QWidget>> openEveryWindow(MainWindow& main) {
    std::vector<QPointer<QWidget>> windows{&main};
    main.show();
    framed(&main);
    // Pixel Font Edit belongs to the "Tekst" tab and hides when another tab is chosen: looked at now.
    auto* pixelFontEdit = main.textTab()->fontEditWindow();
    pixelFontEdit->show();
    expectWhollyOnScreen({pixelFontEdit});

    auto* tabs = test::child<QTabWidget>(main, "PageControl1");
    tabs->setCurrentIndex(1);
    GraphicsFrame* frame = main.graphicsFrame();
    test::child<QPushButton>(*frame, "btnHex")->click();
    windows.emplace_back(frame->hexReader());
    test::child<QPushButton>(*frame, "btnPrev")->click();
    windows.emplace_back(&CSourceView::instance());
    windows.emplace_back(frame->openPicturePreview());

    tabs->setCurrentIndex(2);
    RgbHeaderWindow::instance().showLines({"/* RGB */"});
    windows.emplace_back(&RgbHeaderWindow::instance());

    ZorWindow* zor = openZorWindow(&main);
    windows.emplace_back(zor);
    framed(zor);
    zor->newFont();
    zor->importChar();
    windows.emplace_back(zor->importWindow());
    zor->exportC(ByteOrientation::T2B);
    windows.emplace_back(zor->exportWindow());
    return windows;
}

void expectWhollyOnScreen(const std::vector<QPointer<QWidget>>& windows) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& window : windows) {
        ASSERT_FALSE(window.isNull());
        SCOPED_TRACE(window->objectName().toStdString());
        const auto framedRect = framed(window);
        ASSERT_TRUE(framedRect) << "never framed by the window manager";
        const QRect outer = *framedRect;
        const QSize frame = outer.size() - window->geometry().size();
        if (window->minimumWidth() + frame.width() > screen.width() ||
            window->minimumHeight() + frame.height() > screen.height()) {
            // A window that cannot be made to fit: its title bar and first controls are in reach.
            std::cout << window->objectName().toStdString() << ": the minimum size " << window->minimumWidth()
                      << " x " << window->minimumHeight() << " does not fit the screen\n";
            EXPECT_TRUE(screen.contains(outer.topLeft()));
            continue;
        }
        EXPECT_TRUE(screen.contains(outer)) << "at " << outer.x() << ", " << outer.y() << ", " << outer.width()
                                            << " x " << outer.height();
        // A window that stays above all others would hide the controls of the window it serves.
        EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

void closeEverything(MainWindow& main) {
    if (ZorWindow* zor = currentZorWindow()) zor->close();
    CSourceView::instance().hide();
    RgbHeaderWindow::instance().hide();
    main.textTab()->fontEditWindow()->hide();
    if (GraphicsFrame* frame = main.graphicsFrame()) {
        if (frame->hexReader()) frame->hexReader()->close();
        if (frame->picturePreview()) frame->picturePreview()->reject();
    }
    QCoreApplication::processEvents();
}

} // namespace

TEST(ToolWindowPlacement, EveryWindowOpensWhollyOnA1024x768Screen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::startAfresh();
    test::MessageRecorder messages;
    MainWindow main;
    const auto windows = openEveryWindow(main);
    expectWhollyOnScreen(windows);
    closeEverything(main);
}

TEST(ToolWindowPlacement, PlacesStoredOffScreenAreNotUsed) {
    test::startAfresh();
    test::MessageRecorder messages;
    const SettingsStore store(FormStorage::userStoreFile());
    for (const char* name : kStoredWindows) {
        const std::string key = std::string(name) + "\\";
        store.writeText(key + "Left", "-2147483648");
        store.writeText(key + "Top", "-3000");
        store.writeText(key + "Width", "2147483647");
        store.writeText(key + "Height", "2147483647");
    }
    MainWindow main;
    const auto windows = openEveryWindow(main);
    expectWhollyOnScreen(windows);
    closeEverything(main);
}
