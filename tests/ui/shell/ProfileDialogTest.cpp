// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/OutputProfile.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/ProfileDialog.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Utilities.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace dotwerk;

namespace {

class ProfileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::startAfresh(); }

    template <typename T>
    static T* find(QWidget* window, const char* name) {
        return test::child<T>(*window, name);
    }

    QString lastMessage() const {
        const auto& all = recorder_.messages;
        return all.empty() ? QString() : all.back().caption + QLatin1Char('|') + all.back().text;
    }

    test::MessageRecorder recorder_;
};

} // namespace

TEST_F(ProfileDialogTest, OpeningWithoutProfilesShowsMissingKeyValues) {
    MainWindow window;
    test::ModalDialogScript modal;
    modal.then([this](QDialog& shown) {
        QDialog* dialog = &shown;
        EXPECT_EQ(find<QLineEdit>(dialog, "edInterspace")->text(), QStringLiteral("0"));
        EXPECT_EQ(find<QLineEdit>(dialog, "edSpace")->text(), QStringLiteral("0"));
        EXPECT_EQ(find<QComboBox>(dialog, "cbWidthMode")->currentText(), QStringLiteral("Fixed"));
        EXPECT_EQ(find<QComboBox>(dialog, "cbHeightMode")->currentText(), QStringLiteral("Fixed"));
        EXPECT_FALSE(find<QComboBox>(dialog, "cbHeightMode")->isEnabled());
        EXPECT_EQ(find<QLineEdit>(dialog, "edBitmaps")->text(), QStringLiteral("const uint8_t {0}Bitmaps[] PROGMEM"));
        EXPECT_TRUE(find<QsciScintilla>(dialog, "seIncludes")->text().isEmpty());
        // "Otwórz plik profilu" with nothing chosen only warns.
        find<QToolButton>(dialog, "btnOpenProfile")->click();
        EXPECT_EQ(lastMessage(), QStringLiteral(" OSTRZEŻENIE|Brak plików konfiguracyjnych    "));
    });
    window.openSettings();
    EXPECT_EQ(window.windowOpacity(), 1.0);
    // Opening the dialog loaded the (absent) profile: the start values are gone.
    EXPECT_EQ(window.activeProfile().spacePixels, 0);
    EXPECT_TRUE(window.activeProfile().includeBlock.empty());
}

TEST_F(ProfileDialogTest, ApplyCopiesTheDialogIntoTheActiveProfile) {
    MainWindow window;
    test::ModalDialogScript modal;
    modal.then([](QDialog& shown) {
        QDialog* dialog = &shown;
        find<QPushButton>(dialog, "btnLoadDefaults")->click();
        find<QLineEdit>(dialog, "edInterspace")->setText(QStringLiteral("12abc"));
        find<QLineEdit>(dialog, "edSpace")->setText(QStringLiteral("5"));
        find<QComboBox>(dialog, "cbWidthMode")->setCurrentIndex(1);
        find<QLineEdit>(dialog, "ed8bit")->setText(QStringLiteral("unsigned char"));
        find<QPushButton>(dialog, "btnApply")->click();
    });
    window.openSettings();
    const OutputProfile& p = window.activeProfile();
    EXPECT_EQ(p.interspacePixels, 0);
    EXPECT_EQ(p.spacePixels, 5);
    EXPECT_EQ(p.widthMode, 1);
    EXPECT_EQ(p.type8, "unsigned char");
    EXPECT_EQ(p.includeBlock, defaultIncludeBlock());
    // Apply leaves the quick settings as the load at opening set them.
    EXPECT_EQ(find<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("0"));
}

TEST_F(ProfileDialogTest, SaveThenCancelStillChangesTheActiveProfileAndSaveWrites) {
    MainWindow window;
    ProfileDialog* dialog = window.profileDialog();
    test::FileDialogScript dialogs;
    dialogs.cancel();
    dialog->show();
    find<QLineEdit>(dialog, "edSpace")->setText(QStringLiteral("9"));
    find<QToolButton>(dialog, "btnSaveProfile")->click();
    EXPECT_EQ(window.activeProfile().spacePixels, 9);
    EXPECT_EQ(dialogs.last().folder, profileFolder());
    EXPECT_EQ(dialogs.last().defaultSuffix(), QStringLiteral("ini"));
    EXPECT_TRUE(listProfiles(toPath(profileFolder())).empty());

    const QString target = profileFolder() + QStringLiteral("saved.ini");
    dialogs.type(QStringLiteral("saved"));
    find<QToolButton>(dialog, "btnSaveProfile")->click();
    EXPECT_EQ(loadProfile(toPath(target)).spacePixels, 9);
    dialog->hide();
}

TEST_F(ProfileDialogTest, NationalCharactersSwitchIsStoredOnClick) {
    MainWindow window;
    ProfileDialog* dialog = window.profileDialog();
    dialog->show();
    auto* box = find<QCheckBox>(dialog, "cbNationalChars");
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(appSettings().readBool("national_chars", false));
    dialog->hide();
}
