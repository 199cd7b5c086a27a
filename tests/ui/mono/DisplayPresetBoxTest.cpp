// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/DisplayPresetBox.h"
#include "platform/Paths.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/UiTestSupport.h"
#include "ui/mono/GraphicsTabPage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace dotwerk;

namespace {

struct DisplayDropDown : ::testing::Test, test::GraphicsTabPage {
    test::MessageRecorder messages;

    void SetUp() override { open("32", "24"); }
    QComboBox* combo() const { return child<QComboBox>("cbDisplay"); }
    // As a user picks an item: the list's activation, not a programmatic index change.
    void choose(const char* name) {
        const int index = combo()->findText(QString::fromLatin1(name));
        ASSERT_GE(index, 0) << name;
        combo()->setCurrentIndex(index);
        emit combo()->activated(index);
    }
    // Everything the drop-down may touch, and the rest of the output settings, as one text.
    std::string state() const {
        const auto s = frame->outputSettings();
        const auto& p = frame->workingPicture().picture();
        return s.widthText + "x" + s.heightText + " o" + std::to_string(int(s.orientation)) + " i" +
               std::to_string(s.inverted) + " h" + std::to_string(s.includeHeader) + " r" + std::to_string(s.rle) +
               " pic" + std::to_string(p.width()) + "x" + std::to_string(p.height());
    }
    void draw() { frame->findChild<QPushButton*>(QStringLiteral("btnSet"))->click(); }
};

} // namespace

TEST_F(DisplayDropDown, SetsSizeOrientationAndInversionAndCustomChangesNothing) {
    const std::string t2b = std::to_string(int(ByteOrientation::T2B));
    const std::string r2l = std::to_string(int(ByteOrientation::R2L));
    const std::string l2r = std::to_string(int(ByteOrientation::L2R));
    EXPECT_EQ(combo()->currentText(), QStringLiteral("custom"));
    EXPECT_EQ(state(), "32x24 o" + t2b + " i0 h1 r0 pic32x24");

    choose("ST7920 128x64");
    EXPECT_EQ(state(), "128x64 o" + r2l + " i0 h0 r0 pic128x64");
    EXPECT_TRUE(child<QRadioButton>("rbR2L")->isChecked());

    // Even while "BMP file" has "Inverted" disabled.
    child<QRadioButton>("rbBMPfile")->click();
    choose("SSD1680 250x122 e-paper");
    child<QRadioButton>("rbAvrGCC")->click();
    EXPECT_EQ(state(), "250x122 o" + r2l + " i1 h0 r0 pic250x122");
    EXPECT_TRUE(child<QCheckBox>("cbxInverted")->isChecked());

    // A library layout takes any size: only orientation and inversion change.
    choose("XBM");
    EXPECT_EQ(state(), "250x122 o" + l2r + " i0 h0 r0 pic250x122");

    const std::string before = state();
    draw();
    choose("custom");
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(messages.messages.empty());

    // The user can change each control afterwards; the drop-down then says "custom".
    choose("SSD1306 128x32");
    EXPECT_EQ(state(), "128x32 o" + t2b + " i0 h0 r0 pic128x32");
    EXPECT_EQ(combo()->currentText(), QStringLiteral("SSD1306 128x32"));
    child<QCheckBox>("cbxInverted")->click();
    EXPECT_EQ(combo()->currentText(), QStringLiteral("custom"));
    EXPECT_TRUE(child<QCheckBox>("cbxInverted")->isChecked());
}

TEST_F(DisplayDropDown, APresetSetsTheHeaderAsDisplayDoesAndItsTipSaysSo) {
    // "SSD1306 128x64" says "no header": the C table must not start with five header bytes, or a
    // firmware sending it to the display shifts the picture by five columns.
    const int index = combo()->findText(QStringLiteral("SSD1306 128x64"));
    const QString tip = combo()->itemData(index, Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("128 x 64, T2B, Inverted off, Include header size off"))) << tip.toStdString();
    choose("SSD1306 128x64");
    EXPECT_FALSE(child<QCheckBox>("cbxIncludeSize")->isChecked());
    const auto output = frame->buildOutput();
    EXPECT_NE(output.bytes.find("// res: 128x64   - 1024 bytes"), std::string::npos);
    EXPECT_EQ(output.bytes.find("header included"), std::string::npos);
    EXPECT_EQ(optionValue(frame->description().toOptions(), "display"), std::string("SSD1306 128x64"));
    // Ticking the header is the user's to do; the drop-down then says "custom".
    child<QCheckBox>("cbxIncludeSize")->click();
    EXPECT_EQ(combo()->currentText(), QStringLiteral("custom"));
    EXPECT_TRUE(frame->description().display.empty());
}

TEST_F(DisplayDropDown, ADrawingIsDiscardedOnlyAfterAYes) {
    draw();
    const Picture drawing = frame->workingPicture().picture();
    messages.questionAnswer = QMessageBox::No;
    choose("SSD1306 128x64");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].form, MessageForm::Question);
    EXPECT_EQ(frame->workingPicture().picture(), drawing);
    EXPECT_EQ(frame->outputSettings().widthText, "32");
    EXPECT_EQ(combo()->currentText(), QStringLiteral("custom"));

    // No new size, no question: the drawing stays and only the bytes' layout changes.
    choose("GFX drawBitmap");
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(frame->workingPicture().picture(), drawing);
    EXPECT_EQ(frame->outputSettings().orientation, ByteOrientation::R2L);

    messages.questionAnswer = QMessageBox::Yes;
    choose("PCD8544 84x48");
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(frame->workingPicture().width(), 84);
    EXPECT_EQ(frame->workingPicture().height(), 48);
    EXPECT_EQ(frame->outputSettings().orientation, ByteOrientation::T2B);
}
