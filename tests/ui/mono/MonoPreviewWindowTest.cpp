// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/MonoPreviewWindow.h"
#include "core/mono/MonoOutput.h"
#include "core/rgb/RgbFormat.h"
#include "core/shell/PictureOps.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/GraphicsTabPage.h"
#include "ui/mono/SelectionView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

using namespace dotwerk;
using dotwerk::test::MessageRecorder;

namespace {

// Every pixel a different colour, so that a wrong offset or scale shows.
Picture numbered(int w, int h) {
    // Red is the low byte of x, green the low byte of y and blue grows by 40 per 256-pixel block,
    // so a pixel's colour tells where it came from; (300, 5) is rgb(44, 5, 40).
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, rgb(x & 0xFF, y & 0xFF, (x / 256 + y / 256) * 40));
    return p;
}

// Each open() makes a new window with the given target size and lets the unique_ptr destroy the
// previous one, so one test can start over several times; child() reports a missing widget by name
// but still returns null.
struct PicturePreviewWindow : ::testing::Test {
    test::TempFolder folder;
    MessageRecorder messages;
    std::unique_ptr<MonoPreviewWindow> window;

    void open(int w = 128, int h = 64) {
        window = std::make_unique<MonoPreviewWindow>(w, h, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename T> T* child(const char* name) const {
        auto* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The format is passed apart from the name, so a file can carry an ending that does not match
    // its content, as the .tiff case needs.
    QString save(const Picture& picture, const std::string& name, const char* format = "PNG") {
        const QString path = QString::fromStdString(folder.file(name).string());
        EXPECT_TRUE(toQImage(picture).save(path, format));
        return path;
    }
    // Opens through the real "Open file" button, with the dialog answered.
    void openThroughButton(const QString& path) {
        test::FileDialogScript dialogs;
        dialogs.choose(path);
        child<QPushButton>("btnOpenFile")->click();
        // The scripted dialog answers with the path; the check makes sure the button asked for a
        // file to open.
        EXPECT_EQ(dialogs.last().mode, FileRequest::Mode::Open);
    }
    QSize viewSize() const { return child<SelectionView>("imgView")->image().size(); }
    Picture result() const { return window->preview().result(); }
};

} // namespace

TEST_F(PicturePreviewWindow, OpeningChoosesTheZoomAndTheView) {
    open();
    EXPECT_EQ(child<QLabel>("lbZoom")->text(), QStringLiteral("25%"));
    openThroughButton(save(numbered(64, 32), "small.png"));
    // A 64 x 32 picture fits, so it opens unzoomed at 100 % and the view matches it pixel for
    // pixel.
    EXPECT_EQ(child<QSlider>("TrackBar2")->value(), 100);
    EXPECT_EQ(child<QLabel>("lbZoom")->text(), QStringLiteral("100%"));
    EXPECT_EQ(viewSize(), QSize(64, 32));
    // The folder of the opened file is remembered under frmGRopd1.
    EXPECT_EQ(appSettings().readText("frmGRopd1", ""), folder.path().string());

    open();
    openThroughButton(save(numbered(1024, 768), "large.bmp", "BMP"));
    // A 1024 x 768 picture opens at 25 %, giving a 256 x 192 view; at 50 % the view is 512 x 384.
    EXPECT_EQ(child<QSlider>("TrackBar2")->value(), 25);
    EXPECT_EQ(viewSize(), QSize(256, 192));
    child<QSlider>("TrackBar2")->setValue(50);
    EXPECT_EQ(viewSize(), QSize(512, 384));
    child<QPushButton>("BitBtn1")->click(); // org size, slider stays
    EXPECT_EQ(viewSize(), QSize(1024, 768));
    EXPECT_EQ(child<QSlider>("TrackBar2")->value(), 50);
}

TEST_F(PicturePreviewWindow, EveryEndingOfAPictureFormatLoadsInAnyCaseAndOthersSayWhy) {
    const Picture picture(20, 10, rgb(200, 10, 10));
    // Endings are matched in any letter case; the .tiff file holds JPEG data yet is refused, so
    // the choice goes by the ending, and its message is expected to name .jpeg.
    const struct {
        const char* name;
        const char* format;
        bool loads;
    } cases[] = {{"upper.JPG", "JPEG", true},  {"photo.jpeg", "JPEG", true}, {"photo.JPEG", "JPEG", true},
                 {"Mixed.Png", "PNG", true},   {"icon.ico", "ICO", true},    {"picture.tiff", "JPEG", false}};
    for (const auto& c : cases) {
        open();
        messages.messages.clear();
        openThroughButton(save(picture, c.name, c.format));
        // A refused file leaves loaded() empty; an accepted one is shown at its own 20 x 10.
        EXPECT_EQ(window->preview().loaded().isEmpty(), !c.loads) << c.name;
        if (c.loads) {
            EXPECT_TRUE(messages.messages.empty()) << c.name;
            EXPECT_EQ(viewSize(), QSize(20, 10)) << c.name;
        } else {
            ASSERT_EQ(messages.messages.size(), 1u) << c.name;
            EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral(".jpeg"))) << messages.messages[0].text.toStdString();
        }
    }
}

