// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rgb/RgbFrame.h"
#include "core/rgb/RgbFormat.h"
#include "core/shell/PictureOps.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/rgb/RgbPictureView.h"
#include "ui/shell/Utilities.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <climits>
#include <memory>

using namespace dotwerk;
using dotwerk::test::TempFolder;

namespace {

// Reads the literal as UTF-8, so expected texts with Polish letters compare equal to the QString
// texts the widgets hold.
QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Each pixel carries its own place: red is x and green is y, both cut to 0..255, and blue is
// always 99. A pixel read back therefore tells where it came from; for example rgb(21, 16, 99) can
// only be source pixel (21, 16) in pictures up to 256 wide and high.
RgbPicture coordinates(int width, int height) {
    RgbPicture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, rgb(x & 0xFF, y & 0xFF, 99));
    return p;
}

// Every test starts from the same stored settings (LCD 320 x 240, right panel 300, preview panel
// 177) and a fresh, shown frame; recorder_ collects the message boxes and folder_ holds the files
// written.
class RgbTab : public ::testing::Test {
  protected:
    // The settings go in before rebuild because initialise reads them;
    // NewTabStartsFromStoredValues checks that they come back as the combo text, the preview size
    // and the panel sizes.
    void SetUp() override {
        const SettingsStore settings = appSettings();
        settings.writeText("lcd_kw", "320");
        settings.writeText("lcd_kh", "240");
        settings.writeInt("frkRGBpnl2", 300);
        settings.writeInt("frkRGBpnl1", 177);
        rebuild();
    }

    // Like the main window entering the tab: a new content, filling the tab page.
    void rebuild() {
        // Assigning a new host deletes the old one, and with it the old frame as its Qt child, so
        // frame_ must be set again before anything uses it.
        host_ = std::make_unique<QWidget>();
        host_->resize(1000, 700);
        auto* layout = new QVBoxLayout(host_.get());
        // Zero margins let the frame take the whole page, so panel sizes are measured against the
        // frame alone.
        layout->setContentsMargins(0, 0, 0, 0);
        frame_ = new RgbFrame(host_.get());
        layout->addWidget(frame_);
        // initialise runs after the frame is in the layout but before the host is shown, in the
        // order the main window uses.
        frame_->initialise();
        host_->show();
        // A failed ASSERT in this helper ends only rebuild, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    }

    // A missing child is reported by its name through EXPECT_NE, yet the null pointer is still
    // returned, so the caller fails on it only after the name is logged.
    template <typename T> T* find(const char* name) {
        auto* w = frame_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }

    // Tests that keep the default name overwrite the same pic.png; the file's base name matters
    // because array names and proposed file names are taken from it.
    QString savedPng(const RgbPicture& picture, const char* name = "pic.png") {
        const QString path = QString::fromStdString(folder_.file(name).string());
        EXPECT_TRUE(toQImage(picture).save(path));
        return path;
    }
    // Converts the widget size to RgbConverter::Size so it compares directly with the expected LCD
    // sizes.
    RgbConverter::Size previewWidgetSize() {
        const QSize s = find<RgbPictureView>("imgPreview")->size();
        return {s.width(), s.height()};
    }

    test::MessageRecorder recorder_;
    // Declared after recorder_, so it binds to a member already built; clearing it clears the
    // recorder's own list.
    std::vector<test::MessageRecorder::Message>& messages_ = recorder_.messages;
    TempFolder folder_;
    std::unique_ptr<QWidget> host_;
    // Not owned here: the frame belongs to host_ through its Qt parent.
    RgbFrame* frame_ = nullptr;
};

} // namespace

