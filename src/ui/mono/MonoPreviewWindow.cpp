// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/MonoPreviewWindow.h"

#include "core/mono/WorkingPicture.h"
#include "core/rgb/RgbFormat.h"
#include "platform/rgb/RgbSource.h"
#include "core/shell/Error.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "ui/mono/DesktopCaptureWindow.h"
#include "ui/mono/SelectionView.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/PictureFilter.h"
#include "ui/shell/Utilities.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace dotwerk {

namespace {

// This sets the object name and returns the same pointer, so a widget can be named where it is
// created.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The folder remembered under "frmGRopd1" is written by openFile. It falls back to startFolder
// when nothing is stored.
QString openFolder() {
    const std::string folder = appSettings().readText("frmGRopd1", "");
    return folder.empty() ? startFolder() : QString::fromStdString(folder);
}

} // namespace

MonoPreviewWindow::MonoPreviewWindow(int width, int height, QWidget* mainWindow, QWidget* parent,
                                     std::uint32_t level, DitherMethod dither)
    : QDialog(parent), preview_(width, height), mainWindow_(mainWindow) {
    // The conversion is set before the widgets are built, because the level slider and the dither
    // box take their starting values from the preview.
    preview_.setConversion(level, dither);
    setObjectName(QStringLiteral("frmMonoPreview"));
    setWindowTitle(QStringLiteral("Picture preview"));
    // Application-modal, although it is opened with show(). Other windows are blocked, but the
    // caller does not wait.
    setWindowModality(Qt::ApplicationModal);
    buildWidgets();
    resize(900, 640);
    // The first result is shown straight away, before any picture is loaded.
    showResult();
}

MonoPreviewWindow::~MonoPreviewWindow() {
    // The capture window is deleted if it is still alive. If it is already gone, the guarded
    // pointer gives null and nothing is deleted.
    delete capture_.data();
}

DesktopCaptureWindow* MonoPreviewWindow::captureWindow() const {
    return capture_.data();
}

