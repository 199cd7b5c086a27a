// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/zor/ZorExport.h"
#include "core/zor/ZorFont.h"
#include "core/zor/ZorHistory.h"
#include "core/zor/ZorImport.h"
#include "core/zor/ZorView.h"
#include "core/shell/Snapshot.h"
#include "ui/fontgen/TextTabController.h"
#include "ui/zor/CharImportWindow.h"
#include "ui/zor/FontExportWindow.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QWidget;

namespace dotwerk {

class FreeTypeRenderer;
class ZorCharList;
class ZorGridWidget;
class ZorPreviewWidget;
class ZorWallpaper;

using ZorHandOver = TextTabController::ZorHandOver;

// "ZOR" ("UserSmallFontGen"): the Davud Ezev Azodovudo, the editor of small pixel fonts. Holds one
// font, draws it on an enlarged grid, runs the editing tools, opens and saves .lxf files, imports
// characters from system fonts and exports C source.
class ZorWindow : public QMainWindow {
    Q_OBJECT
  public:
    // `mainWindow` is hidden or shown as "Hide Dotwerk on start" says, and shown again on close.
    // With a hand-over that carries a character set the window runs New font with it when first shown.
    explicit ZorWindow(QWidget* mainWindow, const ZorHandOver& handOver = {});
    ~ZorWindow() override;

    const zor::ZorModel& model() const { return model_; }
    const zor::ZorHistory& history() const { return history_; }
    zor::ZorExportOptions& exportOptions() { return exportOptions_; }
    zor::ZorImportState& importState() { return importState_; }
    ZorGridWidget* grid() const { return grid_; }
    ZorPreviewWidget* preview() const { return preview_; }
    ZorCharList* charList() const { return list_; }
    FontExportWindow* exportWindow() const { return export_; }
    CharImportWindow* importWindow() const { return import_; }
    bool fontCreated() const { return fontCreated_; }

    void setWaitSignMs(int ms) { waitSignMs_ = ms; }

    // The actions, as the tool bar and the menus run them.
    void newFont();
    void openFont();
    bool openFontFile(const QString& path); // the read after the dialog; false after the error box
    // A new font of a BDF font's bitmaps; importBdfFile is false after the error box.
    void importBdf();
    bool importBdfFile(const QString& path);
    // The font as a BDF file; the character on the grid is written into the font first.
    bool exportBdf();
    // Writes the character on the grid into the font first, so that the file holds what is shown;
    // false when nothing was written.
    bool saveFont();
    // Work that no file keeps: a changed font, or a character drawn but not written.
    bool unsavedWork() const { return model_.editor().fontUnsaved || model_.editor().charDirty; }
    void selectChar(int row); // a mouse press on a row of the character list
    void exportC(zor::ByteOrientation orientation);
    void importChar();        // "import"
    void renderCurrentChar(); // a rendering asked for by the import tool
    void importAll();         // "Try import all"
    void undo();
    void redo();
    void useWallpaperToggled(bool on);
    void loadWallpaper();
    void hideMainToggled(bool on);

    // Runs an editing operation as one step of the history and shows its result.
    enum Refresh { ImageOnly = 0, FontShape = 1, NewScale = 2, ListPattern = 4 };
    void edit(const std::function<void()>& operation, int refresh = ImageOnly);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Building (ZorWindow.cpp, ZorToolPanel.cpp)
    void buildActions();
    void buildMenus();
    QWidget* buildToolBarTitle();
    QWidget* buildFields();
    QWidget* buildMouseHelp();
    QWidget* buildRightPanel();
    QWidget* buildToolPanel();
    QWidget* buildUserColours();
    void buildStatusBar();

    // State shown (ZorWindowActions.cpp)
    void refreshAll(int refresh);
    void refreshStatusBar();
    void syncFieldsFromFont();
    void fieldEdited(QSpinBox* field);
    void clearPending();
    void setFontActionsEnabled(bool on);
    void updateUndoActions();
    void applyColours();
    void fontShapeChangedForExport(bool nameToo); // the export window follows the font's shape
    void showWaitSign();
    void afterHistoryStep();
    bool askToLoseFont(); // the question of New font and Open Font; true to go on
    void fontReplaced(const zor::ZorModel& before); // after a font was read: actions, list, grid
    std::string fieldName() const;
    const CharacterSet& chosenCharset() const; // the set of the drop-down
    // The crash store's view of the editor (ZorWindowDocument.cpp).
    void buildDocument();
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

    QWidget* mainWindow_;
    ZorHandOver handOver_;
    bool handOverPending_ = false;
    zor::ZorModel model_;
    zor::ZorHistory history_;
    zor::ZorExportOptions exportOptions_;
    zor::ZorImportState importState_;
    zor::ZorColours colours_;
    std::unique_ptr<FreeTypeRenderer> renderer_;
    bool fontCreated_ = false;
    bool settingFields_ = false;
    int patternWidth_ = 8;
    int waitSignMs_ = 600;
    bool firstShow_ = true;
    bool discarded_ = false; // quitting gave the unsaved work up: closing asks nothing
    class Document* document_ = nullptr;

    QPointer<FontExportWindow> export_;
    QPointer<CharImportWindow> import_;

    // actions
    QAction* actNew_ = nullptr;
    QAction* actOpen_ = nullptr;
    QAction* actSave_ = nullptr;
    QAction* actImportBdf_ = nullptr;
    QAction* actExportBdf_ = nullptr;
    QAction* actCopy_ = nullptr;
    QAction* actCut_ = nullptr;
    QAction* actPaste_ = nullptr;
    QAction* actImport_ = nullptr;
    QAction* actWrite_ = nullptr;
    QAction* actErase_ = nullptr;
    QAction* actT2B_ = nullptr;
    QAction* actB2T_ = nullptr;
    QAction* actL2R_ = nullptr;
    QAction* actR2L_ = nullptr;
    QAction* actUndo_ = nullptr;
    QAction* actRedo_ = nullptr;
    QAction* actDelete_ = nullptr;
    QAction* actUseWallpaper_ = nullptr;
    QAction* actLoadWallpaper_ = nullptr;
    QAction* actHideMain_ = nullptr;
    QAction* actMouseHelp_ = nullptr;

    // controls
    ZorCharList* list_ = nullptr;
    ZorGridWidget* grid_ = nullptr;
    ZorPreviewWidget* preview_ = nullptr;
    ZorWallpaper* wallpaper_ = nullptr;
    QScrollArea* editArea_ = nullptr;
    QSpinBox* fromField_ = nullptr;
    QSpinBox* toField_ = nullptr;
    QSpinBox* widthField_ = nullptr;
    QSpinBox* heightField_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QComboBox* charsetField_ = nullptr;
    QSpinBox* gridField_ = nullptr;
    QCheckBox* mouseHelpBox_ = nullptr;
    QWidget* mouseHelpBar_ = nullptr;
    QWidget* sourceTextPanel_ = nullptr;
    QPlainTextEdit* sourceText_ = nullptr;
    QComboBox* previewColours_ = nullptr;
    QWidget* toolPanel_ = nullptr;
    QGroupBox* columnsGroup_ = nullptr;
    QGroupBox* rowsGroup_ = nullptr;
    QGroupBox* userColours_ = nullptr;
    QComboBox* pixelColour_ = nullptr;
    QComboBox* backgroundColour_ = nullptr;
    QComboBox* frameColour_ = nullptr;
    QRadioButton* oneChar_ = nullptr;
    QLabel* status_[11] = {};
};

} // namespace dotwerk