// With no picture open, the size label is a bare "x"; the width box offers 121 sizes beginning at
// 8 but shows the stored 320.
TEST_F(RgbTab, NewTabStartsFromStoredValues) {
    EXPECT_EQ(find<QLabel>("lblZoom")->text(), q("25%"));
    EXPECT_EQ(find<QLabel>("lblSize")->text(), q("x"));
    EXPECT_EQ(find<QComboBox>("cbWidth")->count(), 121);
    EXPECT_EQ(find<QComboBox>("cbWidth")->itemText(0), q("8"));
    EXPECT_EQ(find<QComboBox>("cbWidth")->currentText(), q("320"));
    EXPECT_EQ(previewWidgetSize(), (RgbConverter::Size{320, 240}));
    EXPECT_NEAR(frame_->rightPanelWidth(), 300, 6);
    EXPECT_NEAR(frame_->previewPanelHeight(), 177, 6);
    // The byte order applies to 565 only; it is disabled, not hidden, so the buttons stay in place.
    EXPECT_FALSE(find<QGroupBox>("grpByteOrder")->isEnabled());
    // The save button's place is taken before switching to 565 (index 1), and processEvents lets
    // the layout settle, so an unchanged position shows that the byte-order group was only
    // enabled.
    const QPoint saveAt = find<QPushButton>("btnSaveRgb")->pos();
    find<QComboBox>("cbFormat")->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(find<QGroupBox>("grpByteOrder")->isEnabled());
    EXPECT_EQ(find<QPushButton>("btnSaveRgb")->pos(), saveAt);
}

// A stored height of 5000 is more than the right panel can give, so the preview panel falls back
// to half of that panel's height.
TEST_F(RgbTab, PreviewPanelTallerThanItsPanelTakesHalf) {
    appSettings().writeInt("frkRGBpnl1", 5000);
    rebuild();
    const int panel = frame_->findChild<QWidget*>(QStringLiteral("pnlRight"))->height();
    EXPECT_NEAR(frame_->previewPanelHeight(), panel / 2, 6);
}

// Stored panel sizes past anything a screen shows: both panels stay in sight, and what the main
// window would write back is a size the screen has, also before the tab was ever shown.
TEST_F(RgbTab, HostileStoredPanelSizesKeepBothPanelsInSight) {
    // Each extreme is stored for both panels, first checked on a frame never shown, whose sizes
    // must still lie between 1 and the screen's extent, then on a shown frame, where both panels
    // must have room.
    for (const int stored : {INT_MAX, INT_MIN, -1, 0}) {
        SCOPED_TRACE(stored);
        appSettings().writeInt("frkRGBpnl2", stored);
        appSettings().writeInt("frkRGBpnl1", stored);
        // A frame without a parent and never shown, destroyed at the end of each pass.
        RgbFrame hidden;
        hidden.initialise();
        EXPECT_GE(hidden.rightPanelWidth(), 1);
        EXPECT_LE(hidden.rightPanelWidth(), screenExtent().width());
        EXPECT_GE(hidden.previewPanelHeight(), 1);
        EXPECT_LE(hidden.previewPanelHeight(), screenExtent().height());

        rebuild();
        const int right = frame_->rightPanelWidth();
        EXPECT_GT(right, 0);
        EXPECT_LT(right, frame_->width() - 20);
        const int panel = frame_->findChild<QWidget*>(QStringLiteral("pnlRight"))->height();
        EXPECT_GT(frame_->previewPanelHeight(), 0);
        EXPECT_LT(frame_->previewPanelHeight(), panel);
    }
}

// A 50 x 40 picture opens at 100 %, so the view holds exactly the source pixels.
TEST_F(RgbTab, OpenSetsZoomByPictureSize) {
    frame_->openPicture(savedPng(coordinates(50, 40), "small.png"));
    EXPECT_EQ(find<QSlider>("tbZoom")->value(), 100);
    EXPECT_EQ(find<QLabel>("lblZoom")->text(), q("100%"));
    EXPECT_EQ(find<QLabel>("lblSize")->text(), q("50 x 40"));
    EXPECT_EQ(fromQImage(find<RgbPictureView>("imgView")->image()), coordinates(50, 40));

    // The rebuild drops the 100 % from the first picture; the 2000 x 1500 picture then shows at 25
    // %, which is 500 x 375.
    rebuild(); // a larger picture keeps the new tab's zoom of 25
    frame_->openPicture(savedPng(coordinates(2000, 1500), "large.png"));
    EXPECT_EQ(find<QSlider>("tbZoom")->value(), 25);
    EXPECT_EQ(find<QLabel>("lblSize")->text(), q("500 x 375"));

    // "org size" shows the source; the zoom controls keep the old zoom.
    click("btnOrgSize");
    EXPECT_EQ(find<QLabel>("lblSize")->text(), q("2000 x 1500"));
    EXPECT_EQ(find<QLabel>("lblZoom")->text(), q("25%"));
    EXPECT_TRUE(messages_.empty());
}

