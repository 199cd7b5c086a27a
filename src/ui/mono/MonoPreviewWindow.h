// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/PicturePreview.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

namespace dotwerk {

class DesktopCaptureWindow;
class SelectionView;

// "Picture preview": brings a picture in from a file, the screen or the picture clipboard, zooms
// it, takes the whole of it or a region of the target size, turns it black and white and hands
// the result to the graphics tab. The pictures and their rules live in PicturePreview.
class MonoPreviewWindow : public QDialog {
    Q_OBJECT
  public:
    // Target size W x H; mainWindow is hidden during a desktop capture and shown again at the end.
    // The level and dithering start as the graphics tab last had them.
    MonoPreviewWindow(int width, int height, QWidget* mainWindow, QWidget* parent = nullptr,
                      std::uint32_t level = kDefaultLevelBgr, DitherMethod dither = DitherMethod::Level);
    ~MonoPreviewWindow() override;

    // What "Open file" does once a file was chosen (also a dropped file).
    void openFile(const QString& path);
    // The screen capture's handover: the view becomes the captured picture.
    void showCapture(const Picture& picture);

    const PicturePreview& preview() const { return preview_; }
    DesktopCaptureWindow* captureWindow() const;

    // "OK": what is handed back (the graphics tab's setImported or setPicture).
    std::function<void(const PicturePreview::HandBack&)> onAccepted;
    // A new level or dithering, which the graphics tab remembers for the next opening.
    std::function<void(std::uint32_t level, DitherMethod dither)> onConversion;

    void done(int result) override;

  private:
    void buildWidgets();
    void openFileClicked();
    void captureClicked();
    void zoomChanged(int zoom);
    void originalSizeClicked();
    void fitClicked();
    void convert();
    void okClicked();
    void showView();
    void showResult();
    void showMainWindow();

    PicturePreview preview_;
    QWidget* mainWindow_;
    bool hidMainWindow_ = false;
    QPointer<DesktopCaptureWindow> capture_;

    QScrollArea* viewArea_ = nullptr;
    SelectionView* view_ = nullptr;
    QSlider* zoom_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QSlider* level_ = nullptr;
    QComboBox* dither_ = nullptr;
    QLabel* result_ = nullptr;
};

} // namespace dotwerk
