// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/OutputProfile.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/ProfileDialog.h"
#include "ui/fontgen/ProfileStore.h"
#include "ui/shell/CNameField.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Utilities.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace dotwerk;

namespace {

// Fixture for the profile dialog tests. Each test starts from test::startAfresh(). recorder_
// collects the messages the windows show and supplies the answer given to questions.
class ProfileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::startAfresh(); }

    // Shorthand for test::child that takes a widget pointer, because the dialog is reached through
    // a pointer.
    template <typename T>
    static T* find(QWidget* window, const char* name) {
        return test::child<T>(*window, name);
    }

    // Joins the last message's caption and text with "|" so one string check covers both, for
    // example " BŁĄD !|Unable to write to…". Gives an empty QString when nothing was shown.
    QString lastMessage() const {
        const auto& all = recorder_.messages;
        return all.empty() ? QString() : all.back().caption + QLatin1Char('|') + all.back().text;
    }

    // alpha: interspace 5, SPACE 4 and an include block of its own; "beta gęś": interspace 6.
    static void writeAlphaAndBeta() {
        QDir().mkpath(profileFolder());
        // Built from a default-constructed OutputProfile, not startValues(). Only the fields set
        // here are checked later.
        OutputProfile alpha;
        alpha.interspacePixels = 5;
        alpha.spacePixels = 4;
        alpha.includeBlock = {"// alpha's own", "#include <stdint.h>"};
        saveProfile(toPath(profileFolder() + QStringLiteral("alpha.ini")), alpha);
        OutputProfile beta;
        beta.interspacePixels = 6;
        beta.spacePixels = 1;
        // The space and the Polish letters in this name check that profile names outside ASCII
        // survive the file round trip and the lists.
        saveProfile(toPath(profileFolder() + QStringLiteral("beta gęś.ini")), beta);
    }

    // The main window's profile list choice as a user makes it.
    static void chooseInMainList(MainWindow& window, const QString& name) {
        auto* list = find<QComboBox>(&window, "ComboBox2");
        const int index = list->findText(name);
        // A name missing from the list stops the helper before anything is selected.
        ASSERT_GE(index, 0) << name.toStdString();
        // setCurrentIndex alone does not send activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand to reach the window's handler.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Lists every item text in order, so both profile lists can be compared whole.
    static QStringList items(QComboBox* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
        return names;
    }

    test::MessageRecorder recorder_;
};

} // namespace

TEST_F(ProfileDialogTest, OpeningShowsTheProfileInUseAndEscapeFromAnyFieldKeepsIt) {
    writeAlphaAndBeta();
    MainWindow window;
    window.show();
    chooseInMainList(window, QStringLiteral("alpha.ini"));
    const OutputProfile before = window.activeProfile();
    ASSERT_EQ(before.interspacePixels, 5);

    ProfileDialog* dialog = window.profileDialog();
    // Escape is tried from a line edit, the include editor, the combo box and a button. Each round
    // reopens the dialog, which must again show alpha's values, not the 99 typed in the round
    // before.
    for (const char* field : {"edSpace", "seIncludes", "cbProfile", "btnApply"}) {
        SCOPED_TRACE(field);
        window.openSettings();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(find<QComboBox>(dialog, "cbProfile")->currentText(), QStringLiteral("alpha.ini"));
        EXPECT_EQ(find<QLineEdit>(dialog, "edInterspace")->text(), QStringLiteral("5"));
        EXPECT_EQ(find<QLineEdit>(dialog, "edSpace")->text(), QStringLiteral("4"));
        EXPECT_EQ(find<QsciScintilla>(dialog, "seIncludes")->text(),
                  QStringLiteral("// alpha's own\r\n#include <stdint.h>"));
        EXPECT_EQ(items(find<QComboBox>(dialog, "cbProfile")),
                  QStringList({QStringLiteral("alpha.ini"), QStringLiteral("beta gęś.ini")}));
        // Something typed, then Escape: nothing of it reaches the profile in use.
        find<QLineEdit>(dialog, "edSpace")->setText(QStringLiteral("99"));
        QWidget* focus = dialog->findChild<QWidget*>(QString::fromLatin1(field));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        // The main window must be back at full opacity once the dialog closes.
        EXPECT_EQ(window.windowOpacity(), 1.0);
        EXPECT_EQ(window.activeProfile(), before);
        EXPECT_EQ(find<QComboBox>(&window, "ComboBox2")->currentText(), QStringLiteral("alpha.ini"));
    }
    // Cancel does the same.
    window.openSettings();
    find<QLineEdit>(dialog, "edInterspace")->setText(QStringLiteral("0"));
    find<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_EQ(window.activeProfile(), before);
}

