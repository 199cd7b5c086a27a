// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop capture on a real X server: ctest runs this under xvfb-run when it is installed.

#include "platform/QtPicture.h"
#include "ui/mono/DesktopCaptureWindow.h"
#include "ui/mono/MonoPreviewWindow.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace dotwerk;

namespace {

// A pattern in which every pixel of the screen's top-left area has its own colour; its blue
// channel is never 0, so the capture window's green frame (128, 255, 0) cannot hide in it.
Rgb patternAt(int x, int y) {
    return rgb(x & 0xFF, y & 0xFF, 64 + ((x >> 8) + (y >> 8) * 4) * 16);
}

class PatternWindow : public QWidget {
  public:
    explicit PatternWindow(bool black = false) : QWidget(nullptr, Qt::FramelessWindowHint) {
        image_ = QImage(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x) image_.setPixel(x, y, black ? 0xFF000000u : 0xFF000000u | patternAt(x, y));
        setGeometry(0, 0, image_.width(), image_.height());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

  private:
    QImage image_;
};

template <typename Condition> bool waitUntil(Condition condition, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

// How many pixels of the view differ from the pattern at the hole's screen position.
int mismatches(const Picture& view, QPoint at) {
    int wrong = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) wrong += view.pixel(x, y) != patternAt(at.x() + x, at.y() + y);
    return wrong;
}

bool holdsGreen(const Picture& view) {
    for (Rgb c : view.pixels())
        if (c == rgb(128, 255, 0)) return true;
    return false;
}

struct DesktopCapture : ::testing::Test {
    std::unique_ptr<PatternWindow> pattern;
    std::unique_ptr<MonoPreviewWindow> preview;

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the desktop capture needs a real X server; run under xvfb-run";
        pattern = std::make_unique<PatternWindow>();
        pattern->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pattern.get()));
        preview = std::make_unique<MonoPreviewWindow>(128, 64, nullptr);
        preview->move(700, 0); // beside the pattern, not over it
        preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
        QTest::qWait(100);
    }
    DesktopCaptureWindow* startCapture() {
        preview->findChild<QPushButton*>(QStringLiteral("btnCapture"))->click();
        return preview->captureWindow();
    }
};

} // namespace

TEST_F(DesktopCapture, CapturesWhatLiesUnderTheHoleAndFollowsMoves) {
    DesktopCaptureWindow* capture = startCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(capture->geometry(), QRect(10, 10, 188, 124));
    EXPECT_EQ(capture->holePosition(), QPoint(13, 13));
    const Picture first = preview->preview().view();
    ASSERT_EQ(first.width(), 128);
    ASSERT_EQ(first.height(), 64);
    EXPECT_EQ(mismatches(first, QPoint(13, 13)), 0);
    EXPECT_FALSE(holdsGreen(first));
    EXPECT_EQ(capture->shotCaption(), QStringLiteral("128 x 64  CAPTURE"));

    capture->move(200, 150);
    ASSERT_TRUE(waitUntil([&] { return mismatches(preview->preview().view(), QPoint(203, 153)) == 0; }))
        << mismatches(preview->preview().view(), QPoint(203, 153)) << " pixels differ after the move";
    EXPECT_EQ(capture->windowTitle(), QStringLiteral("x: 200, y:150"));
    EXPECT_FALSE(holdsGreen(preview->preview().view()));

    // "Take SHOT" brings the preview back; the capture window stays.
    QTest::mouseClick(capture->findChild<QLabel*>(QStringLiteral("Panel4")), Qt::LeftButton);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(capture->isVisible());
}

TEST_F(DesktopCapture, ClosingThePreviewShowsTheMainWindowAndEndsTheCapture) {
    QWidget main;
    main.setGeometry(700, 400, 200, 100);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    preview = std::make_unique<MonoPreviewWindow>(32, 16, &main);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    QPointer<DesktopCaptureWindow> capture = startCapture();
    ASSERT_TRUE(capture);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(preview->preview().view().width(), 32);
    preview->show();
    preview->reject(); // Escape or the title bar's close
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(capture);
}

TEST_F(DesktopCapture, ShiftResizesToASquareAndANewCaptureReplacesTheOld) {
    QPointer<DesktopCaptureWindow> capture = startCapture();
    ASSERT_TRUE(capture);
    auto* frame = capture->findChild<QWidget*>(QStringLiteral("Panel3"));
    const QPoint global(10 + 200, 10 + 30);
    QMouseEvent move(QEvent::MouseMove, frame->mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton,
                     Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(frame, &move);
    EXPECT_EQ(capture->size(), QSize(240, 240));
    EXPECT_EQ(capture->holeSize(), QSize(180, 180));
    ASSERT_TRUE(waitUntil([&] { return preview->preview().view().width() == 180; }));
    EXPECT_EQ(capture->shotCaption(), QStringLiteral("180 x 180  CAPTURE"));
    EXPECT_EQ(mismatches(preview->preview().view(), QPoint(13, 13)), 0);

    QPointer<DesktopCaptureWindow> second = startCapture();
    QTest::qWait(0);
    EXPECT_TRUE(second);
    EXPECT_FALSE(capture);

    // "X" closes it and shows the preview again.
    QTest::mouseClick(second->findChild<QLabel*>(QStringLiteral("Panel5")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return second.isNull(); }));
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(DesktopCapture, AllBlackCopyInAWaylandSessionIsSaidNotTaken) {
    // What a Wayland session gives through XWayland: black where other programs' windows are.
    PatternWindow black(true);
    black.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&black));
    QTest::qWait(100);
    qputenv("WAYLAND_DISPLAY", "wayland-test");
    DesktopCaptureWindow* capture = startCapture();
    qunsetenv("WAYLAND_DISPLAY");
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->shotCaption(), QStringLiteral("no screen copy here"));
    EXPECT_EQ(preview->preview().view(), Picture(128, 64, kWhite)); // the blank view stays
}

// Escape closes the capture as "X" does, and so does a double-click on the grip: the press that
// starts a double-click is no move yet, so the second click reaches the window.
TEST_F(DesktopCapture, EscapeAndADoubleClickOnTheGripClose) {
    QPointer<DesktopCaptureWindow> capture = startCapture();
    ASSERT_TRUE(capture);
    QTest::keyClick(capture.data(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return capture.isNull(); }));
    EXPECT_TRUE(preview->isVisible());

    capture = startCapture();
    ASSERT_TRUE(capture);
    const QPoint before = capture->pos();
    auto* grip = capture->findChild<QWidget*>(QStringLiteral("Panel2"));
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(capture->pos(), before);
    QTest::mouseDClick(grip, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return capture.isNull(); }));
    EXPECT_TRUE(preview->isVisible());
}
