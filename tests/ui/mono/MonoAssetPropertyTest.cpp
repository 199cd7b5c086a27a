// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics tab writes what its description promises: for seeded random states of the tab (an
// imported picture with its zoom, fit or selection, level and dithering, drawings, display colours,
// presets and every output setting), the bytes the window saves equal those of the command line
// that "Copy command line" gives, run as a separate process, and those that "Add to dotwerk.ini"
// followed by one `dotwerk-cli build` writes.

#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/GraphicsTabPage.h"
#include "ui/mono/MonoPreviewWindow.h"
#include "ui/mono/PixelGridView.h"
#include "ui/mono/SelectionView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <random>

using namespace dotwerk;

namespace {

constexpr int kStates = 200;

// Photo-like pictures: colour gradients, noise and a few hard shapes, so that zoom, crop, level and
// dithering all change the bytes.
Picture sourcePicture(std::mt19937& random, int w, int h) {
    Picture p(w, h);
    const int hue = int(random() % 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = x * 255 / std::max(1, w - 1), b = y * 255 / std::max(1, h - 1);
            const int noise = int(random() % 50) - 25;
            const int c[3] = {std::clamp(a + noise, 0, 255), std::clamp(b + noise, 0, 255), std::clamp((a + b) / 2, 0, 255)};
            p.setPixel(x, y, rgb(c[hue], c[(hue + 1) % 3], c[(hue + 2) % 3]));
        }
    for (int k = 0; k < 4; ++k) {
        const int x0 = int(random() % unsigned(w)), y0 = int(random() % unsigned(h));
        const Rgb colour = random() % 2 ? kWhite : rgb(0, 0, int(random() % 256));
        for (int y = y0; y < std::min(h, y0 + h / 4); ++y)
            for (int x = x0; x < std::min(w, x0 + w / 5); ++x) p.setPixel(x, y, colour);
    }
    return p;
}

struct MonoAssetProperty : ::testing::Test, test::GraphicsTabPage {
    test::MessageRecorder messages;
    test::TempFolder folder;

    std::string file(const std::string& name) const { return folder.file(name).string(); }
    template <typename T> T* in(QWidget* w, const char* name) const {
        auto* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    void importPicture(std::mt19937& random, const QString& path) {
        frame->findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
        MonoPreviewWindow* preview = frame->picturePreview();
        ASSERT_NE(preview, nullptr);
        preview->openFile(path);
        in<QSlider>(preview, "TrackBar2")->setValue(10 + int(random() % 91));
        if (random() % 4 == 0) in<QPushButton>(preview, "BitBtn1")->click(); // org size
        if (random() % 2 == 0) {
            in<QPushButton>(preview, "btnCrop")->click();
        } else {
            auto* view = in<SelectionView>(preview, "imgView");
            const QPoint at(int(random() % 60), int(random() % 40));
            QTest::mousePress(view, Qt::LeftButton, {}, at);
            QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        }
        auto* level = in<QSlider>(preview, "TrackBar1");
        level->setValue(level->minimum() + int(random() % unsigned(level->maximum() - level->minimum())));
        in<QComboBox>(preview, "cbDither")->setCurrentIndex(int(random() % 4));
        in<QPushButton>(preview, "BitBtn2")->click();
    }

    void drawSomething(std::mt19937& random) {
        auto* grid = child<PixelGridView>("imgGrid");
        const auto& p = frame->workingPicture();
        const int pitch = grid->pitch();
        for (int i = 0; i < 3; ++i) {
            const QPoint cell(grid->gap() + int(random() % unsigned(p.width())) * pitch + pitch / 2,
                              grid->gap() + int(random() % unsigned(p.height())) * pitch + pitch / 2);
            QTest::mouseClick(grid, random() % 3 ? Qt::LeftButton : Qt::RightButton, {}, cell);
        }
    }

    void chooseSettings(std::mt19937& random, int state) {
        if (random() % 6 == 0) child<QCheckBox>("CheckBox2")->click(); // white background
        if (random() % 6 == 0) child<QRadioButton>(random() % 2 ? "RadioButton2" : "RadioButton1")->click();
        if (random() % 6 == 0 && child<QCheckBox>("CheckBox1")->isEnabled()) child<QCheckBox>("CheckBox1")->click();
        const char* orientations[] = {"rbT2B", "rbB2T", "rbL2R", "rbR2L"};
        child<QRadioButton>(orientations[random() % 4])->click();
        if (random() % 3 == 0) child<QCheckBox>("cbxInverted")->click();
        if (random() % 3 == 0) child<QCheckBox>("cbxIncludeSize")->click();
        if (random() % 3 == 0) child<QCheckBox>("cbxRLEcompress")->click();
        if (random() % 5 == 0) {
            // A preset (its size may start a new picture: the question is answered yes).
            auto* presets = child<QComboBox>("cbDisplay");
            const int index = 1 + int(random() % unsigned(presets->count() - 1));
            presets->setCurrentIndex(index);
            emit presets->activated(index);
        }
        const char* formats[] = {"rbAvrGCC", "rbBinFile", "rbBMPfile"};
        child<QRadioButton>(formats[random() % 3])->click();
        child<QLineEdit>("Edit2")->setText(QStringLiteral("pic%1").arg(state));
    }
};

} // namespace

TEST_F(MonoAssetProperty, WindowBytesAreTheCommandLinesAndTheManifests) {
    std::mt19937 random(20240521);
    std::vector<QString> sources;
    for (int i = 0; i < 6; ++i) {
        const QString path = QString::fromStdString(file("source" + std::to_string(i) + ".png"));
        savePicturePng(sourcePicture(random, 16 + int(random() % 280), 12 + int(random() % 200)), path);
        sources.push_back(path);
    }
    const std::string manifest = file("dotwerk.ini");
    test::CommandLineCheck commandLine(folder.path());
    open("64", "32");
    for (int state = 0; state < kStates; ++state) {
        SCOPED_TRACE("state " + std::to_string(state));
        if (state == 0 || random() % 3 != 0) importPicture(random, sources[random() % sources.size()]);
        if (random() % 4 == 0) drawSomething(random);
        chooseSettings(random, state);
        if (random() % 4 == 0) drawSomething(random);
        // A preset's new size asks before it discards a drawing (answered yes); nothing else may ask.
        for (const auto& m : messages.messages) ASSERT_EQ(m.form, MessageForm::Question) << m.text.toStdString();
        messages.messages.clear();

        // What the window writes.
        const char* ending = child<QRadioButton>("rbAvrGCC")->isChecked()   ? ".c"
                             : child<QRadioButton>("rbBinFile")->isChecked() ? ".bin"
                                                                             : ".bmp";
        const std::string windowFile = file("w" + std::to_string(state) + ending);
        {
            test::FileDialogScript dialogs;
            dialogs.choose(QString::fromStdString(windowFile));
            child<QPushButton>("btnSave")->click();
        }
        ASSERT_TRUE(messages.messages.empty()) << messages.messages.front().text.toStdString();

        // A drawing is saved as its source first; then the command line writes the same file.
        const test::FileDialogAnswer dialogs([&](const FileRequest& request) {
            return request.caption == QStringLiteral("Add to dotwerk.ini")
                       ? QString::fromStdString(manifest)
                       : QString::fromStdString(file("drawing" + std::to_string(state) + ".png"));
        });
        ASSERT_NO_FATAL_FAILURE(commandLine.check(*frame, "dotwerk-cli mono ", state, windowFile));
    }

    // One build of every section gives every file again.
    commandLine.expectBuildWritesAll(manifest);
}