void MonoPreviewWindow::buildWidgets() {
    auto* layout = new QHBoxLayout(this);

    viewArea_ = named(new QScrollArea(this), "ScrollBox1");
    view_ = named(new SelectionView(viewArea_), "imgView");
    // The selection on the view always has the target size. fitClicked resets it when the target
    // changes.
    view_->setSelectionSize(preview_.targetWidth(), preview_.targetHeight());
    // A click on the view moves the selection corner, and the result is recomputed from there.
    view_->onSelect = [this](QPoint corner) {
        preview_.select(corner.x(), corner.y());
        showResult();
    };
    viewArea_->setWidget(view_);
    // The view keeps its own size, and the scroll area scrolls it instead of stretching it.
    viewArea_->setWidgetResizable(false);
    layout->addWidget(viewArea_, 1);

    auto* panel = new QWidget(this);
    panel->setFixedWidth(260);
    auto* side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    auto* openFile = named(new QPushButton(QStringLiteral("Open file"), panel), "btnOpenFile");
    auto* capture = named(new QPushButton(QStringLiteral("Capture from desktop"), panel), "btnCapture");
    auto* crop = named(new QPushButton(QStringLiteral("dopasuj"), panel), "btnCrop");
    crop->setToolTip(QStringLiteral("fit: take the whole view at its size"));
    side->addWidget(openFile);
    side->addWidget(capture);

    auto* zoomBox = new QGroupBox(QStringLiteral("ZOOM"), panel);
    auto* zoomGrid = new QGridLayout(zoomBox);
    zoom_ = named(new QSlider(Qt::Horizontal, zoomBox), "TrackBar2");
    zoom_->setRange(1, 100);
    zoom_->setValue(PicturePreview::kDefaultZoom);
    zoom_->setPageStep(10);
    zoomLabel_ = named(new QLabel(QString::number(PicturePreview::kDefaultZoom) + QLatin1Char('%'), zoomBox), "lbZoom");
    zoomGrid->addWidget(new QLabel(QStringLiteral("min"), zoomBox), 0, 0);
    zoomGrid->addWidget(zoom_, 0, 1);
    zoomGrid->addWidget(new QLabel(QStringLiteral("max"), zoomBox), 0, 2);
    zoomGrid->addWidget(zoomLabel_, 1, 1, Qt::AlignHCenter);
    auto* orgSize = named(new QPushButton(QStringLiteral("org size"), zoomBox), "BitBtn1");
    zoomGrid->addWidget(orgSize, 2, 0, 1, 2);
    zoomGrid->addWidget(crop, 2, 2);
    side->addWidget(zoomBox);

    auto* levelBox = new QGroupBox(QStringLiteral("poziom konwersji"), panel);
    auto* levelLayout = new QVBoxLayout(levelBox);
    level_ = named(new QSlider(Qt::Horizontal, levelBox), "TrackBar1");
    level_->setRange(int(PicturePreview::kMinLevel), int(PicturePreview::kMaxLevel));
    level_->setTickInterval(int(PicturePreview::kLevelTick));
    level_->setTickPosition(QSlider::TicksBelow);
    level_->setSingleStep(0x010101); // one grey step per arrow key
    level_->setPageStep(int(PicturePreview::kLevelTick));
    // Out-of-range remembered levels are clamped to the slider's range. okClicked then hands the
    // clamped slider value back to the preview.
    level_->setValue(int(std::clamp(preview_.level(), PicturePreview::kMinLevel, PicturePreview::kMaxLevel)));
    levelLayout->addWidget(level_);
    dither_ = named(new QComboBox(levelBox), "cbDither");
    // The item order must match DitherMethod, because the current index is cast straight to it
    // here and in convert and okClicked.
    dither_->addItems({QStringLiteral("none"), QStringLiteral("Floyd-Steinberg"), QStringLiteral("Atkinson"),
                       QStringLiteral("Bayer 4x4")});
    dither_->setToolTip(QStringLiteral("dithering: shades of grey as patterns of dots; the level above is the "
                                       "brightness that comes out half white"));
    dither_->setCurrentIndex(int(preview_.dither()));
    levelLayout->addWidget(dither_);
    auto* mono = named(new QPushButton(QStringLiteral("Convert mono 1bit"), levelBox), "btnMono");
    levelLayout->addWidget(mono);
    side->addWidget(levelBox);

    auto* resultBox = new QGroupBox(QStringLiteral("preview"), panel);
    auto* resultLayout = new QVBoxLayout(resultBox);
    auto* resultArea = new QScrollArea(resultBox);
    result_ = named(new QLabel(resultArea), "imgResult");
    result_->setFrameShape(QFrame::Box);
    result_->setLineWidth(1);
    result_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    result_->setContextMenuPolicy(Qt::CustomContextMenu);
    resultArea->setWidget(result_);
    resultLayout->addWidget(resultArea);
    side->addWidget(resultBox, 1);

    auto* menu = new QMenu(this);
    auto* copyAction = menu->addAction(QStringLiteral("copy"));
    copyAction->setObjectName(QStringLiteral("actCopy"));
    auto* pasteAction = menu->addAction(QStringLiteral("paste"));
    pasteAction->setObjectName(QStringLiteral("actPaste"));
    connect(result_, &QWidget::customContextMenuRequested, this,
            [this, menu](QPoint at) { menu->popup(result_->mapToGlobal(at)); });
    // Copy leaves the result unchanged, so only paste redraws it.
    connect(copyAction, &QAction::triggered, this, [this] { preview_.copy(); });
    connect(pasteAction, &QAction::triggered, this, [this] {
        preview_.paste();
        showResult();
    });

    auto* ok = named(new QPushButton(QStringLiteral("OK"), panel), "BitBtn2");
    ok->setDefault(true);
    side->addWidget(ok);

    connect(openFile, &QPushButton::clicked, this, &MonoPreviewWindow::openFileClicked);
    connect(capture, &QPushButton::clicked, this, &MonoPreviewWindow::captureClicked);
    connect(crop, &QPushButton::clicked, this, &MonoPreviewWindow::fitClicked);
    connect(zoom_, &QSlider::valueChanged, this, &MonoPreviewWindow::zoomChanged);
    connect(orgSize, &QPushButton::clicked, this, &MonoPreviewWindow::originalSizeClicked);
    // Every slider move, dither change and "Convert" click reconverts. Each one also reports the
    // new setting through onConversion.
    connect(level_, &QSlider::valueChanged, this, &MonoPreviewWindow::convert);
    connect(dither_, &QComboBox::currentIndexChanged, this, &MonoPreviewWindow::convert);
    connect(mono, &QPushButton::clicked, this, &MonoPreviewWindow::convert);
    connect(ok, &QPushButton::clicked, this, &MonoPreviewWindow::okClicked);
}

void MonoPreviewWindow::openFileClicked() {
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.caption = QStringLiteral("Open file");
    request.folder = openFolder();
    request.filters = pictureFileFilters();
    const QString path = chooseFile(this, request);
    // A cancelled dialog gives an empty path, and nothing is loaded.
    if (!path.isEmpty()) openFile(path);
}

void MonoPreviewWindow::openFile(const QString& path) {
    // The folder is stored before loading, so it is remembered even when the picture then fails to
    // load.
    appSettings().writeText("frmGRopd1", QFileInfo(path).absolutePath().toStdString());
    Picture loaded;
    try {
        // The same reader as the command line's: every ending of a picture format, in any case.
        const BusyCursor busy;
        loaded = loadRgbSource(path).picture;
    } catch (const DotwerkError& e) {
        // The view and the result stay as they were.
        showError(QString::fromStdString(e.what()));
        return;
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading gets its own message, and the view and result are
        // left untouched as well.
        showError(QStringLiteral("Not enough memory to open %1.").arg(QFileInfo(path).fileName()));
        return;
    }
    preview_.load(std::move(loaded), QFileInfo(path).absoluteFilePath().toStdString());
    preview_.showOriginalSize();
    const QSize area = viewArea_->viewport()->size();
    // A picture smaller than the viewport both ways is shown at 100%, for example 300 x 200 in a
    // 640 x 600 viewport. A larger one keeps the slider's current zoom.
    if (!preview_.loaded().isEmpty() && preview_.loaded().width() < area.width() &&
        preview_.loaded().height() < area.height()) {
        // The slider's signal is blocked so zoomChanged runs only once, through the explicit call
        // below.
        const QSignalBlocker block(zoom_);
        zoom_->setValue(100);
    }
    zoomChanged(zoom_->value());
    // An empty picture clears the view, so nothing from an earlier file stays visible.
    if (preview_.loaded().isEmpty()) preview_.setView(Picture());
    showView();
}