// At 25 %, "jak oryginał" makes a 400 x 300 picture into a 100 x 75 preview, and the size boxes
// are disabled.
TEST_F(RgbTab, AsOriginalAtZoom25AndFitToLcd) {
    frame_->openPicture(savedPng(coordinates(400, 300)));
    find<QSlider>("tbZoom")->setValue(25);
    find<QCheckBox>("chkAsOriginal")->setChecked(true);
    EXPECT_EQ(previewWidgetSize(), (RgbConverter::Size{100, 75}));
    EXPECT_EQ(frame_->converter().preview().width(), 100);
    EXPECT_FALSE(find<QComboBox>("cbWidth")->isEnabled());
    EXPECT_FALSE(find<QLabel>("lblHeight")->isEnabled());

    // Clearing it sizes to the boxes and fits: exactly the LCD size, aspect ratio not kept.
    find<QComboBox>("cbWidth")->setEditText(QStringLiteral("40"));
    // Clearing the box reads the width text set just before, without any focus loss, giving 40 x
    // 240.
    find<QCheckBox>("chkAsOriginal")->setChecked(false);
    EXPECT_TRUE(find<QComboBox>("cbWidth")->isEnabled());
    EXPECT_EQ(previewWidgetSize(), (RgbConverter::Size{40, 240}));

    // Fit stretches to exactly 40 x 240, although the source is 4:3.
    click("btnFit");
    EXPECT_EQ(frame_->converter().preview().width(), 40);
    EXPECT_EQ(frame_->converter().preview().height(), 240);
    EXPECT_EQ(find<RgbPictureView>("imgPreview")->image().size(), QSize(40, 240));
}

TEST_F(RgbTab, WidthBoxAppliesOnFocusLossAndStoresItsText) {
    auto* width = find<QComboBox>("cbWidth");
    // The window must really be active, or setFocus and the key clicks would not reach the box.
    host_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
    width->setFocus();
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(width, QStringLiteral("abc"));
    EXPECT_EQ(width->currentText(), q("abc"));
    // Typing alone changes nothing; only leaving the box applies it.
    EXPECT_EQ(frame_->converter().lcdSize().width, 320); // not before the box is left
    // Moving focus to the comment is the focus loss: the text "abc" gives width 64 here, while the
    // setting keeps the text as typed.
    find<QLineEdit>("edtComment")->setFocus();
    EXPECT_EQ(frame_->converter().lcdSize().width, 64);
    EXPECT_EQ(previewWidgetSize(), (RgbConverter::Size{64, 240}));
    EXPECT_EQ(appSettings().readText("lcd_kw", ""), "abc");

    // The height box applies at every change.
    find<QComboBox>("cbHeight")->setEditText(QStringLiteral("16"));
    // The height needs no focus loss: setEditText applies and stores it at once.
    EXPECT_EQ(frame_->converter().lcdSize().height, 16);
    EXPECT_EQ(appSettings().readText("lcd_kh", ""), "16");

    // After a rebuild the stored "abc" is shown again, yet the converter width is 320.
    rebuild();
    EXPECT_EQ(find<QComboBox>("cbWidth")->currentText(), q("abc"));
    EXPECT_EQ(frame_->converter().lcdSize().width, 320);
}

// Right after open there has been neither fit nor "jak oryginał", so the preview is empty and
// saving warns; the caption begins with a space.
TEST_F(RgbTab, SaveRightAfterOpenWarnsAndWritesNothing) {
    frame_->openPicture(savedPng(coordinates(30, 20)));
    click("btnSaveRgb");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].form, MessageForm::Warning);
    EXPECT_EQ(messages_[0].caption, QStringLiteral(" OSTRZEŻENIE"));
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("brak obrazka, załaduj nowy obraz klawiszem \"Open\" następnie użyj klawisza "
                             "\"dopasuj\" albo zaznacz opcję \"jak oryginał\"     "));
}