TEST_F(PicturePreviewWindow, RgbFilesAndBrokenFilesKeepTheViewOnError) {
    open();
    const Picture picture = numbered(40, 20);
    const auto rg8 = folder.file("colours.rg8");
    // An RGB888 file written by the core with its byte order and comment loads back equal to the
    // picture.
    writeRgbFile(rg8, picture, RgbFormat::Rgb888, RgbByteOrder::LittleEndian, "comment");
    window->openFile(fromPath(rg8));
    EXPECT_EQ(window->preview().loaded(), picture);
    const Picture before = window->preview().view();

    // A short .rg5 (its header promises 40 x 20) and a file no decoder reads.
    const auto rg5 = folder.file("short.rg5");
    // Seven bytes in all, far fewer than 40 x 20 pixels need.
    test::writeBytes(rg5, std::string("\x28\x00\x14\x00\x00\x12\x34", 7));
    const auto bad = folder.file("broken.png");
    test::writeBytes(bad, "not a picture");
    // Each failure gives exactly one error, and both the shown view and the loaded picture stay
    // those of the RGB file.
    for (const auto& path : {rg5, bad}) {
        messages.messages.clear();
        window->openFile(fromPath(path));
        ASSERT_EQ(messages.messages.size(), 1u) << path;
        EXPECT_EQ(messages.messages[0].form, MessageForm::Error);
        EXPECT_EQ(window->preview().view(), before);
        EXPECT_EQ(window->preview().loaded(), picture);
    }
}

TEST_F(PicturePreviewWindow, MouseSelectionTakesTheTargetSize) {
    open(128, 64);
    window->openFile(save(numbered(300, 200), "big.png"));
    // At 100 % view coordinates are picture pixels, so the expected offset below needs no scaling.
    child<QSlider>("TrackBar2")->setValue(100);
    auto* view = child<SelectionView>("imgView");
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(view, QPoint(20, 30));
    // selecting() is true while the button is held and false after release.
    EXPECT_TRUE(view->selecting());
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_FALSE(view->selecting());
    // The drag's own extent does not matter: the result keeps the 128 x 64 target, and its first
    // pixel is expected to be view pixel (21, 31), one right and one down from the release point.
    ASSERT_EQ(result().width(), 128);
    ASSERT_EQ(result().height(), 64);
    EXPECT_EQ(result().pixel(0, 0), window->preview().view().pixel(21, 31));
    // The result label is expected two pixels larger than the 128 x 64 result each way.
    EXPECT_EQ(child<QLabel>("imgResult")->size(), QSize(130, 66));
}

TEST_F(PicturePreviewWindow, LevelSliderAndDitherChoiceConvertFromTheSameSource) {
    // A 2 x 1 target, so the crop takes the two greys as they are.
    open(2, 1);
    Picture two(2, 1);
    two.setPixel(0, 0, rgb(143, 143, 143));
    two.setPixel(1, 0, rgb(142, 142, 142));
    window->openFile(save(two, "greys.png"));
    child<QPushButton>("btnCrop")->click();
    auto* level = child<QSlider>("TrackBar1");
    // The level starts at 9408399, with which grey 143 turns white and grey 142 black.
    EXPECT_EQ(level->value(), 9408399);
    child<QPushButton>("btnMono")->click();
    EXPECT_EQ(result().pixel(0, 0), kWhite);
    EXPECT_EQ(result().pixel(1, 0), kBlack);
    // At the maximum even 143 turns black and at the minimum even 142 turns white; returning to
    // 9408399 gives the first split again.
    level->setValue(level->maximum());
    EXPECT_EQ(result().pixel(0, 0), kBlack);
    level->setValue(level->minimum());
    EXPECT_EQ(result().pixel(1, 0), kWhite);
    level->setValue(9408399);
    EXPECT_EQ(result().pixel(0, 0), kWhite);
    EXPECT_EQ(result().pixel(1, 0), kBlack);

    // Dithering: the same picture the command line and core give.
    open(64, 32);
    const QString path = save(numbered(64, 32), "ramp.png");
    window->openFile(path);
    child<QPushButton>("btnCrop")->click();
    child<QComboBox>("cbDither")->setCurrentText(QStringLiteral("Atkinson"));
    Picture expected = loadPictureFile(path);
    convertToMono(expected, 9408399, DitherMethod::Atkinson);
    EXPECT_EQ(result(), expected);
}