void MonoPreviewWindow::zoomChanged(int zoom) {
    zoomLabel_->setText(QString::number(zoom) + QLatin1Char('%'));
    preview_.setZoom(zoom);
    // The label always follows the slider, but the view is redrawn only when a picture is loaded.
    if (!preview_.loaded().isEmpty()) showView();
}

void MonoPreviewWindow::originalSizeClicked() {
    preview_.showOriginalSize();
    showView();
}

void MonoPreviewWindow::fitClicked() {
    // With nothing loaded there is nothing to fit: the target keeps its size. Too large a view is
    // refused here, with its numbers.
    try {
        preview_.fit();
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    // After a fit the target has a new size, so the selection and the result follow it.
    view_->setSelectionSize(preview_.targetWidth(), preview_.targetHeight());
    showResult();
}

void MonoPreviewWindow::convert() {
    preview_.convert(std::uint32_t(level_->value()), DitherMethod(dither_->currentIndex()));
    if (onConversion) onConversion(preview_.level(), preview_.dither());
    showResult();
}

void MonoPreviewWindow::okClicked() {
    // The controls' values are pushed into the preview first, so the hand-back uses what is shown
    // even if no conversion ran.
    preview_.setConversion(std::uint32_t(level_->value()), DitherMethod(dither_->currentIndex()));
    std::optional<PicturePreview::HandBack> back;
    try {
        back = preview_.handBack();
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        // On a failed hand-back the window stays open with its state.
        return;
    }
    // With no hand-back, or no receiver set, the window still closes as accepted.
    if (back && onAccepted) onAccepted(*back);
    accept();
}

void MonoPreviewWindow::captureClicked() {
    // The main window is hidden only if it is visible and is not this window. The flag lets
    // showMainWindow restore only what was hidden here.
    if (mainWindow_ && mainWindow_ != this && mainWindow_->isVisible()) {
        mainWindow_->hide();
        hidMainWindow_ = true;
    }
    hide();
    // The view is reset to a white picture of the target size while a capture is made.
    preview_.setView(Picture(preview_.targetWidth(), preview_.targetHeight(), kWhite));
    showView();
    // Any earlier capture window is deleted first, so at most one exists at a time.
    delete capture_.data();
    capture_ = new DesktopCaptureWindow(preview_.targetWidth(), preview_.targetHeight(), this);
    capture_->onCapture = [this](const Picture& picture) { showCapture(picture); };
    capture_->onHideMainWindow = [this] {
        if (mainWindow_ && mainWindow_ != this && mainWindow_->isVisible()) {
            mainWindow_->hide();
            hidMainWindow_ = true;
        }
    };
    // When the capture ends, the main window comes back if this window hid it, and the preview is
    // brought to the front.
    capture_->onShowWindows = [this] {
        showMainWindow();
        show();
        raise();
        activateWindow();
    };
    capture_->start();
}

void MonoPreviewWindow::showCapture(const Picture& picture) {
    preview_.setView(picture);
    showView();
}

void MonoPreviewWindow::showView() {
    // An empty view is shown as a null image rather than being converted.
    view_->setImage(preview_.view().isEmpty() ? QImage() : toQImage(preview_.view()));
}

void MonoPreviewWindow::showResult() {
    const Picture& result = preview_.result();
    // The label's own one-pixel box frames the result.
    result_->setPixmap(result.isEmpty() ? QPixmap() : QPixmap::fromImage(toQImage(result)));
    // The 2 extra pixels leave room for the one-pixel frame on each side. A 128 x 64 result gives
    // a 130 x 66 label.
    result_->setFixedSize(result.width() + 2, result.height() + 2);
}

void MonoPreviewWindow::showMainWindow() {
    if (hidMainWindow_ && mainWindow_) mainWindow_->show();
    // The flag is cleared in every case, so a second call does not reshow a main window the user
    // hid.
    hidMainWindow_ = false;
}

// Every accept, reject or close passes through here. The capture window is removed and the main
// window restored before finished is emitted, which the graphics tab connects to deleteLater.
void MonoPreviewWindow::done(int result) {
    delete capture_.data();
    showMainWindow();
    QDialog::done(result);
}

} // namespace dotwerk