TEST_F(RgbTab, SizeChangeWithoutAPictureGivesNothingToSave) {
    // A blank picture of the new size is no picture of the user's: saving still warns.
    find<QComboBox>("cbHeight")->setEditText(QStringLiteral("10"));
    // Changing the height with no picture leaves the preview empty instead of filling it with a
    // blank picture.
    EXPECT_TRUE(frame_->converter().preview().isEmpty());
    click("btnSaveRgb");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].form, MessageForm::Warning);
    messages_.clear();

    // Fit now uses the stored width 320 and the height 10 set above.
    frame_->openPicture(savedPng(coordinates(40, 30)));
    click("btnFit");
    find<QLineEdit>("edtComment")->setText(QStringLiteral("  żółw  "));
    // The path has no ending; saving in format index 0 writes small.rg8, and frmRGBsv1 remembers
    // the folder.
    frame_->saveRgbFile(QString::fromStdString(folder_.file("small").string()));
    EXPECT_TRUE(messages_.empty());
    const auto back = readRgbFile(folder_.file("small.rg8"));
    EXPECT_EQ(back.picture.height(), 10);
    EXPECT_EQ(back.comment, "\xBF\xF3\xB3w");
    EXPECT_EQ(find<QLabel>("lblPreview")->text(), q("LCD preview"));
    EXPECT_EQ(appSettings().readText("frmRGBsv1", ""), folder_.path().string());

    // A file that cannot be written is reported once the label is back to normal.
    frame_->saveRgbFile(QString::fromStdString(folder_.file("missing/blank").string()));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].form, MessageForm::Error);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("Unable to write")))
        << messages_[0].text.toStdString();
    EXPECT_EQ(find<QLabel>("lblPreview")->text(), q("LCD preview"));
}

TEST_F(RgbTab, FitStartsFromTheOriginalAndASecondPictureIsWhatIsSaved) {
    find<QComboBox>("cbHeight")->setEditText(QStringLiteral("60"));
    find<QComboBox>("cbWidth")->setEditText(QStringLiteral("80"));
    // A FocusOut event sent straight to the box applies the width without needing real focus.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(find<QComboBox>("cbWidth"), &leave);
    const RgbPicture first = coordinates(600, 450);
    frame_->openPicture(savedPng(first, "first.png"));
    // At 25 % the 600 x 450 source shows 150 wide in the view.
    find<QSlider>("tbZoom")->setValue(25); // a large area shows the picture whole at first
    EXPECT_EQ(frame_->converter().view().width(), 150) << "shown at 25 %";
    click("btnFit");
    RgbPicture direct = first;
    // The expected preview is the original stretched straight to 80 x 60, so a fit from the
    // smaller view would not match.
    stretchPicture(direct, 80, 60);
    EXPECT_EQ(frame_->converter().preview(), direct) << "not the 25 % view scaled up again";

    // The next picture opened is fitted the same way: the preview, the name and the data agree.
    const RgbPicture second = coordinates(90, 70);
    // The second picture is fitted on opening, so saving straight away writes the 80 x 60 stretch
    // of it.
    frame_->openPicture(savedPng(second, "second.png"));
    frame_->saveRgbFile(QString::fromStdString(folder_.file("second").string()));
    RgbPicture expected = second;
    stretchPicture(expected, 80, 60);
    EXPECT_EQ(frame_->converter().preview(), expected);
    EXPECT_EQ(readRgbFile(folder_.file("second.rg8")).picture, expected);
}

TEST_F(RgbTab, MouseSelectionTakesTheLcdSizeInsideTheFrame) {
    // The LCD becomes 12 x 8, so the selection takes a 12 x 8 region.
    find<QComboBox>("cbHeight")->setEditText(QStringLiteral("8"));
    find<QComboBox>("cbWidth")->setEditText(QStringLiteral("12"));
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(find<QComboBox>("cbWidth"), &leave);
    frame_->openPicture(savedPng(coordinates(60, 50)));

    auto* view = find<RgbPictureView>("imgView");
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 10));
    // A press alone takes no region; the preview fills only once the mouse moves.
    EXPECT_TRUE(frame_->converter().preview().isEmpty()); // the press takes nothing
    QTest::mouseMove(view, QPoint(20, 15));
    // With the move to (20, 15), the first pixel is source (21, 16) and the last is (32, 23),
    // which is 21 + 11 and 16 + 7: a 12 x 8 block.
    EXPECT_EQ(frame_->converter().preview().pixel(0, 0), rgb(21, 16, 99));
    EXPECT_EQ(frame_->converter().preview().pixel(11, 7), rgb(32, 23, 99));
    EXPECT_EQ(previewWidgetSize(), (RgbConverter::Size{12, 8}));
    EXPECT_TRUE(frame_->converter().selecting());
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_FALSE(frame_->converter().selecting());
}

