// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in Polish or English, Qt's own dialogs in the same language, and how the language is chosen.
#include "ui/UiTestSupport.h"
#include "ui/shell/Language.h"
#include "ui/shell/MainWindow.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <cstdlib>
#include <string>

using namespace dotwerk;

namespace {

// SetUp and TearDown both clear DOTWERK_LANG, and TearDown installs translations again, so a
// language chosen in one test never reaches the next one.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::startAfresh();
        unsetenv("DOTWERK_LANG");
    }
    void TearDown() override {
        installTranslations(QString());
        unsetenv("DOTWERK_LANG");
    }

    // The captions of the menu bar and of the input tabs, one line.
    static std::string captions(const MainWindow& window) {
        // The top-level menu titles and then the PageControl1 tab captions are joined with '|', so
        // a single comparison checks all of them, accelerator ampersands included.
        QStringList texts;
        for (QAction* action : window.menuBar()->actions()) texts << action->text();
        const auto* tabs = test::child<QTabWidget>(window, "PageControl1");
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        return texts.join(QLatin1Char('|')).toStdString();
    }

    // The text of the Cancel button of Qt's own file dialog.
    static QString fileDialogCancel() {
        // DontUseNativeDialog makes Qt build its own widget dialog, whose QDialogButtonBox
        // findChild can reach. If no box or no Cancel button is found, the result is an empty
        // string, so the comparison fails instead of crashing.
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        return buttons && buttons->button(QDialogButtonBox::Cancel) ? buttons->button(QDialogButtonBox::Cancel)->text()
                                                                      : QString();
    }
};

} // namespace

TEST_F(LanguageTest, WindowsAndQtsOwnDialogsSpeakTheChosenLanguage) {
    // Each MainWindow is built inside its own scope after its install, so its captions come from
    // the language installed just before it.
    ASSERT_TRUE(installTranslations(QStringLiteral("en")));
    {
        MainWindow window;
        EXPECT_EQ(captions(window), "&File|&Settings|&Language|&Help|Text|Graphics|RGB conversion");
    }
    EXPECT_EQ(fileDialogCancel().toStdString(), "Cancel");

    ASSERT_TRUE(installTranslations(QStringLiteral("pl"))) << "Qt's Polish texts (qt6-translations-l10n) are missing";
    {
        MainWindow window;
        EXPECT_EQ(captions(window), "&Plik|&Ustawienia|&Język|Pomo&c|Tekst|Grafika|Konwersja RGB");
    }
    EXPECT_EQ(fileDialogCancel().toStdString(), "Anuluj");
}

TEST_F(LanguageTest, TheEnvironmentOutranksTheSettingWhichOutranksTheLocale) {
    // The expected default follows the system locale, Polish giving "pl" and any other language
    // "en", so the test holds on any machine.
    const QString system = QLocale::system().language() == QLocale::Polish ? QStringLiteral("pl") : QStringLiteral("en");
    EXPECT_EQ(chosenLanguage(), system);
    // The order being checked: the stored setting outranks the locale, the environment outranks
    // the setting, an unknown value in the environment falls back to the setting, and clearing the
    // setting returns to the locale.
    ASSERT_TRUE(keepLanguage(QStringLiteral("pl")));
    EXPECT_EQ(chosenLanguage(), QStringLiteral("pl"));
    setenv("DOTWERK_LANG", "en", 1);
    EXPECT_EQ(chosenLanguage(), QStringLiteral("en"));
    setenv("DOTWERK_LANG", "klingon", 1); // not a language of ours: as if unset
    EXPECT_EQ(chosenLanguage(), QStringLiteral("pl"));
    unsetenv("DOTWERK_LANG");
    ASSERT_TRUE(keepLanguage(QString()));
    EXPECT_EQ(chosenLanguage(), system);
}

TEST_F(LanguageTest, TheLanguageMenuKeepsTheChoiceForTheNextStart) {
    test::MessageRecorder recorder;
    MainWindow window;
    // Triggering the English action stores "en" at once and shows exactly one message. A second
    // window, built afterwards, reads the kept choice and ticks the matching action.
    auto* english = window.findChild<QAction*>(QStringLiteral("actLanguage_en"));
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("actLanguage_system"))->isChecked());
    english->trigger();
    EXPECT_EQ(keptLanguage(), QStringLiteral("en"));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("następnym uruchomieniu")));
    MainWindow next;
    EXPECT_TRUE(next.findChild<QAction*>(QStringLiteral("actLanguage_en"))->isChecked());
}