// The picture clipboard is shared, so it is cleared before and after, keeping other tests from
// seeing this one's picture.
TEST_F(PicturePreviewWindow, CopyAndPasteThroughTheResultMenu) {
    PictureClipboard::instance().clear();
    open(8, 4);
    window->openFile(save(numbered(8, 4), "tiny.png"));
    child<QPushButton>("btnCrop")->click();
    child<QAction>("actCopy")->trigger();
    ASSERT_TRUE(pictureClipboardContent());
    EXPECT_EQ(*pictureClipboardContent(), result());
    // Pasting a 20 x 20 black picture into an 8 x 4 result keeps the 8 x 4 size.
    copyToPictureClipboard(Picture(20, 20, kBlack));
    child<QAction>("actPaste")->trigger();
    EXPECT_EQ(result(), Picture(8, 4, kBlack));
    PictureClipboard::instance().clear();
}

namespace {

// The "Open" button of the tab inside a page, as the main window holds it.
struct GraphicsTabImport : PicturePreviewWindow {
    // Inherits the temp folder, message recorder and save() of the preview fixture; the tab page
    // owns the widgets and frame only points into it.
    test::GraphicsTabPage tab;
    GraphicsFrame* frame = nullptr;

    void openTab(const char* kw, const char* kh) {
        tab.open(kw, kh);
        frame = tab.frame;
    }
    MonoPreviewWindow* pressOpen() {
        // Clicks the tab's Open and returns the preview it made, null when the tab refused to open
        // one.
        frame->findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
        return frame->picturePreview();
    }
    QString fieldText(const char* name) const {
        return frame->findChild<QComboBox*>(QString::fromLatin1(name))->currentText();
    }
};

} // namespace

TEST_F(GraphicsTabImport, FitSetsTheTabFieldsAndOkHandsTheResultBack) {
    openTab("64", "32");
    MonoPreviewWindow* preview = pressOpen();
    ASSERT_NE(preview, nullptr);
    // The preview is modal, and its target width comes from the stored kw.
    EXPECT_TRUE(preview->isModal());
    EXPECT_EQ(preview->preview().targetWidth(), 64);
    const QString file = save(numbered(256, 128), "logo.png");
    preview->openFile(file);
    // At 50 % the 256 x 128 picture shows as 128 x 64, and the crop takes that whole view rather
    // than the 64 x 32 target.
    preview->findChild<QSlider*>(QStringLiteral("TrackBar2"))->setValue(50);
    preview->findChild<QPushButton*>(QStringLiteral("btnCrop"))->click();
    EXPECT_EQ(preview->preview().result().width(), 128);
    EXPECT_EQ(preview->preview().result().height(), 64);
    EXPECT_EQ(fieldText("ComboBox1"), QStringLiteral("64")) << "the tab changes only with OK";
    EXPECT_EQ(frame->workingPicture().width(), 64);

    preview->findChild<QPushButton*>(QStringLiteral("btnMono"))->click();
    const Picture converted = preview->preview().result();
    // OK hides the preview, and only now does the tab take the 128 x 64 picture.
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_FALSE(preview->isVisible());
    ASSERT_EQ(frame->workingPicture().width(), 128);
    // White turns into the ink of its row, black stays background.
    for (int y : {0, 20, 63})
        for (int x : {0, 64, 127})
            EXPECT_EQ(frame->workingPicture().picture().pixel(x, y) == kBlack, converted.pixel(x, y) == kBlack);
    // The size fields, the header and the data agree.
    EXPECT_EQ(fieldText("ComboBox1"), QStringLiteral("128"));
    EXPECT_EQ(fieldText("ComboBox2"), QStringLiteral("64"));
    EXPECT_EQ(appSettings().readText("kw", ""), "128");
    const auto output = frame->buildOutput();
    // The C header line states the new size.
    EXPECT_EQ(output.bytes.find("// res: 128x64   - 1029 bytes") != std::string::npos, true);
}