TEST_F(RgbTab, OpeningDataFilesBadFilesAndUnknownEndings) {
    // A 4 x 3 data file in 565 with a comment; opening it fills the comment box and the size label
    // from the file.
    const auto rg5 =
        writeRgbFile(folder_.file("logo"), coordinates(4, 3), RgbFormat::Rgb565, {}, "m\xF3j logo");
    frame_->openPicture(QString::fromStdString(rg5.string()));
    EXPECT_EQ(find<QLineEdit>("edtComment")->text(), QStringLiteral("mój logo"));
    EXPECT_EQ(find<QLabel>("lblSize")->text(), q("4 x 3"));
    EXPECT_EQ(RgbFrame::lastOpenedPath(), QString::fromStdString(rg5.string()));

    // An unknown ending is reported and leaves the tab as it was.
    test::writeBytes(folder_.file("pic.tiff"), "II*");
    // An unknown ending gives one Error message naming the file and changes neither the tab nor
    // lastOpenedPath.
    frame_->openPicture(QString::fromStdString(folder_.file("pic.tiff").string()));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].form, MessageForm::Error);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("pic.tiff")));
    EXPECT_EQ(find<QLabel>("lblSize")->text(), q("4 x 3"));
    EXPECT_EQ(find<QLineEdit>("edtComment")->text(), QStringLiteral("mój logo"));
    EXPECT_EQ(RgbFrame::lastOpenedPath(), QString::fromStdString(rg5.string()));

    // A damaged data file is reported; the source stays empty.
    test::writeBytes(folder_.file("bad.rg8"), std::string("\xFF\xFF\xFF\xFF\0", 5));
    // The message quotes the size the damaged header claims, and the view is left empty; the
    // earlier message stays, so there are now two.
    frame_->openPicture(QString::fromStdString(folder_.file("bad.rg8").string()));
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[1].text.contains(QStringLiteral("65535 x 65535")));
    EXPECT_TRUE(frame_->converter().view().isEmpty());

    // The last opened path outlives the tab's content.
    rebuild();
    // lastOpenedPath names the damaged file, though the unknown ending above did not change it,
    // and it survives the rebuild.
    EXPECT_EQ(RgbFrame::lastOpenedPath(), QString::fromStdString(folder_.file("bad.rg8").string()));
}

TEST_F(RgbTab, CTextGoesToTheHeaderWindow) {
    find<QComboBox>("cbHeight")->setEditText(QStringLiteral("3"));
    find<QComboBox>("cbWidth")->setEditText(QStringLiteral("3"));
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(find<QComboBox>("cbWidth"), &leave);
    // A 6 x 6 white picture fitted to 3 x 3; with chkHeaderOnly, saving produces C text in the
    // header window instead of a data file.
    frame_->openPicture(savedPng(RgbPicture(6, 6, kWhite), "logo.png"));
    click("btnFit");
    find<QCheckBox>("chkHeaderOnly")->setChecked(true);
    find<QComboBox>("cbFormat")->setCurrentIndex(1);
    find<QLineEdit>("edtComment")->setText(QStringLiteral("ab"));
    click("btnSaveRgb");
    EXPECT_TRUE(messages_.empty());

    RgbHeaderWindow& window = RgbHeaderWindow::instance();
    EXPECT_EQ(window.objectName(), q("frmRgbHeader"));
    EXPECT_TRUE(window.isVisible());
    const QStringList lines = window.editor()->text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[6], q("const uint8_t logo[] PROGMEM = {")) << "named after the file";
    // The header holds width 3 and height 3 as two bytes each, then "ab" and a zero byte.
    EXPECT_EQ(lines[7], q("0x03,0x00,0x03,0x00,0x61,0x62,0x00, // width ; height ; comment"));
    EXPECT_EQ(lines[8], QString(QStringLiteral("0xFF,0xFF,")).repeated(8));
    // 4 header bytes + 3 comment bytes + 9 pixels x 2 bytes in 565 = 25.
    EXPECT_EQ(lines[11], QStringLiteral("// ilość bajtów: 25"));

    // Without the header: the count is the pixels' bytes alone.
    find<QCheckBox>("chkNoHeader")->setChecked(true);
    click("btnSaveRgb");
    // Without the header only the 9 x 2 = 18 pixel bytes remain.
    EXPECT_TRUE(window.editor()->text().contains(QStringLiteral("// ilość bajtów: 18")));

    // Context menu: copy with nothing selected gives an empty text; paste replaces the whole text.
    window.editor()->selectAll(false);
    QApplication::clipboard()->setText(QStringLiteral("old"));
    window.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), q(""));
    window.selectAll();
    window.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), window.editor()->text());
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    window.paste();
    EXPECT_EQ(window.editor()->text(), q("pasted"));
    window.hide();
}

