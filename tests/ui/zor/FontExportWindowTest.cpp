// SPDX-License-Identifier: GPL-3.0-or-later
// The "Font Export " window of the ZOR, driven through the ZOR's tool bar and its own controls.
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/zor/FontExportWindow.h"
#include "ui/zor/ZorGridWidget.h"
#include "ui/zor/ZorWindow.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace dotwerk {
namespace {

using test::child;

// Before each test the fixture starts from fresh settings and opens a ZOR with a new font. It
// gives 'A' one full column and triggers actWrite, so the exported sources below contain "0xFF,
// 0x00".
class FontExportWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::startAfresh();
        zorWindow = new ZorWindow(nullptr);
        zorWindow->show();
        child<QAction>(*zorWindow, "actNewFont")->trigger(); // 33..128, 8 x 8
        // 'A' gets one full column.
        zorWindow->selectChar('A' - 33);
        pressColumn(0);
        child<QAction>(*zorWindow, "actWrite")->trigger();
    }
    void TearDown() override {
        // Any question asked while the ZOR closes is answered Yes, so closing cannot stall the
        // test.
        recorder.questionAnswer = QMessageBox::Yes;
        if (zorWindow) zorWindow->close();
        // The QPointer becomes null if the window has already deleted itself, and deleting a null
        // pointer does nothing.
        delete zorWindow.data();
    }
    void pressColumn(int column) {
        QWidget* grid = zorWindow->grid();
        // Cells are taken as 25 px wide, so column 0 is pressed at (5,5) and column 2 at (55,5);
        // the press carries Ctrl.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(column * 25 + 5, 5), grid->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(grid, &press);
    }
    FontExportWindow* exportWindow() {
        FontExportWindow* w = zorWindow->exportWindow();
        EXPECT_NE(w, nullptr);
        return w;
    }
    template <typename T>
    T* find(const char* name) {
        T* found = child<T>(*exportWindow(), name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The pane's text is turned into CP1250 bytes so it can be compared byte for byte with the
    // files written to disk.
    std::string pane(const char* name) { return toCp1250(find<QsciScintilla>(name)->text()); }
    void toolbarExport(const char* orientation) { child<QAction>(*zorWindow, orientation)->trigger(); }

    test::MessageRecorder recorder;
    QPointer<ZorWindow> zorWindow;
};

// The search restarts one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa". The tests use it to count descriptor lines that begin with "\t{ ".
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(FontExportWindowTest, FirstExportUsesNoDownSpaceAndPlainHexThenTheWindowDecides) {
    // The stored page 1 decides which page the window opens on. Closing the window stores the page
    // that is showing, here 0.
    appSettings().writeInt("fontExpActPage", 1);
    toolbarExport("actT2B");
    FontExportWindow* w = exportWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Font Export "));
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentIndex(), 1);
    // The first export uses a down space of 0 and plain hex. The second export takes the window's
    // own fields instead: down space 3 and Delphi "$FF".
    EXPECT_NE(pane("SynEdit2").find("\t0,\t// Down Space in pixels"), std::string::npos);
    EXPECT_NE(pane("SynEdit1").find("\t0xFF, 0x00"), std::string::npos);
    EXPECT_EQ(find<QLineEdit>("edExpFontName")->text(), QStringLiteral("Untitled8x8"));
    EXPECT_EQ(find<QSpinBox>("seRangeFrom")->value(), 33);
    EXPECT_EQ(find<QSpinBox>("seRangeTo")->value(), 128);
    // Which option groups are visible depends on the page: space generation on page 1, the other
    // options and the copy button on page 0.
    EXPECT_TRUE(find<QWidget>("gbSpaceGeneration")->isVisible());
    EXPECT_FALSE(find<QWidget>("gbOtherOptions")->isVisible());

    find<QSpinBox>("seDownSpace")->setValue(3);
    find<QCheckBox>("cbDelphiSyntax")->setChecked(true);
    toolbarExport("actT2B");
    EXPECT_EQ(zorWindow->exportWindow(), w) << "later exports reuse the window";
    EXPECT_NE(pane("SynEdit2").find("\t3,\t// Down Space in pixels"), std::string::npos);
    EXPECT_NE(pane("SynEdit1").find("\t$FF, $00"), std::string::npos);

    find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    EXPECT_TRUE(find<QWidget>("gbOtherOptions")->isVisible());
    EXPECT_TRUE(find<QWidget>("btnCopyCode")->isVisible());
    w->close();
    EXPECT_EQ(appSettings().readInt("fontExpActPage", -1), 0);
}

