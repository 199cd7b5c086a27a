// SPDX-License-Identifier: GPL-3.0-or-later
// The RGB tab writes what its description promises: for seeded random states of the tab (picture,
// zoom, fit, "jak oryginał" or a selection, LCD size, format, byte order, comment, C text with or
// without header), the bytes the window writes equal those of the command line that "Copy command
// line" gives, run as a separate process, and those that "Add to dotwerk.ini" followed by one
// `dotwerk-cli build` writes.

#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/rgb/RgbPictureView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <random>

using namespace dotwerk;

namespace {

constexpr int kStates = 200;

RgbPicture colourPicture(std::mt19937& random, int w, int h) {
    RgbPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, rgb((x * 7 + int(random() % 16)) & 0xFF, (y * 5) & 0xFF, int(random() % 256)));
    return p;
}

} // namespace

TEST(RgbAssetProperty, WindowBytesAreTheCommandLinesAndTheManifests) {
    test::MessageRecorder messages;
    test::TempFolder folder;
    std::mt19937 random(7321);
    appSettings().writeText("lcd_kw", "320");
    appSettings().writeText("lcd_kh", "240");
    QWidget host;
    host.resize(1000, 700);
    auto* layout = new QVBoxLayout(&host);
    auto* frame = new RgbFrame(&host);
    layout->addWidget(frame);
    frame->initialise();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const auto find = [&](const char* name) { return frame->findChild<QWidget*>(QString::fromLatin1(name)); };
    const std::string manifest = folder.file("dotwerk.ini").string();
    std::string windowFile;
    // The C text is saved where the test says; the manifest is always the same.
    const test::FileDialogAnswer dialogs([&](const FileRequest& request) {
        return QString::fromStdString(request.caption == QStringLiteral("Add to dotwerk.ini") ? manifest : windowFile);
    });

    test::CommandLineCheck commandLine(folder.path());
    for (int state = 0; state < kStates; ++state) {
        SCOPED_TRACE("state " + std::to_string(state));
        // Each state its own picture file, so that each has its own array name and output.
        const std::string name = "rgb" + std::to_string(state);
        const QString source = QString::fromStdString(folder.file(name + ".png").string());
        savePicturePng(colourPicture(random, 8 + int(random() % 120), 8 + int(random() % 90)), source);
        frame->openPicture(source);
        static_cast<QSlider*>(find("tbZoom"))->setValue(20 + int(random() % 81));
        auto* width = static_cast<QComboBox*>(find("cbWidth"));
        auto* height = static_cast<QComboBox*>(find("cbHeight"));
        width->setEditText(QString::number(8 + random() % 60));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(width, &leave);
        height->setEditText(QString::number(8 + random() % 40));
        auto* asOriginal = static_cast<QCheckBox*>(find("chkAsOriginal"));
        asOriginal->setChecked(false);
        switch (random() % 3) {
        case 0:
            QTest::mouseClick(static_cast<QPushButton*>(find("btnFit")), Qt::LeftButton);
            break;
        case 1:
            asOriginal->setChecked(true);
            break;
        default: {
            auto* view = static_cast<RgbPictureView*>(find("imgView"));
            const QPoint at(int(random() % 30), int(random() % 20));
            QTest::mousePress(view, Qt::LeftButton, {}, at);
            QTest::mouseMove(view, at + QPoint(int(random() % 5), int(random() % 5)));
            QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        }
        }
        static_cast<QComboBox*>(find("cbFormat"))->setCurrentIndex(int(random() % 2));
        static_cast<QRadioButton*>(find(random() % 2 ? "rbBigEndian" : "rbLittleEndian"))->setChecked(true);
        static_cast<QLineEdit*>(find("edtComment"))->setText(random() % 2 ? QStringLiteral(" żółw %1 ").arg(state) : QString());
        const bool cText = random() % 2 == 0;
        static_cast<QCheckBox*>(find("chkHeaderOnly"))->setChecked(cText);
        static_cast<QCheckBox*>(find("chkNoHeader"))->setChecked(random() % 2 == 0);

        // What the window writes: the data file, or the C text saved from the header window.
        if (cText) {
            QTest::mouseClick(static_cast<QPushButton*>(find("btnSaveRgb")), Qt::LeftButton);
            windowFile = folder.file(name + ".h").string();
            ASSERT_FALSE(RgbHeaderWindow::instance().saveAs().isEmpty());
        } else {
            windowFile = folder.file(name + (find("cbFormat")->property("currentIndex").toInt() ? ".rg5" : ".rg8")).string();
            frame->saveRgbFile(QString::fromStdString(folder.file(name).string()));
        }
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();
        ASSERT_NO_FATAL_FAILURE(commandLine.check(*frame, "dotwerk-cli rgb ", state, windowFile));
    }
    RgbHeaderWindow::instance().hide();

    commandLine.expectBuildWritesAll(manifest);
}