TEST_F(ProfileDialogTest, WithTwoProfilesTheDialogOpensOnTheOneInUseAndOpeningAnotherWaitsForApply) {
    writeAlphaAndBeta();
    // ProfilNr 0 selects alpha.ini, the first name in the sorted list.
    appSettings().writeInt("ProfilNr", 0);
    MainWindow window;
    window.show();
    ASSERT_EQ(find<QComboBox>(&window, "ComboBox2")->currentText(), QStringLiteral("alpha.ini"));
    ProfileDialog* dialog = window.profileDialog();
    auto* list = find<QComboBox>(dialog, "cbProfile");

    window.openSettings();
    EXPECT_EQ(list->currentText(), QStringLiteral("alpha.ini"));
    list->setCurrentIndex(1);
    find<QToolButton>(dialog, "btnOpenProfile")->click();
    // Opening a file in the dialog only fills the fields: beta's interspace of 6 shows, but the
    // profile in use keeps 5.
    EXPECT_EQ(find<QLineEdit>(dialog, "edInterspace")->text(), QStringLiteral("6"));
    EXPECT_TRUE(recorder_.messages.empty()); // the fields held alpha unchanged: nothing to ask
    EXPECT_EQ(window.activeProfile().interspacePixels, 5); // not before Apply
    dialog->reject();
    EXPECT_EQ(window.activeProfile().interspacePixels, 5);

    window.openSettings();
    // Reopening resets the dialog's list to the profile in use, even though beta was opened before
    // the reject.
    EXPECT_EQ(list->currentText(), QStringLiteral("alpha.ini"));
    list->setCurrentIndex(1);
    find<QToolButton>(dialog, "btnOpenProfile")->click();
    find<QPushButton>(dialog, "btnApply")->click();
    EXPECT_EQ(window.activeProfile().interspacePixels, 6);
    EXPECT_EQ(find<QComboBox>(&window, "ComboBox2")->currentText(), QStringLiteral("beta gęś.ini"));
    // Applied values reach the quick settings, which would otherwise bring the old ones back.
    EXPECT_EQ(find<QLineEdit>(&window, "Edit7")->text(), QStringLiteral("6"));
    // After Apply the values in use are exactly beta's file, so they count as unedited.
    EXPECT_FALSE(window.profiles()->activeEdited());
}

