#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/MainWindow.h"

#include <QImage>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace dotwerk;

// `dotwerk FILE`: a pixel font goes to the pixel-font editor, anything else to the RGB tab.
TEST(OpenFile, ByKind) {
    test::startAfresh();
    test::MessageRecorder messages;
    test::TempFolder folder;
    MainWindow window;

    // Without a pixel-font editor a pixel font is refused with a clear message.
    const QString font = QString::fromStdString(folder.file("small.LXF").string());
    window.openFile(font);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Warning);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("small.LXF")));

    QStringList opened;
    window.setPixelFontOpener([&](const QString& path) { opened << path; });
    window.openFile(font);
    EXPECT_EQ(opened, QStringList{font});
    EXPECT_EQ(messages.messages.size(), 1u);

    const QString picture = QString::fromStdString(folder.file("p.png").string());
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    window.openFile(picture);
    EXPECT_EQ(test::child<QTabWidget>(window, "PageControl1")->currentIndex(), 2);
    ASSERT_NE(window.rgbFrame(), nullptr);
    EXPECT_EQ(RgbFrame::lastOpenedPath(), picture);
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(OpenFile, ComingForwardLeavesTheTaskBar) {
    test::startAfresh();
    MainWindow window;
    window.showMinimized();
    window.comeForward();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}