TEST_F(FontExportWindowTest, RangeFieldsNarrowTheNextRefreshAndNeverCross) {
    toolbarExport("actL2R");
    find<QSpinBox>("seRangeFrom")->setValue(65);
    find<QSpinBox>("seRangeTo")->setValue(70);
    find<QSpinBox>("seRangeTo")->setValue(60);
    // A "to" value below "from" is raised to it (60 becomes 65). A "from" value above "to" is
    // lowered to it (75 becomes 70).
    EXPECT_EQ(find<QSpinBox>("seRangeTo")->value(), 65);
    find<QSpinBox>("seRangeTo")->setValue(70);
    find<QSpinBox>("seRangeFrom")->setValue(75);
    EXPECT_EQ(find<QSpinBox>("seRangeFrom")->value(), 70);
    find<QSpinBox>("seRangeFrom")->setValue(65);
    EXPECT_NE(pane("SynEdit2").find("Descriptors[] PROGMEM"), std::string::npos);
    // All 96 characters (33..128) remain until Refresh is clicked; after it only 65..70, that is
    // 6, are exported, starting with 'A'.
    EXPECT_EQ(countOf(pane("SynEdit2"), "\t{ "), 96) << "no regeneration before Refresh";
    find<QPushButton>("btnRefresh")->click();
    const std::string paired = pane("SynEdit2");
    EXPECT_EQ(countOf(paired, "\t{ "), 6);
    EXPECT_NE(paired.find("\t'A',\t// Start character"), std::string::npos);
}

// "Add char" and "Del char" change the font's last code: the range fields follow, so that the next
// "Refresh" exports the new range instead of refusing the old one.
TEST_F(FontExportWindowTest, RangeFieldsFollowAddedAndDeletedCharacters) {
    toolbarExport("actT2B");
    QWidget* tools = zorWindow;
    child<QPushButton>(*tools, "btnAddChar")->click();
    // "Add char" raises the last code from 128 to 129, so Refresh exports 129-33+1 = 97
    // characters. Two deletions bring it to 127, which gives 95.
    EXPECT_EQ(find<QSpinBox>("seRangeTo")->maximum(), 129);
    EXPECT_EQ(find<QSpinBox>("seRangeTo")->value(), 129);
    find<QPushButton>("btnRefresh")->click();
    EXPECT_EQ(countOf(pane("SynEdit2"), "\t{ "), 97);
    child<QPushButton>(*tools, "btnDelChar")->click();
    child<QPushButton>(*tools, "btnDelChar")->click();
    EXPECT_EQ(find<QSpinBox>("seRangeTo")->value(), 127);
    find<QPushButton>("btnRefresh")->click();
    EXPECT_EQ(countOf(pane("SynEdit2"), "\t{ "), 95);
    // Deleting may ask for confirmation, but no other kind of message may appear.
    for (const auto& message : recorder.messages)
        EXPECT_EQ(message.form, MessageForm::Question) << message.text.toStdString();
}

TEST_F(FontExportWindowTest, OptionsRegenerateAsEachOneSays) {
    toolbarExport("actT2B");
    // The interspace is taken, but shown only at the next run.
    find<QSpinBox>("seInterspace")->setValue(5);
    EXPECT_EQ(zorWindow->exportOptions().interspace, 5);
    EXPECT_EQ(pane("SynEdit2").find("\t5,\t// number of pixels of interspace"), std::string::npos);
    // The space runs the generator at once.
    find<QSpinBox>("seSpace")->setValue(4);
    EXPECT_NE(pane("SynEdit2").find("\t4,\t// number of pixels of space character"), std::string::npos);
    EXPECT_NE(pane("SynEdit2").find("\t5,\t// number of pixels of interspace"), std::string::npos);
    // The width byte in the single-file source.
    find<QCheckBox>("cbIncludeWidth")->click();
    // The width byte, 8 for this font, comes before each character's column bytes.
    EXPECT_NE(pane("SynEdit1").find("\t0x08, 0xFF, 0x00"), std::string::npos);

    // The ZOR's name shows in the name field at once.
    child<QLineEdit>(*zorWindow, "edName")->setText(QStringLiteral("Tiny"));
    // The export name is the ZOR's name followed by the size "8x8".
    EXPECT_EQ(find<QLineEdit>("edExpFontName")->text(), QStringLiteral("Tiny8x8"));
}

