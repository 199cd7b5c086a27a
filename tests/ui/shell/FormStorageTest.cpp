// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/SettingsStore.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/mono/CSourceView.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/shell/FormStorage.h"
#include "ui/shell/MainWindow.h"
#include "ui/zor/ZorLauncher.h"
#include "ui/zor/ZorWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace dotwerk;

namespace {

// A tool window of 300 x 200 whose close handler may refuse.
class ToolWindow : public QWidget {
public:
    ToolWindow() : QWidget(nullptr, Qt::Window) {
        setObjectName(QStringLiteral("frmTool"));
        resize(300, 200);
    }
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (refuseClose) event->ignore();
        else event->accept();
    }
};

QRect centred(int width, int height) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.left() + (screen.width() - width) / 2, screen.top() + (screen.height() - height) / 2, width,
            height};
}

SettingsStore placementStore() { return SettingsStore(FormStorage::userStoreFile()); }

class FormStorageTest : public ::testing::Test {
protected:
    void SetUp() override { test::startAfresh(); }
    test::MessageRecorder messages_;
};

} // namespace

// The window manager's frame around a shown window (the offscreen platform draws one too).
QMargins frameOf(const QWidget* window) {
    const QRect inner = window->geometry(), outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect availableScreen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The program's windows carry their placement under their own names: a first show centres the
// designed size (made smaller where the screen is smaller), and a window closed after a move and
// resize comes back there when shown again.
TEST_F(FormStorageTest, ProgramWindowsComeBackWhereTheyWereLeft) {
    MainWindow main;
    std::vector<QWidget*> windows{&main, main.textTab()->fontEditWindow(), &CSourceView::instance(),
                                  &RgbHeaderWindow::instance()};
    const QRect screen = availableScreen();
    int shift = 0;
    for (QWidget* window : windows) {
        const std::string name = window->objectName().toStdString();
        SCOPED_TRACE(name);
        const QSize designed = window->size();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QMargins frame = frameOf(window);
        const QSize room = screen.size().shrunkBy(frame);
        EXPECT_EQ(window->size(), designed.boundedTo(room).expandedTo(window->minimumSize()));
        // The test screen is 800 x 600: the main window cannot be made that small, the others fit.
        if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height()) {
            EXPECT_TRUE(screen.contains(window->frameGeometry().topLeft())); // the title bar in reach
            window->hide();
            continue;
        }
        EXPECT_TRUE(screen.contains(window->frameGeometry()));
        EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 2); // halves round

        shift += 10;
        window->setGeometry(20 + shift, 30 + shift, 300 + shift, 200 + 5);
        const QRect left = window->geometry();
        ASSERT_TRUE(window->close());
        EXPECT_EQ(placementStore().readInt(name + "\\Left", 0), left.left());
        EXPECT_EQ(placementStore().readInt(name + "\\Top", 0), left.top());
        EXPECT_EQ(placementStore().readInt(name + "\\Width", 0), left.width());
        EXPECT_EQ(placementStore().readInt(name + "\\Height", 0), left.height());

        // Moved while hidden: the next show still puts it where it was left.
        window->setGeometry(0, 0, window->width(), window->height());
        window->resize(designed);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->geometry(), left);
        window->hide();
    }
}

TEST_F(FormStorageTest, BadStoredValuesGiveTheDefaults) {
    const QRect screen = availableScreen();
    placementStore().writeText("frmTool\\Width", "abc");
    placementStore().writeText("frmTool\\Height", "150");
    // A monitor that has gone: the position would be wholly off every screen.
    placementStore().writeText("frmTool\\Left", QString::number(screen.right() + 5000).toStdString());
    placementStore().writeText("frmTool\\Top", "10");
    ToolWindow window;
    FormStorage::attach(&window, window.objectName());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(300, 150));
    EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 2); // halves round
    const QMargins frame = frameOf(&window);

    // Partly off the edge: moved wholly onto the screen, so that no control is out of reach.
    placementStore().writeText("frmTool\\Left", "-100");
    window.hide();
    window.show();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(screen.left(), 10 - frame.top()));
    EXPECT_EQ(window.size(), QSize(300, 150));

    // Never larger than the screen, whatever was stored.
    placementStore().writeText("frmTool\\Width", "2147483647");
    placementStore().writeText("frmTool\\Left", "-2147483648");
    window.hide();
    window.show();
    EXPECT_EQ(window.frameGeometry().width(), screen.width());
    EXPECT_EQ(window.frameGeometry().left(), screen.left());
}

