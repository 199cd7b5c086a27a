// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a user meets it: the keyboard, the save dialogs, the profile list, the caption.

#include "core/fontgen/OutputProfile.h"
#include "core/shell/FileIo.h"
#include "platform/Paths.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/ProfileDialog.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Dialogs.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace dotwerk;

namespace {

// Fixture for the main-window tests. SetUp calls test::startAfresh() before each test, and
// recorder_ is the test::MessageRecorder that the other test files read messages and question
// answers from.
class MainWindowUseTest : public ::testing::Test {
  protected:
    void SetUp() override { test::startAfresh(); }
    test::MessageRecorder recorder_;
};

// Writes two profile files built from OutputProfile::startValues(), named a.ini and b.ini, into
// profileFolder(). mkpath runs first so that saveProfile has a folder to write into.
void writeProfiles() {
    QDir().mkpath(profileFolder());
    for (const char* name : {"a.ini", "b.ini"}) {
        OutputProfile p = OutputProfile::startValues();
        // The two files differ only in spacePixels, 10 for a.ini and 20 for b.ini. That lets a
        // later check tell which file was loaded; the value 20 is what
        // DismissedProfileListKeepsTheProfile expects from b.ini.
        p.spacePixels = name[0] == 'a' ? 10 : 20;
        saveProfile(toPath(profileFolder() + QString::fromLatin1(name)), p);
    }
}

} // namespace

TEST_F(MainWindowUseTest, TabAndShiftTabMoveTheFocusOutOfTheText) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* memo = test::child<QPlainTextEdit>(window, "Memo1");
    // The same round runs once with plain Tab and once with Shift+Tab. The text is reset to "AB"
    // each round, so a tab inserted in the first round cannot go unnoticed in the second.
    for (const auto modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        memo->setPlainText(QStringLiteral("AB"));
        memo->setFocus();
        // setFocus on a shown window may only take effect once events are processed, so the test
        // waits for the focus before sending the key.
        ASSERT_TRUE(test::waitFor("the text box to take the focus", [memo] { return memo->hasFocus(); }));
        QTest::keyClick(memo, Qt::Key_Tab, modifier);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("AB"));
        EXPECT_FALSE(memo->hasFocus());
    }
}

TEST_F(MainWindowUseTest, CaptionNamesTheProgramOnce) {
    configureApplication();
    // Without a display name of its own the application reports its plain name, which the window
    // system does not append to captions.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    // configureApplication() must have left no display name of its own: otherwise this would
    // report that name instead of "probe".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(QStringLiteral("Dotwerk"));
    // With the real name back, the caption must contain "Dotwerk" exactly once, not the program's
    // own name plus a repeat.
    EXPECT_EQ(mainWindowCaption().count(QStringLiteral("Dotwerk")), 1);
}

TEST_F(MainWindowUseTest, SaveDialogsProposeTheirNameAndTheEndingFollowsTheFilter) {
    MainWindow window;
    QTemporaryDir folder;
    // SaveInitDir points the save dialogs at the temporary folder, and the label gives the source
    // save its proposed name.
    appSettings().writeText("SaveInitDir", folder.path().toStdString());
    test::child<QLabel>(window, "lbSourceFontName")->setText(QStringLiteral("DejaVuSans16pt.c"));
    // Each row gives the action to trigger, the name the dialog must propose, what the scripted
    // user types and the file that must appear. For example, "font" typed in the source dialog is
    // written as "font.c", while "other.txt" already has an ending and keeps it.
    const struct {
        const char* action;
        const char* proposed;
        const char* typed;
        const char* written;
    } cases[] = {
        {"actSaveHeader", "lx_fonts.h", "lx_fonts", "lx_fonts.h"},
        {"actSaveSource", "DejaVuSans16pt.c", "font", "font.c"},
        {"actSaveHeader", "lx_fonts.h", "other.txt", "other.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new script per case, so asked holds only the one request made by this trigger.
        test::FileDialogScript dialogs;
        dialogs.type(QString::fromLatin1(c.typed));
        window.findChild<QAction*>(QString::fromLatin1(c.action))->trigger();
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.last().proposedName, QString::fromLatin1(c.proposed));
        EXPECT_EQ(dialogs.last().folder, folder.path());
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString::fromLatin1(c.written))));
    }
    // The header save of "lx_fonts" must not have taken the .c ending of the source filter.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("lx_fonts.c"))));
}

TEST_F(MainWindowUseTest, PickingAnotherFilterChangesTheEnding) {
    // The real dialog, set up as the windows set it up, but not shown.
    QFileDialog dialog;
    FileRequest request;
    request.filters = {QStringLiteral("Pliki źródłowe (*.c)"), QStringLiteral("Pliki nagłówkowe (*.h)")};
    // The suffix comes from the first filter's pattern: "*.c" gives "c".
    setUpFileDialog(dialog, request);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("c"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    dialog.selectNameFilter(request.filters[1]);
    // The dialog is never shown, so the signal a user's choice would send is emitted by hand. The
    // suffix then follows the second filter and becomes "h".
    emit dialog.filterSelected(request.filters[1]);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("h"));
    // A pattern with no ending, such as "*", yields an empty suffix, so nothing is appended.
    EXPECT_EQ(filterSuffix(QStringLiteral("All files (*)")), QString());

    // An open dialog offers existing files only and adds no ending.
    QFileDialog open;
    request.mode = FileRequest::Mode::Open;
    // filterIndex 1 selects the second filter, the header one.
    request.filterIndex = 1;
    setUpFileDialog(open, request);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.selectedNameFilter(), request.filters[1]);
    EXPECT_TRUE(open.defaultSuffix().isEmpty());
}

TEST_F(MainWindowUseTest, DismissedProfileListKeepsTheProfile) {
    writeProfiles();
    // Index 1 in the sorted profile list is b.ini.
    appSettings().writeInt("ProfilNr", 1);
    {
        MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* list = test::child<QComboBox>(window, "ComboBox2");
        ASSERT_EQ(list->currentText(), QStringLiteral("b.ini"));
        // Opening and closing the popup without a choice must not change the selection.
        list->showPopup();
        list->hidePopup();
        EXPECT_EQ(list->currentText(), QStringLiteral("b.ini"));
        // "Ustawienia" then shows that profile, not an empty one.
        ProfileDialog* dialog = window.profileDialog();
        window.openSettings();
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("edSpace"))->text(), QStringLiteral("20"));
        dialog->reject();
        // Rejecting the dialog leaves b.ini's SPACE of 20 in use.
        EXPECT_EQ(window.activeProfile().spacePixels, 20);
        window.close();
    }
    // Checked after the window is destroyed, so the stored index reflects whatever closing the
    // window writes.
    EXPECT_EQ(appSettings().readInt("ProfilNr", -1), 1);
}

TEST_F(MainWindowUseTest, EnterInAProfileFieldAppliesAndKeepsTheIncludeBlock) {
    MainWindow window;
    window.show();
    ProfileDialog* dialog = window.profileDialog();
    window.openSettings();
    // Load the defaults first, so the include block that Apply must keep is known to be
    // defaultIncludeBlock().
    dialog->findChild<QPushButton*>(QStringLiteral("btnLoadDefaults"))->click();
    auto* space = dialog->findChild<QLineEdit*>(QStringLiteral("edSpace"));
    space->setFocus();
    space->setText(QStringLiteral("7"));
    // Return in a line edit must apply the fields and close the dialog, like the Apply button.
    QTest::keyClick(space, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window.activeProfile().includeBlock, defaultIncludeBlock());
    EXPECT_EQ(window.activeProfile().spacePixels, 7);
}
