// SPDX-License-Identifier: GPL-3.0-or-later
// Short captions and disabled controls explain themselves in their hints.

#include "ui/UiTestSupport.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/MainWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTabBar>
#include <QTabWidget>

using namespace dotwerk;

namespace {

// The controls of a window that leave the user guessing: a caption of one word or none, or disabled.
QStringList controlsWithoutHint(const QWidget& root) {
    QStringList missing;
    for (auto* button : root.findChildren<QAbstractButton*>()) {
        // The tab bar's own scroll arrows are Qt's.
        if (qobject_cast<QTabBar*>(button->parentWidget()) || button->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString caption = button->text().remove(QLatin1Char('&')).trimmed();
        const bool terse = !caption.contains(QLatin1Char(' ')) || caption.size() <= 4;
        // A control without a hint of its own shows its group's.
        bool hinted = false;
        for (const QWidget* w = button; w && !hinted && w != &root; w = w->parentWidget())
            hinted = !w->toolTip().isEmpty();
        if ((terse || !button->isEnabled()) && !hinted)
            missing << (button->objectName() + QStringLiteral(" \"") + caption + QLatin1Char('"'));
    }
    return missing;
}

} // namespace

TEST(Tooltips, ShortCaptionsAndDisabledControlsCarryHints) {
    test::startAfresh();
    test::MessageRecorder recorder;
    MainWindow window;
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    const QStringList onText = controlsWithoutHint(window);
    EXPECT_TRUE(onText.isEmpty()) << onText.join(QStringLiteral(", ")).toStdString();
    tabs->setCurrentIndex(1);
    const QStringList onGraphics = controlsWithoutHint(*window.graphicsFrame());
    EXPECT_TRUE(onGraphics.isEmpty()) << onGraphics.join(QStringLiteral(", ")).toStdString();
    tabs->setCurrentIndex(2);
    const QStringList onRgb = controlsWithoutHint(*window.rgbFrame());
    EXPECT_TRUE(onRgb.isEmpty()) << onRgb.join(QStringLiteral(", ")).toStdString();
}
