// SPDX-License-Identifier: GPL-3.0-or-later
// Escape in the tool windows, from wherever the focus is, and the width of "C source view".

#include "ui/UiTestSupport.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/mono/CSourceView.h"
#include "ui/rgb/RgbHeaderWindow.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <QScreen>

using namespace dotwerk;

TEST(ToolWindowKeys, EscapeClosesEveryToolWindowEvenFromItsEditor) {
    PixelFontEditWindow fontEdit;
    QWidget* windows[] = {&CSourceView::instance(), &RgbHeaderWindow::instance(), &fontEdit};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The editor inside, when there is one, is where the focus sits and where Escape goes.
        QWidget* target = window->findChild<QsciScintilla*>();
        if (!target) target = window;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(test::waitFor("Escape to close the window", [window] { return !window->isVisible(); }));
    }
}

TEST(ToolWindowKeys, CSourceViewOpensWideEnoughForItsLongestLine) {
    CSourceView& view = CSourceView::instance();
    view.resize(300, 400);
    const QString longLine = QStringLiteral("const uint8_t picture[] PROGMEM = { ") + QStringLiteral("0x00, ").repeated(20);
    view.showText(QStringLiteral("short\r\n") + longLine + QStringLiteral("\r\n};"));
    const int screenWidth = view.screen()->availableGeometry().width();
    const QFontMetrics metrics(view.findChild<QsciScintilla*>()->font());
    EXPECT_GE(view.width(), std::min(screenWidth - 20, metrics.horizontalAdvance(longLine)));
    EXPECT_LE(view.width(), screenWidth);
    // A long line never makes it wider than the screen.
    view.showText(QStringLiteral("x").repeated(5000));
    EXPECT_LE(view.width(), screenWidth);
    view.hide();
}
