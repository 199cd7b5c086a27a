// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/HexReader.h"
#include "core/mono/MonoAsset.h"
#include "core/mono/MonoOutput.h"
#include "core/mono/WorkingPicture.h"
#include "ui/shell/AssetActions.h"
#include "core/shell/Snapshot.h"
#include "ui/shell/Dialogs.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTimer;

namespace dotwerk {

class DisplayPresetBox;
class DisplayPreview;
class HexReaderWindow;
class MonoPreviewWindow;
class PixelGridView;

// The content of the "Grafika" tab: created when the tab is first shown, kept for the whole run.
class GraphicsFrame : public QWidget {
    Q_OBJECT
  public:
    explicit GraphicsFrame(QWidget* parent = nullptr);
    ~GraphicsFrame() override;

    // Reads the stored values and builds the picture; run once right after creation.
    void initialise();
    // Stored by the main window at close as "frGRpnl2" and "frGRpnl3".
    int rightPanelWidth() const;
    int picturePanelHeight() const;

    const WorkingPicture& workingPicture() const { return picture_; }
    // The import's handover: the picture's own size, non-black pixels become ink of their row.
    void setPicture(const Picture& picture);
    void recolourPicture();
    // Draws a pasted table into the picture in ink and background, then repaints it.
    HexReadResult drawHexTable(const std::string& text, int width, ByteOrientation orientation);
    // A table with our own header: the picture takes its size and its pixels.
    void drawHeaderTable(const OwnHeaderTable& table);
    // Draws a one-bit picture (a guessed table) at the top left in ink and background, as the HEX
    // reader draws its bytes: pixels beyond the picture are skipped, the rest keep their colours.
    void drawBits(const BitImage& bits);
    HexReaderWindow* hexReader() const;
    // "Open": the "Picture preview" window, modal, with the size fields as the target; with a file
    // (a dropped one) that file is loaded at once.
    MonoPreviewWindow* openPicturePreview(const QString& file = QString());
    MonoPreviewWindow* picturePreview() const;

    // The output settings as the controls show them.
    MonoOutputSettings outputSettings() const;

    // The description the tab stands for: the output settings and display colours of the controls,
    // and, while the picture is still what its import made of a file, that file with the settings
    // of the import (size, crop, level, dithering).
    MonoAsset description() const;
    // Sets the controls and the import settings from a description; the picture stays as it is.
    void setDescription(const MonoAsset& asset);
    // The import window's handover of a file: the file's picture and how it was taken; the tab's
    // picture becomes what core makes of them, the size fields take its size.
    void setImported(const Picture& source, const QString& path, const MonoAsset& settings);
    // The tab's output, from the one function the command line calls. Throws DotwerkError.
    MonoAssetOutput buildOutput() const;
    // The level and dithering the import window starts with (the last ones chosen).
    MonoAsset importSettings() const { return importSettings_; }
    void rememberConversion(std::uint32_t level, DitherMethod dither);

    // "Copy command line" and "Add to dotwerk.ini"; the command line or the manifest's path, or
    // nothing when cancelled.
    QString copyCommandLine();
    QString addToManifest();
    // What the save dialog offers: the chosen format's filter and the table name with its ending.
    FileRequest saveRequest(const QString& startFolder) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void applyPanelSizes();
    void buildTopBar(QWidget* bar);
    QWidget* buildTextBar();
    QWidget* buildLowerPanel();
    void connectControls();

    void redrawGrid();
    void updatePreviewBox();
    void updateDisplayPreview();
    void showPosition(QPoint pixel);