TEST_F(ProfileDialogTest, EditedValuesAreNotDroppedWithoutAQuestion) {
    writeAlphaAndBeta();
    MainWindow window;
    window.show();
    chooseInMainList(window, QStringLiteral("alpha.ini"));
    ProfileDialog* dialog = window.profileDialog();
    window.openSettings();
    // Typing 9 makes the fields differ from alpha's stored SPACE of 4. Opening another file now
    // has something to lose.
    find<QLineEdit>(dialog, "edSpace")->setText(QStringLiteral("9"));

    // In the dialog: opening another file asks; No keeps the typed value.
    auto* list = find<QComboBox>(dialog, "cbProfile");
    list->setCurrentIndex(1);
    recorder_.questionAnswer = QMessageBox::No;
    find<QToolButton>(dialog, "btnOpenProfile")->click();
    ASSERT_EQ(recorder_.messages.size(), 1u);
    EXPECT_EQ(recorder_.messages.back().form, MessageForm::Question);
    EXPECT_TRUE(recorder_.messages.back().text.contains(QStringLiteral("beta gęś.ini")));
    EXPECT_EQ(find<QLineEdit>(dialog, "edSpace")->text(), QStringLiteral("9"));
    list->setCurrentIndex(0);
    // Applying 9 under alpha's name leaves values no file holds, so activeEdited becomes true.
    find<QPushButton>(dialog, "btnApply")->click();
    EXPECT_EQ(window.activeProfile().spacePixels, 9);
    EXPECT_TRUE(window.profiles()->activeEdited());

    // In the main list: No keeps the values and the list names alpha again; Yes loads.
    chooseInMainList(window, QStringLiteral("beta gęś.ini"));
    EXPECT_EQ(recorder_.messages.size(), 2u);
    EXPECT_EQ(window.activeProfile().spacePixels, 9);
    EXPECT_EQ(find<QComboBox>(&window, "ComboBox2")->currentText(), QStringLiteral("alpha.ini"));
    recorder_.questionAnswer = QMessageBox::Yes;
    // Third message, answered Yes: beta is loaded and its interspace of 6 takes effect.
    chooseInMainList(window, QStringLiteral("beta gęś.ini"));
    EXPECT_EQ(window.activeProfile().interspacePixels, 6);
    EXPECT_EQ(find<QComboBox>(&window, "ComboBox2")->currentText(), QStringLiteral("beta gęś.ini"));
    // Values as their file holds them: another choice asks nothing.
    chooseInMainList(window, QStringLiteral("alpha.ini"));
    // beta's values match its file, so this choice asks nothing and the count stays at 3.
    EXPECT_EQ(recorder_.messages.size(), 3u);
}

