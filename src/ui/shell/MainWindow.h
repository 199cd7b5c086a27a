// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/OutputProfile.h"
#include "core/shell/Snapshot.h"
#include "ui/fontgen/TextTabController.h"

#include <QMainWindow>
#include <QPointer>

#include <QStringList>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QSplitter;
class QTabWidget;
class QWidget;

namespace dotwerk {

class AboutWindow;
class GraphicsFrame;
class ProfileDialog;
class ProfileStore;
class RgbFrame;

// The main window ("Form1"): the input tabs on the left, the font generator's output on the right.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    OutputProfile& activeProfile() { return profile_; }
    ProfileStore* profiles() const { return profiles_; }
    TextTabController* textTab() const { return textTab_; }
    ProfileDialog* profileDialog() const { return profileDialog_; }
    AboutWindow* aboutWindow() const { return about_; }
    GraphicsFrame* graphicsFrame() const;
    RgbFrame* rgbFrame() const;
    // The tabs' content, made on first use; it stays for the whole run, as the work in it does.
    GraphicsFrame* ensureGraphicsFrame();
    RgbFrame* ensureRgbFrame();

    // Puts work kept by the crash store back into the document of its kind (opening the
    // pixel-font editor or a tab's content as needed). Throws DotwerkError for a snapshot that
    // fits no document.
    void restoreDocument(const Snapshot& snapshot);

    // Loads the profile of that file name from the profile folder into the active profile and puts
    // its spacing values and width mode into the quick settings. An empty name loads nothing real:
    // every field takes its missing-key value.
    void loadProfileByName(const QString& name);
    // The user chose a profile in the list: loaded, unless the profile in use holds values no file
    // holds and the user keeps them when asked; the list then names the profile in use again.
    void chooseProfile(const QString& name);
    // Fills the profile list anew from the profile folder; the profile in use stays chosen.
    void refillProfileList();

    // The two save commands without their dialogs; false (after the error box) when writing failed.
    bool saveSourcePaneTo(const QString& path);
    bool saveHeaderPaneTo(const QString& path);

    void generate();        // "Generuj"
    void openSettings();    // "Ustawienia"
    void showAbout();       // "About"
    void clearAllPanes();   // "clear all"
    // A font file dropped on the text tab: added to the program's fonts and chosen. False when the
    // file holds no font.
    bool addFontFile(const QString& path);

    // Opens a file by its kind: a pixel font (.lxf) through the pixel-font opener, anything else as
    // a picture in the "Konwersja RGB" tab.
    void openFile(const QString& path);
    // How a pixel font file reaches the pixel-font editor (by default: the ZOR window).
    void setPixelFontOpener(std::function<void(const QString&)> opener) { openPixelFont_ = std::move(opener); }
    // Another start asked this copy to come forward: restore it from the task bar and show it.
    void comeForward();
    // What a later start hands over: come forward, then open each file.
    void takeHandOver(const QStringList& files);

signals:
    // The window has closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildLanguageMenu();
    QWidget* buildInputPanel();
    QWidget* buildTextTab();
    QWidget* buildOutputPanel();
    QWidget* buildOptionsArea();
    void buildStatusBar();
    void creationStep();
    void storeSettings();
    void tabChanged(int index);
    bool saveSourcePane();
    void saveHeaderPane();
    bool savePaneTo(const QsciScintilla* pane, const QString& path);
    bool savePaneWithDialog(const QsciScintilla* pane, int filterIndex, const QString& proposedName);
    void fillFontList();
    void quickSettingsClicked(bool checked);
    void showBitmapClicked(bool checked);
    void widthModeChosen(int index);
    void showProfileInUse();
    void showProfileValues();
    void bitsPerPixelChosen(int index);
    void pasteIntoSourcePane();
    void copyFromSourcePane();
    void buildGlyphDocument();
    bool glyphsUnsaved() const;
    bool saveGlyphs();

    OutputProfile profile_;
    ProfileStore* profiles_ = nullptr;
    TextTabWidgets w_;
    TextTabController* textTab_ = nullptr;
    AboutWindow* about_ = nullptr;
    ProfileDialog* profileDialog_ = nullptr;

    QComboBox* profileList_ = nullptr;   // "ComboBox2"
    QFrame* inputHeader_ = nullptr;
    QLabel* inputHeaderLabel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QSplitter* mainSplitter_ = nullptr;
    QWidget* inputPanel_ = nullptr;
    QWidget* outputPanel_ = nullptr;
    QSplitter* paneSplitter_ = nullptr;  // source pane above, lower area below
    QWidget* lowerArea_ = nullptr;
    QWidget* quickGroup_ = nullptr;      // "GroupBox1"
    QWidget* graphicsPage_ = nullptr;
    QWidget* rgbPage_ = nullptr;
    QPointer<GraphicsFrame> graphicsFrame_;
    QPointer<RgbFrame> rgbFrame_;
    // How many glyph corrections the generated source holds, and the saved source file.
    int glyphEditsGenerated_ = 0;
    int glyphEditsSaved_ = 0;
    void openPixelFontInZor(const QString& path);
    std::function<void(const QString&)> openPixelFont_ = [this](const QString& path) { openPixelFontInZor(path); };
};

// The caption of the main window: "Dotwerk", four blanks, the version, eight blanks and a notice.
QString mainWindowCaption();

} // namespace dotwerk
