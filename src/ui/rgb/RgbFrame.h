// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rgb/RgbAsset.h"
#include "core/rgb/RgbConverter.h"
#include "ui/shell/AssetActions.h"
#include "core/shell/Snapshot.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSplitter;

namespace dotwerk {

class RgbPictureView;

// The content of the "Konwersja RGB" tab: created when the tab is first shown, kept for the whole run.
class RgbFrame : public QWidget {
    Q_OBJECT
  public:
    explicit RgbFrame(QWidget* parent = nullptr);
    ~RgbFrame() override;

    // Reads the stored values; run once right after creation.
    void initialise();
    // Stored by the main window at close as "frkRGBpnl2" and "frkRGBpnl1".
    int rightPanelWidth() const;
    int previewPanelHeight() const;

    // What "Open" and "Save as RGB" do once their dialogs gave a path.
    void openPicture(const QString& path);
    bool saveRgbFile(const QString& path); // false when nothing was written
    // "Save as RGB" to a file, with its dialog; false when nothing was written.
    bool saveWithDialog();
    // The LCD preview was made from a picture and no saved file holds it yet.
    bool unsavedWork() const { return unsaved_; }

    const RgbConverter& converter() const { return converter_; }

    // The description the tab stands for: the opened file, how the preview is taken from it, and
    // the format, comment and C text choices of the controls.
    RgbAsset description() const;
    // The tab's output, from the one function the command line calls. Throws DotwerkError.
    RgbAssetOutput buildOutput() const;
    // "Copy command line" and "Add to dotwerk.ini"; the command line or the manifest's path, or
    // nothing when cancelled.
    QString copyCommandLine();
    QString addToManifest();
    // The path of the last picture opened on this tab, kept for the whole run.
    static QString lastOpenedPath();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A picture file dropped on the tab opens as "Open" does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildWidgets();
    QWidget* buildRightBottom();
    void openClicked();
    void zoomChanged(int zoom);
    void originalSizeClicked();
    void fitClicked();
    void asOriginalToggled(bool ticked);
    void lcdSizeChanged();
    void formatChanged(int index);
    void saveClicked();
    AssetExport assetExport() const;
    // A picture is open and taken into the preview; a warning says what to do when not.
    bool hasPictureToExport();
    void selectionPressed(QPoint at);
    void selectionDragged(QPoint at);
    void selectionReleased();

    void showView();
    void showPreview();
    // Runs one conversion with the "busy" label and cursor; reports a failure (false).
    template <typename Work> bool convert(Work&& work);
    // The LCD preview changed: with a picture behind it, that is work to keep.
    void previewChanged();
    // The crash store's view of the tab (RgbFrameDocument.cpp).
    void buildDocument();
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

    RgbConverter converter_;
    bool unsaved_ = false;
    class Document* document_ = nullptr;
    int storedRightWidth_ = 300;
    int storedPreviewHeight_ = 177;
    bool firstShow_ = true;

    QLineEdit* comment_ = nullptr;
    QSplitter* mainSplitter_ = nullptr;
    QSplitter* rightSplitter_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    QWidget* previewPanel_ = nullptr;
    QScrollArea* viewArea_ = nullptr;
    RgbPictureView* view_ = nullptr;
    RgbPictureView* preview_ = nullptr;
    QSlider* zoomBar_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QComboBox* widthBox_ = nullptr;
    QComboBox* heightBox_ = nullptr;
    QCheckBox* asOriginal_ = nullptr;
    QGroupBox* byteOrder_ = nullptr;
    QRadioButton* bigEndian_ = nullptr;
    QComboBox* format_ = nullptr;
    QCheckBox* headerOnly_ = nullptr;
    QCheckBox* noHeader_ = nullptr;
};

} // namespace dotwerk