TEST_F(ProfileDialogTest, RenameAndDeleteReachBothListsAndTheProfileInUseFollows) {
    writeAlphaAndBeta();
    MainWindow window;
    window.show();
    chooseInMainList(window, QStringLiteral("alpha.ini"));
    auto* mainList = find<QComboBox>(&window, "ComboBox2");
    ProfileDialog* dialog = window.profileDialog();
    auto* list = find<QComboBox>(dialog, "cbProfile");
    window.openSettings();

    // The rename dialog offers the current name; each step types a new one and accepts it.
    QString offered;
    // Builds one scripted answer to the rename dialog. It records the offered name, then types
    // name and accepts. name is captured by value because the QString passed in is a temporary,
    // gone before the dialog runs.
    const auto typeName = [&](const QString& name) {
        return [&offered, name](QDialog& shown) {
            auto& input = static_cast<QInputDialog&>(shown);
            offered = input.textValue();
            input.setTextValue(name);
            input.accept();
        };
    };
    // The three answers are used in order, one for each modal dialog the rename button opens.
    test::ModalDialogScript modal;
    modal.then(typeName(QStringLiteral("a/b")))
        .then(typeName(QStringLiteral("beta gęś")))
        .then(typeName(QStringLiteral("  gamma ")));
    // A name with a character no file name may hold is refused, naming it; nothing is renamed.
    find<QToolButton>(dialog, "btnRenameProfile")->click();
    // First rename, "a/b": refused, with the message naming the slash.
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("character /"))) << lastMessage().toStdString();
    // Another profile's name is refused too.
    find<QToolButton>(dialog, "btnRenameProfile")->click();
    EXPECT_TRUE(QFileInfo::exists(profileFolder() + QStringLiteral("alpha.ini")));

    // Third rename, "  gamma ": trimmed, given .ini and accepted as gamma.ini. offered,
    // overwritten on each step, shows the dialog proposed alpha.ini with its ending.
    find<QToolButton>(dialog, "btnRenameProfile")->click();
    EXPECT_EQ(offered, QStringLiteral("alpha.ini"));
    EXPECT_TRUE(QFileInfo::exists(profileFolder() + QStringLiteral("gamma.ini")));
    EXPECT_FALSE(QFileInfo::exists(profileFolder() + QStringLiteral("alpha.ini")));
    const QStringList renamed = {QStringLiteral("beta gęś.ini"), QStringLiteral("gamma.ini")};
    // Both lists stay sorted, and the profile in use follows the rename without counting as
    // edited.
    EXPECT_EQ(items(list), renamed);
    EXPECT_EQ(items(mainList), renamed);
    EXPECT_EQ(list->currentText(), QStringLiteral("gamma.ini"));
    EXPECT_EQ(mainList->currentText(), QStringLiteral("gamma.ini"));
    EXPECT_EQ(window.profiles()->activeName(), QStringLiteral("gamma.ini"));
    EXPECT_FALSE(window.profiles()->activeEdited());

    // Deleting asks first; No deletes nothing.
    const std::size_t asked = recorder_.messages.size();
    list->setCurrentIndex(list->findText(QStringLiteral("beta gęś.ini")));
    recorder_.questionAnswer = QMessageBox::No;
    find<QToolButton>(dialog, "btnDeleteProfile")->click();
    // Deleting asks a question; with No exactly one more message is recorded and the file stays.
    EXPECT_EQ(recorder_.messages.size(), asked + 1);
    EXPECT_TRUE(QFileInfo::exists(profileFolder() + QStringLiteral("beta gęś.ini")));
    recorder_.questionAnswer = QMessageBox::Yes;
    find<QToolButton>(dialog, "btnDeleteProfile")->click();
    EXPECT_FALSE(QFileInfo::exists(profileFolder() + QStringLiteral("beta gęś.ini")));
    EXPECT_EQ(items(mainList), QStringList{QStringLiteral("gamma.ini")});
    EXPECT_EQ(mainList->currentText(), QStringLiteral("gamma.ini"));

    // Deleting the profile in use keeps its values in use, held by no file: the list names none.
    list->setCurrentIndex(0);
    find<QToolButton>(dialog, "btnDeleteProfile")->click();
    EXPECT_TRUE(items(mainList).isEmpty());
    EXPECT_EQ(mainList->currentIndex(), -1);
    // The values in use are still alpha's interspace of 5, now held by no file, so they count as
    // edited.
    EXPECT_EQ(window.activeProfile().interspacePixels, 5);
    EXPECT_TRUE(window.profiles()->activeEdited());
    dialog->reject();
}

