// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/GuessPanel.h"
#include "core/mono/MonoOutput.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "ui/UiTestSupport.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/HexReaderWindow.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace dotwerk;

namespace {

// A dial with a needle, a frame and a bar: line art the guess can read.
BitImage dial(int w, int h) {
    // Draws a one-pixel border, a circle of radius h / 3 around (w / 3, h / 2) from 360 one-degree
    // steps, a needle rising two rows per column from that centre, and a five-row bar on the
    // right. For 96 x 48: radius 16 around (32, 24), needle from (32, 24) to (39, 9), bar over
    // rows 12 to 16 and columns 64 to 89.
    BitImage p(w, h);
    for (int x = 0; x < w; ++x) p.setPixel(x, 0, true), p.setPixel(x, h - 1, true);
    for (int y = 0; y < h; ++y) p.setPixel(0, y, true), p.setPixel(w - 1, y, true);
    for (int a = 0; a < 360; ++a) {
        const double r = h / 3.0, t = a * 3.14159265 / 180;
        p.setPixel(int(w / 3 + r * std::cos(t)), int(h / 2 + r * std::sin(t)), true);
    }
    for (int i = 0; i < h / 3; ++i) p.setPixel(w / 3 + i / 2, h / 2 - i, true);
    for (int y = h / 4; y < h / 4 + 5; ++y)
        for (int x = w * 2 / 3; x < w - 6; ++x) p.setPixel(x, y, true);
    return p;
}

// Builds the tab at the dial's 96 x 48, then opens its hex reader with btnHex; the reader is held
// through QPointer, so TearDown deletes it only while it still exists, as deleting the null it
// turns into does nothing.
struct GuessWindow : ::testing::Test {
    test::MessageRecorder messages;
    std::unique_ptr<QWidget> page;
    GraphicsFrame* frame = nullptr;
    QPointer<HexReaderWindow> reader;

    void SetUp() override {
        appSettings().writeText("kw", "96");
        appSettings().writeText("kh", "48");
        page = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(page.get());
        frame = new GraphicsFrame(page.get());
        layout->addWidget(frame);
        frame->initialise();
        page->show();
        frame->findChild<QPushButton*>(QStringLiteral("btnHex"))->click();
        reader = frame->hexReader();
        ASSERT_TRUE(reader);
    }
    void TearDown() override { delete reader.data(); }
    template <typename T> T* inReader(const char* name) const {
        return reader->findChild<T*>(QString::fromLatin1(name));
    }
    // Pastes the text, presses btnGuess and returns the panel that made, or null when the reader
    // refused the text and made none.
    GuessPanel* guess(const std::string& text) {
        inReader<QPlainTextEdit>("RichEdit1")->setPlainText(QString::fromStdString(text));
        inReader<QPushButton>("btnGuess")->click();
        return reader->findChild<GuessPanel*>();
    }
    // Converts the tab's working picture to bits, so it compares directly with a BitImage such as
    // the dial.
    BitImage drawn() const { return toMonoBitmap(frame->workingPicture().picture()); }
};

} // namespace

TEST_F(GuessWindow, PickedCandidateIsDrawnAndTheFieldsFollow) {
    const BitImage art = dial(96, 48);
    MonoOutputSettings settings;
    settings.widthText = "96";
    settings.heightText = "48";
    settings.includeHeader = false;
    const std::string table = joinCrlf(buildCTable(art.view(), settings)); // T2B, the whole declaration
    auto* panel = guess(table);
    ASSERT_NE(panel, nullptr);
    auto* list = panel->findChild<QListWidget*>(QStringLiteral("lvCandidates"));
    // The best reading comes first and is selected: the dial's own size, vertical bytes with bit 0
    // on top, then its score, shown with a preview icon.
    ASSERT_GE(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("96x48 vertical top-bit-0 score ")))
        << list->item(0)->text().toStdString();
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(list->item(0)->icon().isNull());

    // Enter on the list draws the best one.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(drawn(), art);
    EXPECT_EQ(inReader<QLineEdit>("Edit1")->text(), QStringLiteral("96"));
    EXPECT_EQ(inReader<QLineEdit>("Edit2")->text(), QStringLiteral("48"));
    EXPECT_TRUE(inReader<QRadioButton>("rbVerical")->isChecked());
    // Enter closes the panel but leaves its deletion to the event loop, so it is still found;
    // sending the deferred deletes removes it, so the next guess finds only its new panel.
    EXPECT_EQ(reader->findChild<GuessPanel*>(), panel); // closed, deleted later
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Another pick draws exactly that reading, over the top-left of the picture.
    panel = guess(table);
    ASSERT_NE(panel, nullptr);
    list = panel->findChild<QListWidget*>(QStringLiteral("lvCandidates"));
    list->setCurrentRow(2);
    const GuessCandidate third = panel->candidates()[2];
    panel->findChild<QPushButton*>(QStringLiteral("btnDraw"))->click();
    const BitImage expected = third.picture();
    const BitImage now = drawn();
    // Only the area both pictures share is compared, as the third candidate may read the bytes at
    // another size than the tab's 96 x 48.
    for (int y = 0; y < std::min(48, expected.height()); ++y)
        for (int x = 0; x < std::min(96, expected.width()); ++x)
            ASSERT_EQ(now.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(inReader<QLineEdit>("Edit1")->text(), QString::number(third.width));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(GuessWindow, NoTableGivesAMessageAndNoPanel) {
    const BitImage before = drawn();
    // An empty text and the reader's prompt text each count as no table: one error naming the
    // table, no panel, and the picture untouched.
    for (const char* text : {"", "Paste here HEX data of desired picture"}) {
        messages.messages.clear();
        EXPECT_EQ(guess(text), nullptr);
        ASSERT_EQ(messages.messages.size(), 1u) << text;
        EXPECT_EQ(messages.messages[0].form, MessageForm::Error);
        EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("table"))) << messages.messages[0].text.toStdString();
    }
    EXPECT_EQ(drawn(), before);
}