TEST_F(FormStorageTest, InactiveOrRefusedCloseSavesNothing) {
    {
        ToolWindow window;
        FormStorage::attach(&window, window.objectName())->setActive(false);
        window.setGeometry(5, 6, window.width(), window.height());
        window.show();
        EXPECT_EQ(window.geometry().topLeft(), QPoint(5, 6)); // nothing restored either
        window.close();
    }
    EXPECT_FALSE(std::filesystem::exists(FormStorage::userStoreFile()));

    ToolWindow window;
    FormStorage::attach(&window, window.objectName());
    window.show();
    window.setGeometry(7, 8, window.width(), window.height());
    window.refuseClose = true;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(placementStore().readInt("frmTool\\Left", -1), -1);
    window.refuseClose = false;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(placementStore().readInt("frmTool\\Left", -1), 7);
}

TEST_F(FormStorageTest, DestroyingAShownWindowSavesItsPlacement) {
    {
        ToolWindow never;
        FormStorage::attach(&never, never.objectName());
    }
    // A window never shown in this run keeps what was stored before.
    EXPECT_EQ(placementStore().readInt("frmTool\\Left", -1), -1);
    {
        ToolWindow window;
        FormStorage::attach(&window, window.objectName());
        window.show();
        window.setGeometry(11, 12, window.width(), window.height());
    }
    EXPECT_EQ(placementStore().readInt("frmTool\\Left", -1), 11);
    EXPECT_EQ(placementStore().readInt("frmTool\\Top", -1), 12);
}

TEST_F(FormStorageTest, CustomFileNames) {
    test::TempFolder folder;
    const QString ini = QString::fromStdString(folder.file("places.ini").string());
    {
        ToolWindow window;
        auto* storage = new FormStorage(&window, window.objectName());
        storage->setUseRegistry(false);
        storage->setIniFileName(ini);
        EXPECT_EQ(storage->typeIniName(), FormPlacement::IniNameType::Custom);
        window.show();
        window.setGeometry(3, 4, window.width(), window.height());
        window.close();
    }
    EXPECT_EQ(test::readBytes(folder.file("places.ini")), "[frmTool]\r\nTop=4\r\nLeft=3\r\nWidth=300\r\nHeight=200\r\n");

    // In the per-user store a custom name x makes its own key "frmTool_x".
    ToolWindow window;
    auto* storage = FormStorage::attach(&window, window.objectName());
    storage->setIniFileName(QStringLiteral("x"));
    window.show();
    window.setGeometry(9, 9, window.width(), window.height());
    window.close();
    EXPECT_EQ(placementStore().readInt("frmTool_x\\Left", -1), 9);
    EXPECT_EQ(placementStore().readInt("frmTool\\Left", -1), -1);

    // An INI file that cannot be written is reported; the window still closes.
    storage->setUseRegistry(false);
    storage->setIniFileName(QString::fromStdString((folder.path() / "no" / "such.ini").string()));
    window.show();
    EXPECT_TRUE(window.close());
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.messages[0].form, MessageForm::Error);
}

TEST_F(FormStorageTest, PixelFontEditSavesWhenHidden) {
    PixelFontEditWindow window;
    window.show();
    window.setGeometry(21, 22, window.width(), window.height());
    window.hide();
    EXPECT_EQ(placementStore().readInt("frmFontEdit\\Left", -1), 21);
}

// The pixel-font editor is made anew each time it opens and still comes back where it was left.
TEST_F(FormStorageTest, ZorWindowComesBackWhereItWasLeft) {
    MainWindow main;
    QPointer<ZorWindow> zor = openZorWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(zor.data()));
    // The test screen is smaller than the editor can be: its top-left corner is where it may go.
    const QMargins frame = frameOf(zor);
    zor->setGeometry(availableScreen().left() + frame.left(), availableScreen().top() + frame.top(), zor->width(),
                     zor->height());
    const QRect left = zor->geometry();
    ASSERT_TRUE(zor->close());
    EXPECT_EQ(placementStore().readInt("UserSmallFontGen\\Left", 0), left.left());
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(zor.isNull());

    zor = openZorWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(zor.data()));
    EXPECT_EQ(zor->geometry(), left);
    zor->close();
}

TEST_F(FormStorageTest, AWindowPlacedByItsOwnerKeepsThatPlaceUntilOneIsStored) {
    ToolWindow window;
    FormStorage::attach(&window, window.objectName());
    window.move(70, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.pos(), QPoint(70, 80));
    window.setGeometry(90, 100, 300, 200);
    window.close();

    window.move(70, 80);
    window.show();
    EXPECT_EQ(window.geometry().topLeft(), QPoint(90, 100));
}