TEST_F(FontExportWindowTest, CopyCommandLineAndTheManifestWriteWhatThePanesShow) {
    toolbarExport("actB2T");
    find<QSpinBox>("seInterspace")->setValue(5); // taken, not yet shown
    find<QSpinBox>("seRangeFrom")->setValue(60);
    FontExportWindow* w = exportWindow();
    test::TempFolder folder;
    const std::string manifest = folder.file("dotwerk.ini").string();
    // The file dialog is answered by its caption: the manifest path for "Add to dotwerk.ini", the
    // .lxf path for any other.
    const test::FileDialogAnswer dialogs([&](const FileRequest& request) {
        return QString::fromStdString(request.caption == QStringLiteral("Add to dotwerk.ini") ? manifest
                                                                                             : folder.file("tiny.lxf").string());
    });
    const QString command = w->copyCommandLine();
    EXPECT_TRUE(command.contains(QStringLiteral("--interspace 5"))) << command.toStdString();
    // The range ends at the font's last code, 128, because only "from" was changed.
    EXPECT_TRUE(command.contains(QStringLiteral("--range 60-128"))) << command.toStdString();
    const std::string shown = pane("SynEdit1");
    EXPECT_NE(pane("SynEdit2").find("\t5,\t// number of pixels of interspace"), std::string::npos)
        << "the panes were run with the choices first";
    const auto run = test::runCopiedCommand(command, folder.path());
    ASSERT_EQ(run.exitCode, 0) << command.toStdString() << "\n" << run.err;
    // The single-file source goes to the font's identifier with ".c", beside the command.
    const QString single = command.section(QStringLiteral("--single "), 1).section(QLatin1Char(' '), 0, 0);
    ASSERT_TRUE(single.endsWith(QStringLiteral(".c"))) << command.toStdString();
    const auto written = folder.file(single.toStdString());
    EXPECT_EQ(test::readBytes(written), shown);

    // The written source is removed, so the build from the manifest has to recreate it byte for
    // byte.
    ASSERT_FALSE(w->addToManifest().isEmpty());
    std::filesystem::remove(written);
    const auto build = test::runCli({"build", manifest});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    EXPECT_EQ(test::readBytes(written), shown);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(FontExportWindowTest, SavedFilesHoldThePaneLinesWithCrLf) {
    toolbarExport("actR2L");
    FontExportWindow* w = exportWindow();
    test::TempFolder folder;
    test::FileDialogScript dialogs;
    find<QsciScintilla>("SynEdit1")->setText(QStringLiteral("int a;\nint b;"));
    // A cancelled dialog writes nothing and leaves the remembered folder unset.
    dialogs.cancel();
    w->saveBottom();
    EXPECT_EQ(appSettings().readText("saveCdialog", "none"), "none");
    // The ".c" suffix is added to "single". Each "\n" becomes "\r\n" and a final CRLF is appended.
    // The folder is remembered with a trailing '/'.
    dialogs.choose(fromPath(folder.file("single")));
    w->saveBottom();
    EXPECT_EQ(test::readBytes(folder.file("single.c")), "int a;\r\nint b;\r\n");
    EXPECT_EQ(appSettings().readText("saveCdialog", ""), toCp1250(fromPath(folder.path())) + "/");

    find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    dialogs.choose(fromPath(folder.file("lx_fonts.h")));
    w->saveBottom();
    EXPECT_EQ(test::readBytes(folder.file("lx_fonts.h")), pane("SynEdit3"));
    dialogs.choose(fromPath(folder.file("font.c")));
    find<QPushButton>("btnSaveQMSource")->click();
    EXPECT_EQ(test::readBytes(folder.file("font.c")), pane("SynEdit2"));
    EXPECT_FALSE(appSettings().readText("saveCQMdialog", "").empty());
    // Four dialogs were asked: the cancelled one, then single, lx_fonts.h and font.c. The last two
    // offered the suffixes "h" and "c".
    ASSERT_EQ(dialogs.asked.size(), 4u);
    EXPECT_EQ(dialogs.asked[2].defaultSuffix(), QStringLiteral("h"));
    EXPECT_EQ(dialogs.asked[3].defaultSuffix(), QStringLiteral("c"));

    find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    find<QPushButton>("btnCopyCode")->click();
    // "Copy code" puts the pane's text on the clipboard with its "\n" line ends unchanged.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("int a;\nint b;"));

    // Closing the ZOR closes its export window.
    QPointer<FontExportWindow> guard = w;
    zorWindow->close();
    QApplication::processEvents();
    // Deferred deletions are run so that a deleteLater on the export window takes effect. The
    // guard is then either null or points to a hidden window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

} // namespace
} // namespace dotwerk
