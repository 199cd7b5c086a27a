// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/MainWindow.h"
#include "ui/zor/ZorLauncher.h"
#include "ui/zor/ZorWindow.h"

#include <QAction>
#include <QImage>
#include <QPointer>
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

    // A pixel font opens in the ZOR window.
    const QString font = QString::fromStdString(folder.file("small.LXF").string());
    const auto made = test::runCli({"zor", "new", "--range", "65-70", "--cell", "6x9", "-o", font.toStdString()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    window.openFile(font);
    ZorWindow* zor = currentZorWindow();
    ASSERT_NE(zor, nullptr);
    ASSERT_TRUE(zor->model().hasFont());
    EXPECT_EQ(zor->model().font().firstCode, 65);
    EXPECT_TRUE(messages.messages.empty());
    zor->close();

    // A ZOR window with a font the user decides to keep is not replaced by the file.
    ZorHandOver handOver;
    handOver.sortedText = handOver.unsortedText = "AZ";
    handOver.cellWidth = handOver.cellHeight = 8;
    handOver.firstCode = 'A';
    handOver.lastCode = 'Z';
    handOver.extRange = true;
    QPointer<ZorWindow> kept = openZorWindow(&window, handOver);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(kept.data()));
    test::child<QAction>(*kept, "actWrite")->trigger(); // the font now holds unsaved work
    ASSERT_TRUE(kept->model().editor().fontUnsaved);
    messages.questionAnswer = QMessageBox::No;
    window.openFile(font);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Question);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(currentZorWindow(), kept.data());
    EXPECT_EQ(kept->model().font().lastCode(), 'Z');
    messages.questionAnswer = QMessageBox::Yes;
    kept->close();
    messages.messages.clear();

    // Without a pixel-font editor a pixel font is refused with a clear message.
    window.setPixelFontOpener(nullptr);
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