    // The size fields: checked as the user types; a new size is taken when typing rests, on Enter
    // or on a choice from the list.
    std::optional<QSize> validatedSize();
    void sizeEdited();
    void applySize();
    void scaleChanged(int position);
    void rebuildGrid();
    void gridPressed(QPoint pixel, QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void gridDragged(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void gridReleased();
    void paintAt(QPoint pixel, bool ink);
    void refreshAfterDrawing();
    // Ends an action on the picture: repaints and records an undo step.
    void finishAction();
    // Records what changed since the last step as one undo step; a step is unsaved work.
    void recordStep();
    void markSaved();
    // The crash store's view of the tab (GraphicsFrameDocument.cpp).
    void buildDocument();
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);
    QString documentTitle() const;
    void updateUndoButtons();
  public:
    void undo();
    void redo();
    // The picture holds changes that no saved file keeps.
    bool unsavedWork() const { return unsaved_; }

  private:
    void previewText();
    void insertText();
    void copyPicture();
    void pastePicture();
    void displaySettingChanged();
    void whiteBackgroundChanged(bool on);
    void updateDisplayControls();
    void outputFormatChanged();
    void tableNameChanged();
    void openHexReader();

    // The source and description the output is made from: the imported file while the picture is
    // still what core makes of it, otherwise the drawing itself.
    struct OutputSource {
        Picture picture;
        MonoAsset asset;
    };
    OutputSource outputSource() const;
    AssetExport assetExport() const;
    // The size fields follow every change of the picture's size (an import, a preset, undo).
    void showPictureSize();
    // Builds the output, refreshes the statistics and says a warning in the status bar; nothing
    // when a message was shown instead.
    std::optional<MonoAssetOutput> outputForSave();
    std::optional<std::vector<std::string>> buildCTableAndClipboard();
    void showStatistics(const MonoOutput& output);
    void previewCSource();
    bool saveToFile(); // false when nothing was written
    int brushSize() const;

    WorkingPicture picture_;
    std::optional<Picture> importSource_; // the picture of the imported file
    MonoAsset importSettings_;            // its path and how it was taken
    QString lastSavedPath_;
    QSize shownSize_;
    bool unsaved_ = false;
    class Document* document_ = nullptr;
    // The grid shows the picture, or the committed copy while a text preview is on it.
    bool gridShowsCommitted_ = false;
    // A mouse stroke is under way: its pixels become one undo step when the button is let go.
    bool stroking_ = false;
    int scale_ = 5;
    int pendingPanelWidth_ = -1;
    int pendingPictureHeight_ = -1;
    QString lastRebuildWidth_, lastRebuildHeight_;
    int lastRebuildPosition_ = -1;
    QPoint textPixel_{0, 0};
    QPoint textMouse_{0, 0};
    QPoint lastShownPixel_{-1, -1};

    QComboBox* width_ = nullptr;
    QComboBox* height_ = nullptr;
    QSlider* scaleSlider_ = nullptr;
    QLabel* scaleLabel_ = nullptr;
    QComboBox* brush_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QLineEdit* text_ = nullptr;
    QCheckBox* invertText_ = nullptr;
    QFontComboBox* font_ = nullptr;
    QComboBox* fontStyle_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QLabel* xLabel_ = nullptr;
    QLabel* yLabel_ = nullptr;
    QScrollArea* gridArea_ = nullptr;
    PixelGridView* grid_ = nullptr;
    QSplitter* mainSplitter_ = nullptr;
    QSplitter* rightSplitter_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    QWidget* picturePanel_ = nullptr;
    QScrollArea* previewArea_ = nullptr;
    QScrollArea* lowerArea_ = nullptr;
    QLabel* previewBox_ = nullptr;
    DisplayPreview* displayPreview_ = nullptr;
    QCheckBox* twoColour_ = nullptr;
    QCheckBox* whiteBackground_ = nullptr;
    QRadioButton* blue_ = nullptr;
    QRadioButton* white_ = nullptr;
    QGroupBox* orientationGroup_ = nullptr;
    QButtonGroup* orientationButtons_ = nullptr;
    QRadioButton* avrGcc_ = nullptr;
    QRadioButton* binFile_ = nullptr;
    QRadioButton* bmpFile_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    QPushButton* copyCommandButton_ = nullptr;
    QPushButton* addToManifestButton_ = nullptr;
    DisplayPresetBox* presetBox_ = nullptr;
    QCheckBox* rle_ = nullptr;
    QCheckBox* inverted_ = nullptr;
    QCheckBox* includeSize_ = nullptr;
    QWidget* statistics_ = nullptr;
    QLabel* normalSize_ = nullptr;
    QLabel* compressedSize_ = nullptr;
    QLabel* gain_ = nullptr;
    QLabel* percent_ = nullptr;
    QLineEdit* tableName_ = nullptr;
    QLabel* declaration_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QTimer* rebuildTimer_ = nullptr;
    QTimer* textTimer_ = nullptr;
    QTimer* sizeTimer_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    QPushButton* redoButton_ = nullptr;
    QPointer<HexReaderWindow> hexReader_;
    QPointer<MonoPreviewWindow> picturePreview_;
};

} // namespace dotwerk