TEST_F(GraphicsTabImport, ALargePhotoTakesItsSizeIntoHeaderAndFields) {
    // A 629 x 472 photo, "org size" then OK: the picture, the fields and the header say 629 x 472.
    openTab("128", "64");
    const QString file = save(numbered(629, 472), "photo.png");
    MonoPreviewWindow* preview = pressOpen();
    preview->openFile(file);
    // Org size shows the whole 629 x 472 picture, and OK hands all of it to the tab.
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    ASSERT_EQ(frame->workingPicture().width(), 629);
    EXPECT_EQ(fieldText("ComboBox1"), QStringLiteral("629"));
    EXPECT_EQ(fieldText("ComboBox2"), QStringLiteral("472"));
    const auto output = frame->buildOutput();
    ASSERT_TRUE(output.packed);
    const auto& bytes = output.packed->bytes;
    // The packed output starts with a zero byte, then height and width as 16-bit little-endian
    // numbers: 472 is 0xD8 0x01, 629 is 0x75 0x02.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5),
              (std::vector<std::uint8_t>{0x00, 472 & 0xFF, 472 >> 8, 629 & 0xFF, 629 >> 8}));
    // 472 rows pack into 472 / 8 = 59 bytes per column, so the 629 columns add 37111 bytes after
    // the five header bytes.
    EXPECT_EQ(bytes.size(), 5u + 629u * 59u);
}