TEST_F(ProfileDialogTest, AProfileSavedWhileTheDialogIsOpenIsListedAtOnceInBothLists) {
    writeAlphaAndBeta();
    MainWindow window;
    window.show();
    chooseInMainList(window, QStringLiteral("alpha.ini"));
    const OutputProfile inUse = window.activeProfile();
    auto* mainList = find<QComboBox>(&window, "ComboBox2");
    ProfileDialog* dialog = window.profileDialog();
    window.openSettings();

    find<QLineEdit>(dialog, "edSpace")->setText(QStringLiteral("12"));
    test::FileDialogScript dialogs;
    // The script types "delta"; the save adds the .ini ending.
    dialogs.type(QStringLiteral("delta"));
    find<QToolButton>(dialog, "btnSaveProfile")->click();
    // The save dialog proposes the name of the profile in use, in the profile folder.
    EXPECT_EQ(dialogs.last().proposedName, QStringLiteral("alpha.ini"));
    EXPECT_EQ(dialogs.last().folder, profileFolder());
    EXPECT_EQ(loadProfile(toPath(profileFolder() + QStringLiteral("delta.ini"))).spacePixels, 12);
    // The new file appears at once in the main list, in sorted place.
    EXPECT_EQ(items(mainList), QStringList({QStringLiteral("alpha.ini"), QStringLiteral("beta gęś.ini"),
                                            QStringLiteral("delta.ini")}));
    EXPECT_EQ(find<QComboBox>(dialog, "cbProfile")->currentText(), QStringLiteral("delta.ini"));
    // Saving is not applying: the main list still names the profile whose values are in use.
    EXPECT_EQ(mainList->currentText(), QStringLiteral("alpha.ini"));
    EXPECT_EQ(window.activeProfile(), inUse);
    find<QPushButton>(dialog, "btnApply")->click();
    EXPECT_EQ(mainList->currentText(), QStringLiteral("delta.ini"));
    EXPECT_EQ(window.activeProfile().spacePixels, 12);
    // delta.ini holds exactly the applied values, so nothing is marked edited.
    EXPECT_FALSE(window.profiles()->activeEdited());

    // A save over the file in use makes its values the file's: nothing left to ask about.
    window.openSettings();
    find<QLineEdit>(dialog, "edSpace")->setText(QStringLiteral("13"));
    // choose picks a full path, here the file already in use, instead of typing a name.
    dialogs.choose(profileFolder() + QStringLiteral("delta.ini"));
    find<QToolButton>(dialog, "btnSaveProfile")->click();
    find<QPushButton>(dialog, "btnApply")->click();
    // The save over delta.ini stored 13, so after Apply the values in use match their file again.
    EXPECT_FALSE(window.profiles()->activeEdited());
    // A file that cannot be written is reported and changes nothing.
    window.openSettings();
    // The folder does not exist, so the write fails and the message starts with the error caption.
    dialogs.choose(profileFolder() + QStringLiteral("no such folder/x.ini"));
    find<QToolButton>(dialog, "btnSaveProfile")->click();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral(" BŁĄD !|Unable to write to"))) << lastMessage().toStdString();
    dialog->reject();
}

TEST_F(ProfileDialogTest, WithoutProfilesTheStartValuesShowAndOpenWarns) {
    MainWindow window;
    ProfileDialog* dialog = window.profileDialog();
    window.openSettings();
    // With no profile files the dialog shows the start values: interspace 3, SPACE 2, width mode
    // "Fixed".
    EXPECT_EQ(find<QLineEdit>(dialog, "edInterspace")->text(), QStringLiteral("3"));
    EXPECT_EQ(find<QLineEdit>(dialog, "edSpace")->text(), QStringLiteral("2"));
    EXPECT_EQ(find<QComboBox>(dialog, "cbWidthMode")->currentText(), QStringLiteral("Fixed"));
    EXPECT_FALSE(find<QComboBox>(dialog, "cbHeightMode")->isEnabled());
    EXPECT_EQ(find<QLineEdit>(dialog, "edBitmaps")->text(), QStringLiteral("const uint8_t {0}Bitmaps[] PROGMEM"));
    QStringList start;
    // The start include block is stored in CP1250, so each line is decoded before being joined
    // with CRLF as the editor shows it.
    for (const auto& line : startIncludeBlock()) start << fromCp1250(line);
    EXPECT_EQ(find<QsciScintilla>(dialog, "seIncludes")->text(), start.join(QStringLiteral("\r\n")));
    // Open, rename and delete each have no file to act on, and each shows the same warning.
    for (const char* button : {"btnOpenProfile", "btnRenameProfile", "btnDeleteProfile"}) {
        find<QToolButton>(dialog, button)->click();
        EXPECT_EQ(lastMessage(), QStringLiteral(" OSTRZEŻENIE|Brak plików konfiguracyjnych    "));
    }
    dialog->reject();
    // Rejecting leaves exactly the start values in use.
    EXPECT_EQ(window.activeProfile(), OutputProfile::startValues());
}

