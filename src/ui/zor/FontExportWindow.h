// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/zor/ZorAsset.h"
#include "core/zor/ZorExport.h"
#include "ui/shell/AssetActions.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QsciScintilla;

namespace dotwerk {

// "Font Export " ("FontExport"): the ZOR's C texts in three panes, with the code range, the spacing
// numbers and the options of the next run, and the commands that copy and save the texts.
class FontExportWindow : public QWidget {
    Q_OBJECT
  public:
    FontExportWindow(const zor::ZorModel& model, zor::ZorExportOptions& options, QWidget* zorWindow);

    // The size label, the range fields (limited to the font's codes and set to all of them) and the
    // spacing fields from the options.
    void refreshLabels();
    void setTexts(const zor::ZorExportTexts& texts);
    void setNameText(const QString& text);
    // The options the window decides for each run: the down space and the "$" bytes.
    void readRunOptions(zor::ZorExportOptions& options) const;
    // Runs the generator with the last orientation and the window's range; false when nothing ran.
    bool regenerate(zor::ZorExportTexts& texts);

    // The description of the texts shown: the font (saved first as a .lxf file: the editor's font
    // exists in the window), the orientation of the last run, the range and the choices.
    zor::ZorAsset description() const;
    // "Copy command line" and "Add to dotwerk.ini"; the command line or the manifest's path, or
    // nothing when cancelled.
    QString copyCommandLine();
    QString addToManifest();

    // The three save commands with their dialogs (the bottom "Save" on either page, the upper "Save").
    void saveBottom();
    void savePairedSource();
    void copyCodeToClipboard();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWidgets();
    void pageChanged(int page);
    void refreshAllPanes();
    AssetExport assetExport() const;
    void saveWithDialog(const QsciScintilla* pane, const char* settingName, const QString& filter,
                        const QString& suffix);

    const zor::ZorModel& model_;
    zor::ZorExportOptions& options_;
    bool setting_ = false;

    QLineEdit* name_ = nullptr;
    QLabel* size_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QsciScintilla* single_ = nullptr;
    QsciScintilla* pairedSource_ = nullptr;
    QsciScintilla* pairedHeader_ = nullptr;
    QGroupBox* spaceGroup_ = nullptr;
    QGroupBox* optionsGroup_ = nullptr;
    QSpinBox* downSpace_ = nullptr;
    QSpinBox* interspace_ = nullptr;
    QSpinBox* space_ = nullptr;
    QCheckBox* includeWidth_ = nullptr;
    QCheckBox* delphi_ = nullptr;
    QPushButton* copyCode_ = nullptr;
};

} // namespace dotwerk