TEST_F(GraphicsTabImport, TheBlankResultBoxIsNeverAResultAndFitWithoutAPictureChangesNothing) {
    openTab("64", "32");
    // A black square on white: converting before anything was taken must not hand back a blank box.
    Picture square(64, 32, kWhite);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) square.setPixel(x, y, kBlack);
    const QString file = save(square, "square.png");
    MonoPreviewWindow* preview = pressOpen();
    preview->openFile(file);
    // Mono before any crop or selection leaves the result empty, so the blank result box is not
    // what OK hands back.
    preview->findChild<QPushButton*>(QStringLiteral("btnMono"))->click();
    preview->findChild<QSlider*>(QStringLiteral("TrackBar1"))->setValue(0x606060);
    EXPECT_TRUE(preview->preview().result().isEmpty()) << "nothing taken yet";
    // With no result, OK hands the tab the zoomed view, which the graphics output then writes at
    // the chosen level.
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    const auto window = frame->buildOutput();
    const auto run = test::runCli({"mono", file.toStdString(), "--level", "0x606060", "--format", "bin"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The window's binary bytes must equal the command line's for the same file and level.
    EXPECT_EQ(std::string(window.packed->bytes.begin(), window.packed->bytes.end()), run.out);
    // Past the five header bytes, 64 x 32 / 8 = 256 data bytes all 0xFF would be the blank box;
    // the square must show.
    EXPECT_NE(run.out.substr(5), std::string(256, '\xFF'));

    // "dopasuj" with nothing loaded: nothing changes, and the next "Open" works.
    preview = pressOpen();
    // With nothing loaded, crop then OK leaves the size fields at 64 x 32.
    preview->findChild<QPushButton*>(QStringLiteral("btnCrop"))->click();
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_EQ(fieldText("ComboBox1"), QStringLiteral("64"));
    EXPECT_EQ(fieldText("ComboBox2"), QStringLiteral("32"));
    EXPECT_NE(pressOpen(), nullptr);
}

TEST_F(GraphicsTabImport, TheDitheringChoiceAndLevelAreRemembered) {
    openTab("64", "32");
    MonoPreviewWindow* preview = pressOpen();
    preview->findChild<QComboBox*>(QStringLiteral("cbDither"))->setCurrentIndex(int(DitherMethod::Atkinson));
    preview->findChild<QSlider*>(QStringLiteral("TrackBar1"))->setValue(0x505050);
    // Closing the window without OK still keeps the dithering and level for the next preview.
    preview->close();
    preview = pressOpen();
    EXPECT_EQ(preview->findChild<QComboBox*>(QStringLiteral("cbDither"))->currentIndex(), int(DitherMethod::Atkinson));
    EXPECT_EQ(preview->findChild<QSlider*>(QStringLiteral("TrackBar1"))->value(), 0x505050);
    preview->close();
    // And after the tab is built anew.
    openTab("64", "32");
    preview = pressOpen();
    EXPECT_EQ(preview->findChild<QComboBox*>(QStringLiteral("cbDither"))->currentIndex(), int(DitherMethod::Atkinson));
}

TEST_F(GraphicsTabImport, OkKeepsASelectionAndWithoutOneHandsBackTheZoomedView) {
    openTab("32", "16");
    MonoPreviewWindow* preview = pressOpen();
    const QString file = save(numbered(200, 100), "photo.png");
    preview->openFile(file);
    auto* view = preview->findChild<SelectionView*>(QStringLiteral("imgView"));
    // A click without a drag still selects a region of the 32 x 16 target, and OK hands that
    // region back.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(10, 10));
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_EQ(frame->workingPicture().width(), 32);
    EXPECT_EQ(frame->workingPicture().height(), 16);

    // Nothing done in the window: the whole zoomed view (the picture fits, so 100 %).
    preview = pressOpen();
    preview->openFile(file);
    // With nothing done, 200 x 100 fits at 100 %, so the whole view becomes the picture.
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_EQ(frame->workingPicture().width(), 200);
    EXPECT_EQ(frame->workingPicture().height(), 100);

    // Nothing loaded: the tab keeps its picture.
    preview = pressOpen();
    // No file loaded: OK changes nothing and the tab keeps its 200 width.
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_EQ(frame->workingPicture().width(), 200);
}

TEST_F(GraphicsTabImport, DroppedFileOpensThePreviewWithIt) {
    openTab("64", "32");
    const QString file = save(numbered(50, 40), "dropped.png");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // A drag carrying a local file's URL is accepted, and the drop opens the preview with that 50
    // x 40 file already loaded.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    ASSERT_NE(frame->picturePreview(), nullptr);
    EXPECT_EQ(frame->picturePreview()->preview().loaded().width(), 50);

    QMimeData text;
    text.setText(QStringLiteral("hello"));
    // Plain text is refused at drag enter.
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(GraphicsTabImport, DitheredResultPacksAsTheCommandLineDoes) {
    openTab("64", "32");
    const QString file = save(numbered(64, 32), "shades.png");
    MonoPreviewWindow* preview = pressOpen();
    preview->openFile(file);
    preview->findChild<QPushButton*>(QStringLiteral("btnCrop"))->click();
    preview->findChild<QComboBox*>(QStringLiteral("cbDither"))->setCurrentText(QStringLiteral("Floyd-Steinberg"));
    // The default level, whatever an earlier run left remembered.
    preview->findChild<QSlider*>(QStringLiteral("TrackBar1"))->setValue(int(kDefaultLevelBgr));
    preview->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();

    // The tab writes C text: the command line's C text, byte for byte.
    const auto bytes = frame->buildOutput().bytes;
    // The command line given only --dither fs must write the same C text as the tab, byte for
    // byte.
    const auto run = test::runCli({"mono", file.toStdString(), "--dither", "fs"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, bytes);
}

TEST_F(GraphicsTabImport, OpenRefusesASizeFieldThatIsNoSize) {
    openTab("64", "32");
    // A size field that is not a number or is zero stops Open with one error and no preview.
    for (const char* text : {"abc", "0"}) {
        frame->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setEditText(QString::fromLatin1(text));
        messages.messages.clear();
        EXPECT_EQ(pressOpen(), nullptr) << text;
        ASSERT_EQ(messages.messages.size(), 1u) << text;
        EXPECT_EQ(messages.messages[0].form, MessageForm::Error);
    }
}

// "dopasuj" on a photo larger than the graphics tab can write is refused then and there, with the
// numbers; the view and the target stay as they were.
TEST_F(PicturePreviewWindow, FitOfAPictureTooLargeForTheOutputIsRefusedWhenMade) {
    open();
    openThroughButton(save(Picture(4000, 3000, kWhite), "photo.png"));
    // 4000 x 3000 at 25 % is 1000 x 750; the message gives that size and its data, 750 rows
    // rounded up to 94 bytes per column times 1000 columns, 94000 bytes.
    child<QSlider>("TrackBar2")->setValue(25);
    child<QPushButton>("btnCrop")->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages.back().text.contains(QStringLiteral("1000 x 750")));
    EXPECT_TRUE(messages.messages.back().text.contains(QStringLiteral("94000 bytes")));
    EXPECT_EQ(window->preview().targetWidth(), 128);
    // OK without a result would hand the same view back: refused too, and the window stays.
    child<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(window->isVisible());
}