TEST_F(ProfileDialogTest, ApplyCopiesTheDialogIntoTheActiveProfile) {
    MainWindow window;
    ProfileDialog* dialog = window.profileDialog();
    window.openSettings();
    // Load the defaults first so the include block checked after Apply is known.
    find<QPushButton>(dialog, "btnLoadDefaults")->click();
    find<QLineEdit>(dialog, "edInterspace")->setText(QStringLiteral("12abc"));
    find<QLineEdit>(dialog, "edSpace")->setText(QStringLiteral("5"));
    find<QComboBox>(dialog, "cbWidthMode")->setCurrentIndex(1);
    find<QLineEdit>(dialog, "ed8bit")->setText(QStringLiteral("unsigned char"));
    find<QPushButton>(dialog, "btnApply")->click();
    const OutputProfile& p = window.activeProfile();
    // "12abc" is not a whole number, and Apply stores 0 for it.
    EXPECT_EQ(p.interspacePixels, 0);
    EXPECT_EQ(p.spacePixels, 5);
    EXPECT_EQ(p.widthMode, 1);
    EXPECT_EQ(p.type8, "unsigned char");
    EXPECT_EQ(p.includeBlock, defaultIncludeBlock());
    // Edit1 in the main window shows SPACE, so applied values reach the quick settings.
    EXPECT_EQ(find<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("5"));
}

TEST_F(ProfileDialogTest, NationalCharactersSwitchIsStoredWhateverTicksIt) {
    MainWindow window;
    ProfileDialog* dialog = window.profileDialog();
    window.openSettings();
    auto* box = find<QCheckBox>(dialog, "cbNationalChars");
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    // Each readBool default is the opposite of the expected value, so a value that was never
    // stored fails the check. The switch is stored at once, with no Apply.
    EXPECT_TRUE(appSettings().readBool("national_chars", false));
    // The keyboard (and a screen reader's toggle) take the same path as the mouse.
    box->setFocus();
    // Space on the focused box toggles it back, and the stored value follows.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(appSettings().readBool("national_chars", true));
    // A toggle from code, as a screen reader would send, takes the same path.
    box->toggle();
    EXPECT_TRUE(appSettings().readBool("national_chars", false));
    dialog->reject();
}

TEST_F(ProfileDialogTest, DeclarationsAreCheckedAsTypedAndApplyRefusesWhatWouldNotCompile) {
    MainWindow window;
    window.show();
    ProfileDialog* dialog = window.profileDialog();
    window.openSettings();
    auto* bitmaps = find<QLineEdit>(dialog, "edBitmaps");
    bitmaps->setFocus();
    // end(false) puts the cursor at the end without selecting, so a typed character would be
    // appended, not replace the text.
    bitmaps->end(false);
    // Key code 0 with only a text, so the field sees just the character ę, as an input method
    // would send it.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u0119"));
    QApplication::sendEvent(bitmaps, &typed);
    EXPECT_EQ(bitmaps->text(), QStringLiteral("const uint8_t {0}Bitmaps[] PROGMEM"));
    // The refusal quotes the refused letter.
    EXPECT_TRUE(lastRefusal(bitmaps).contains(QStringLiteral("\u201E\u0119\u201D")));

    bitmaps->setText(QStringLiteral("const uint16_t {0}Bitmaps[] PROGMEM"));
    // A declaration that parses but has the wrong element type is reported as typed in lbProblem,
    // before Apply.
    const QString problem = find<QLabel>(dialog, "lbProblem")->text();
    EXPECT_TRUE(problem.contains(QStringLiteral("uint8_t or unsigned char"))) << problem.toStdString();
    find<QPushButton>(dialog, "btnApply")->click();
    // Apply with a problem shows an error and keeps the dialog open. The old declaration stays in
    // use.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral(" BŁĄD !|Bitmaps:"))) << lastMessage().toStdString();
    EXPECT_EQ(window.activeProfile().bitmapsDecl, "const uint8_t {0}Bitmaps[] PROGMEM");

    // A different name pattern is accepted: the problem label clears and Apply closes the dialog.
    bitmaps->setText(QStringLiteral("const uint8_t {0}_bm[] PROGMEM"));
    EXPECT_TRUE(find<QLabel>(dialog, "lbProblem")->text().isEmpty());
    find<QPushButton>(dialog, "btnApply")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window.activeProfile().bitmapsDecl, "const uint8_t {0}_bm[] PROGMEM");
}