TEST_F(RgbTab, SaveDialogOffersTheChosenFormatsEnding) {
    frame_->openPicture(savedPng(coordinates(50, 40), "small.png"));
    click("btnFit");
    find<QComboBox>("cbFormat")->setCurrentIndex(int(RgbFormat::Rgb565));
    appSettings().writeText("frmRGBsv1", folder_.path().string());
    test::FileDialogScript dialogs;
    dialogs.type(QStringLiteral("out"));
    click("btnSaveRgb");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // The proposed name takes its base from the opened picture and its ending from the 565 format.
    EXPECT_EQ(dialogs.last().proposedName, QStringLiteral("small.rg5"));
    EXPECT_TRUE(dialogs.last().chosenFilter().contains(QStringLiteral("*.rg5")));
    // The typed "out" gets the chosen format's ending, so only out.rg5 exists.
    EXPECT_TRUE(std::filesystem::exists(folder_.file("out.rg5")));
    EXPECT_FALSE(std::filesystem::exists(folder_.file("out.rg8")));
}

TEST_F(RgbTab, DroppedPictureFileOpensAsOpenDoes) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(savedPng(coordinates(50, 40), "dropped.png"))});
    // The enter event must be accepted, or no drop would be offered to the frame.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame_, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame_, &drop);
    EXPECT_EQ(find<QLabel>("lblSize")->text(), q("50 x 40"));
    EXPECT_EQ(RgbFrame::lastOpenedPath(), data.urls().first().toLocalFile());
}

TEST(RgbTabInMainWindow, ALargeCArrayWarnsInTheTextAndTheStatusBarAndTheTextSaves) {
    test::MessageRecorder recorder;
    TempFolder folder;
    QMainWindow window;
    // A QMainWindow is used here so the frame has a status bar to report into.
    auto* frame = new RgbFrame(&window);
    window.setCentralWidget(frame);
    window.resize(1000, 700);
    // These settings go in before initialise, which reads them, so the fit gives 320 x 240.
    appSettings().writeText("lcd_kw", "320");
    appSettings().writeText("lcd_kh", "240");
    frame->initialise();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString png = QString::fromStdString(folder.file("splash.png").string());
    ASSERT_TRUE(toQImage(coordinates(400, 300)).save(png));
    frame->openPicture(png);
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("btnFit")), Qt::LeftButton);
    frame->findChild<QComboBox*>(QStringLiteral("cbFormat"))->setCurrentIndex(int(RgbFormat::Rgb565));
    frame->findChild<QCheckBox*>(QStringLiteral("chkHeaderOnly"))->setChecked(true);
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("btnSaveRgb")), Qt::LeftButton);

    // 320 x 240 in 565 is 153,605 bytes: AVR GCC refuses it, and the text and the status bar say so.
    RgbHeaderWindow& header = RgbHeaderWindow::instance();
    const QString text = header.editor()->text();
    // 320 x 240 pixels x 2 bytes = 153,600, plus 4 size bytes and 1 byte ending the empty comment,
    // makes 153,605.
    EXPECT_TRUE(text.contains(QStringLiteral("// WARNING: The C array takes 153605 bytes"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("const uint8_t splash[] PROGMEM")));
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("153605 bytes")))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("data file")));

    // The text can be saved as a file, as it stands in the pane (an edit included).
    header.editor()->append(QStringLiteral("// mine\r\n"));
    const QString target = QString::fromStdString(folder.file("splash.h").string());
    test::FileDialogScript dialogs;
    dialogs.choose(target);
    EXPECT_EQ(header.saveAs(), target);
    EXPECT_EQ(dialogs.last().proposedName, QStringLiteral("splash.h"));
    const std::string saved = test::readBytes(folder.file("splash.h"));
    // Both texts begin with the same 30 characters, and the appended line is found in the file.
    EXPECT_EQ(QString::fromStdString(saved).left(30), text.left(30));
    EXPECT_NE(saved.find("// mine"), std::string::npos);
    header.hide();
    // The whole run, the size warning included, opened no message box: that warning appears only
    // in the text and the status bar.
    EXPECT_TRUE(recorder.messages.empty());
}
