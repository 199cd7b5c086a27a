// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rgb/RgbFrame.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/StoredValue.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "ui/shell/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/rgb/RgbSource.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/shell/Documents.h"
#include "ui/shell/FormStorage.h"
#include "ui/rgb/RgbPictureView.h"
#include "ui/shell/DroppedFile.h"
#include "ui/shell/PictureFilter.h"
#include "ui/shell/Utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

#include <exception>
#include <new>

namespace dotwerk {

namespace {

// Kept for the whole run, across the tab's content being rebuilt.
QString& lastPath() {
    // A function-local static, so every RgbFrame shares this one path for the whole run.
    static QString path;
    return path;
}

QString storedFolder(const char* name) {
    const std::string folder = appSettings().readText(name, "");
    // An empty stored value falls back to startFolder().
    return folder.empty() ? startFolder() : QString::fromStdString(folder);
}

void storeFolderOf(const char* name, const QString& file) {
    // Only the file's folder is stored, not the file itself.
    appSettings().writeText(name, QFileInfo(file).absolutePath().toStdString());
}

QString waitText() {
    return QStringLiteral("Czekaj, trwa konwersja...");
}
QString previewText() {
    return QStringLiteral("LCD preview");
}

void setLabelColour(QLabel* label, const QColor& colour) {
    // Only this label's text colour changes; it works on a copy of its palette.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QString errorText(const std::exception& e) {
    return QString::fromStdString(e.what());
}

// Runs a picture operation; a refused size or a picture too large for memory becomes an error box.
template <typename Action> bool reportFailure(Action&& action) {
    // DotwerkError and bad_alloc become an error box and a false result; any other exception
    // leaves this function.
    try {
        action();
        return true;
    } catch (const DotwerkError& e) {
        showError(errorText(e));
    } catch (const std::bad_alloc&) {
        showError(QStringLiteral("Not enough memory for a picture of that size."));
    }
    return false;
}

template <typename T> T* named(T* widget, const char* name) {
    // Returns the widget so it can be created and named in one expression.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

RgbFrame::RgbFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framekonwersjaRGB"));
    setAcceptDrops(true);
    buildWidgets();
    buildDocument();
}

void RgbFrame::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when droppedFile yields a path, so the cursor shows no drop
    // otherwise.
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void RgbFrame::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // A dropped file takes the same route as "Open", including the check of its ending.
    openPicture(file);
}

RgbFrame::~RgbFrame() = default;

QString RgbFrame::lastOpenedPath() {
    return lastPath();
}

void RgbFrame::buildWidgets() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    // Top strip: "Open" and the comment for the file header.
    auto* top = named(new QFrame(this), "pnlTop");
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(4, 4, 4, 4);
    auto* open = named(new QPushButton(QStringLiteral("Open"), top), "btnOpen");
    open->setToolTip(QStringLiteral("Open a picture (JPEG, BMP, PNG, ICO, GIF, .rg8, .rg5)"));
    comment_ = named(new QLineEdit(top), "edtComment");
    QFont bold = comment_->font();
    bold.setBold(true);
    comment_->setFont(bold);
    topRow->addWidget(open);
    topRow->addSpacing(12);
    topRow->addWidget(named(new QLabel(QStringLiteral("Komentarz:"), top), "lblComment"));
    topRow->addWidget(comment_, 1);
    outer->addWidget(top);

    mainSplitter_ = named(new QSplitter(Qt::Horizontal, this), "splLeftRight");
    outer->addWidget(mainSplitter_, 1);

    // Left: the view picture and the zoom strip.
    auto* left = named(new QFrame(mainSplitter_), "pnlLeft");
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    viewArea_ = named(new QScrollArea(left), "sbView");
    // Created without a parent; QScrollArea::setWidget takes ownership.
    view_ = named(new RgbPictureView(RgbPictureView::Mode::OwnSize), "imgView");
    viewArea_->setWidget(view_);
    // Not resizable, so the view keeps its own size and the area scrolls.
    viewArea_->setWidgetResizable(false);
    leftColumn->addWidget(viewArea_, 1);

    auto* zoomStrip = named(new QFrame(left), "pnlZoom");
    auto* zoomRow = new QHBoxLayout(zoomStrip);
    zoomRow->setContentsMargins(4, 2, 4, 2);
    zoomBar_ = named(new QSlider(Qt::Horizontal, zoomStrip), "tbZoom");
    // The zoom is a percentage from 1 to 100.
    zoomBar_->setRange(1, 100);
    zoomBar_->setTickPosition(QSlider::NoTicks);
    zoomLabel_ = named(new QLabel(zoomStrip), "lblZoom");
    zoomLabel_->setMinimumWidth(40);
    auto* originalSize = named(new QPushButton(QStringLiteral("org size"), zoomStrip), "btnOrgSize");
    originalSize->setToolTip(QStringLiteral("Show the opened picture at its original size"));
    sizeLabel_ = named(new QLabel(QStringLiteral("x"), zoomStrip), "lblSize");
    zoomRow->addWidget(named(new QLabel(QStringLiteral("ZOOM"), zoomStrip), "lblZoomCaption"));
    zoomRow->addWidget(named(new QLabel(QStringLiteral("min"), zoomStrip), "lblMin"));
    zoomRow->addWidget(zoomBar_, 1);
    zoomRow->addWidget(named(new QLabel(QStringLiteral("max"), zoomStrip), "lblMax"));
    zoomRow->addWidget(zoomLabel_);
    zoomRow->addWidget(originalSize);
    zoomRow->addWidget(sizeLabel_);
    leftColumn->addWidget(zoomStrip);

    // Right: the LCD preview above, the conversion controls below.
    rightPanel_ = named(new QFrame(mainSplitter_), "pnlRight");
    auto* rightColumn = new QVBoxLayout(rightPanel_);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightSplitter_ = named(new QSplitter(Qt::Vertical, rightPanel_), "splPreview");
    rightColumn->addWidget(rightSplitter_);

    previewPanel_ = named(new QFrame(rightSplitter_), "pnlPreview");
    auto* previewColumn = new QVBoxLayout(previewPanel_);
    previewColumn->setContentsMargins(2, 2, 2, 2);
    previewLabel_ = named(new QLabel(previewText(), previewPanel_), "lblPreview");
    setLabelColour(previewLabel_, Qt::gray);
    auto* previewArea = named(new QScrollArea(previewPanel_), "sbPreview");
    preview_ = named(new RgbPictureView(RgbPictureView::Mode::Stretched), "imgPreview");
    previewArea->setWidget(preview_);
    previewArea->setWidgetResizable(false);
    previewColumn->addWidget(previewLabel_);
    previewColumn->addWidget(previewArea, 1);
    // buildRightBottom parents its panel to rightSplitter_, so that splitter must already exist
    // here.
    rightSplitter_->addWidget(buildRightBottom());

    for (QSplitter* splitter : {mainSplitter_, rightSplitter_}) {
        splitter->setHandleWidth(5);
        splitter->setChildrenCollapsible(false);
        splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: #FF8000; }"));
    }
    // When the window is resized, the extra room goes to the picture side and to the lower control
    // panel.
    mainSplitter_->setStretchFactor(0, 1);
    mainSplitter_->setStretchFactor(1, 0);
    rightSplitter_->setStretchFactor(0, 0);
    rightSplitter_->setStretchFactor(1, 1);

    connect(open, &QPushButton::clicked, this, &RgbFrame::openClicked);
    connect(zoomBar_, &QSlider::valueChanged, this, &RgbFrame::zoomChanged);
    connect(originalSize, &QPushButton::clicked, this, &RgbFrame::originalSizeClicked);
    connect(view_, &RgbPictureView::pressed, this, &RgbFrame::selectionPressed);
    connect(view_, &RgbPictureView::dragged, this, &RgbFrame::selectionDragged);
    connect(view_, &RgbPictureView::released, this, &RgbFrame::selectionReleased);
}

QWidget* RgbFrame::buildRightBottom() {
    auto* panel = named(new QFrame(rightSplitter_), "pnlControls");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);

    QStringList sizes;
    // This gives 121 sizes, 8 to 128. The boxes are editable, so other values can be typed.
    for (int n = 8; n <= 128; ++n)
        sizes << QString::number(n);
    widthLabel_ = named(new QLabel(QStringLiteral("Width (X):"), panel), "lblWidth");
    heightLabel_ = named(new QLabel(QStringLiteral("Height (Y):"), panel), "lblHeight");
    widthBox_ = named(new QComboBox(panel), "cbWidth");
    heightBox_ = named(new QComboBox(panel), "cbHeight");
    for (QComboBox* box : {widthBox_, heightBox_}) {
        box->setEditable(true);
        // A typed value is applied but never added to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(sizes);
    }
    asOriginal_ = named(new QCheckBox(QStringLiteral("jak oryginał"), panel), "chkAsOriginal");
    auto* fit = named(new QPushButton(QStringLiteral("dopasuj"), panel), "btnFit");
    fit->setToolTip(QStringLiteral("Dopasuj obraz do rozmiaru wyświetlacza (Width x Height)"));

    byteOrder_ = named(new QGroupBox(panel), "grpByteOrder");
    auto* orderRow = new QHBoxLayout(byteOrder_);
    auto* littleEndian =
        named(new QRadioButton(QStringLiteral("Little Endian"), byteOrder_), "rbLittleEndian");
    bigEndian_ = named(new QRadioButton(QStringLiteral("Big Endian"), byteOrder_), "rbBigEndian");
    // Little endian is ticked at the start.
    littleEndian->setChecked(true);
    orderRow->addWidget(littleEndian);
    orderRow->addWidget(bigEndian_);
    // Disabled rather than hidden, so that the controls below keep their places.
    formatChanged(0);

    format_ = named(new QComboBox(panel), "cbFormat");
    // The item order must match RgbFormat, because description() casts the index to it and
    // saveWithDialog compares the index with Rgb565.
    format_->addItems({QStringLiteral("format 8-bit (888)"), QStringLiteral("format 16-bit (565)")});
    auto* save = named(new QPushButton(QStringLiteral("Save as RGB"), panel), "btnSaveRgb");
    headerOnly_ =
        named(new QCheckBox(QStringLiteral("generuj tylko plik nagłówkowy *.h"), panel), "chkHeaderOnly");
    noHeader_ = named(new QCheckBox(QStringLiteral("generuj dane bez nagłówka"), panel), "chkNoHeader");

    grid->addWidget(widthLabel_, 0, 0);
    grid->addWidget(widthBox_, 0, 1);
    grid->addWidget(heightLabel_, 1, 0);
    grid->addWidget(heightBox_, 1, 1);
    grid->addWidget(asOriginal_, 2, 0);
    grid->addWidget(fit, 2, 1);
    grid->addWidget(format_, 3, 0, 1, 2);
    grid->addWidget(byteOrder_, 4, 0, 1, 2);
    grid->addWidget(save, 5, 0, 1, 2);
    grid->addWidget(headerOnly_, 6, 0, 1, 2);
    grid->addWidget(noHeader_, 7, 0, 1, 2);
    auto* copyCommand = named(new QPushButton(QStringLiteral("Copy command line"), panel), "btnCopyCommand");
    copyCommand->setToolTip(QStringLiteral("Put the dotwerk-cli command that writes these bytes on the clipboard"));
    auto* addToManifest = named(new QPushButton(QStringLiteral("Add to dotwerk.ini"), panel), "btnAddToManifest");
    addToManifest->setToolTip(
        QStringLiteral("Add these settings to a firmware project's manifest as [rgb:NAME], for dotwerk-cli build"));
    grid->addWidget(copyCommand, 8, 0);
    grid->addWidget(addToManifest, 8, 1);
    // The empty last row takes the spare height, which keeps the controls at the top.
    grid->setRowStretch(9, 1);
    connect(copyCommand, &QPushButton::clicked, this, &RgbFrame::copyCommandLine);
    connect(addToManifest, &QPushButton::clicked, this, &RgbFrame::addToManifest);

    // The width applies when its box loses the focus, the height at every change.
    widthBox_->installEventFilter(this);
    // This fires at every keystroke, so typing "240" applies the heights 2, 24 and 240 in turn.
    connect(heightBox_, &QComboBox::editTextChanged, this, &RgbFrame::lcdSizeChanged);
    connect(asOriginal_, &QCheckBox::toggled, this, &RgbFrame::asOriginalToggled);
    connect(fit, &QPushButton::clicked, this, &RgbFrame::fitClicked);
    connect(format_, &QComboBox::currentIndexChanged, this, &RgbFrame::formatChanged);
    connect(save, &QPushButton::clicked, this, &RgbFrame::saveClicked);
    return panel;
}

void RgbFrame::initialise() {
    const SettingsStore settings = appSettings();
    // The LCD size as last applied, or 320 x 240.
    const std::string widthText = settings.readText("lcd_kw", "320");
    const std::string heightText = settings.readText("lcd_kh", "240");
    {
        // The blockers keep the height box's editTextChanged from running lcdSizeChanged before
        // converter_ has started.
        const QSignalBlocker blockWidth(widthBox_), blockHeight(heightBox_);
        widthBox_->setEditText(QString::fromStdString(widthText));
        heightBox_->setEditText(QString::fromStdString(heightText));
    }
    converter_.start(widthText, heightText);
    showPreview();

    const QSize screen = screenExtent();
    // These splitter sizes are only provisional, because the panels have no real sizes yet;
    // showEvent places them again.
    const int rightWidth = storedRightWidth_ = storedSize(settings.readInt("frkRGBpnl2", 300), 1, screen.width());
    storedPreviewHeight_ = storedSize(settings.readInt("frkRGBpnl1", 177), 1, screen.height());
    mainSplitter_->setSizes({std::max(1, width() - rightWidth), rightWidth});
    rightSplitter_->setSizes(
        {storedPreviewHeight_, std::max(1, rightPanel_->height() - storedPreviewHeight_)});

    // Blocked so that setting the value does not run zoomChanged; the label is therefore set by
    // hand.
    const QSignalBlocker blockZoom(zoomBar_);
    zoomBar_->setValue(converter_.zoom());
    zoomLabel_->setText(QString::number(converter_.zoom()) + QLatin1Char('%'));
}

void RgbFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The splitters are placed only on the first show.
    if (!firstShow_) return;
    firstShow_ = false;
    // Only now do the panels have their real sizes: place the splitters for them.
    layout()->activate();
    // The handle takes part of the splitter's width, so it is taken off before sharing.
    const int total = mainSplitter_->width() - mainSplitter_->handleWidth();
    const int rightWidth = storedSize(storedRightWidth_, 1, total - 100); // the picture keeps a strip
    mainSplitter_->setSizes({std::max(1, total - rightWidth), rightWidth});
    const int panelHeight = rightSplitter_->height();
    int previewHeight = storedPreviewHeight_;
    // Example: a 400-pixel panel with 395 stored leaves under 10 pixels for the controls, so the
    // preview gets 200.
    if (previewHeight > panelHeight - 10) previewHeight = panelHeight / 2;
    rightSplitter_->setSizes(
        {previewHeight, std::max(1, panelHeight - rightSplitter_->handleWidth() - previewHeight)});
}

// Until the tab has been shown the panels have no real sizes yet: the stored ones still hold.
int RgbFrame::rightPanelWidth() const {
    return firstShow_ ? storedRightWidth_ : rightPanel_->width();
}

int RgbFrame::previewPanelHeight() const {
    return firstShow_ ? storedPreviewHeight_ : previewPanel_->height();
}

bool RgbFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widthBox_ && event->type() == QEvent::FocusOut) {
        // Opening the box's own list moves the focus to the popup; that is no leaving.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) lcdSizeChanged();
    }
    // The event is not consumed, so the box still handles losing the focus.
    return QWidget::eventFilter(watched, event);
}

void RgbFrame::showView() {
    view_->setImage(toQImage(converter_.view()));
    // Without a source the size label keeps its last text.
    if (converter_.hasSource())
        sizeLabel_->setText(QString::number(converter_.view().width()) + QStringLiteral(" x ") +
                            QString::number(converter_.view().height()));
}

void RgbFrame::showPreview() {
    const auto size = converter_.previewSize();
    // Negative sizes from the converter become 0.
    preview_->setFixedSize(std::max(0, size.width), std::max(0, size.height));
    // An empty preview is shown as a null QImage.
    preview_->setImage(converter_.preview().isEmpty() ? QImage() : toQImage(converter_.preview()));
}

void RgbFrame::openClicked() {
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.caption = QStringLiteral("Open");
    request.folder = storedFolder("frmRGBopd1");
    request.filters = pictureFileFilters();
    const QString path = chooseFile(this, request);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) openPicture(path);
}

void RgbFrame::openPicture(const QString& path) {
    // An ending we cannot decode is said at once, before anything of the tab changes.
    if (!isRgbSourcePath(path)) {
        showError(
            QStringLiteral("Cannot open %1: pictures are read from .jpg, .jpeg, .bmp, .png, .ico, .gif, "
                           ".rg8 and .rg5 files.")
                .arg(QFileInfo(path).fileName()));
        return;
    }
    comment_->clear();
    QString failure;
    {
        const BusyCursor busy;
        lastPath() = path;
        storeFolderOf("frmRGBopd1", path);
        // The old source is dropped before loading, so a failed load leaves no picture rather than
        // the previous one.
        converter_.setSource(RgbPicture());
        try {
            RgbSource source = loadRgbSource(path);
            // The comment box is filled only when the file carries a comment; otherwise it stays
            // cleared.
            if (source.comment) comment_->setText(fromCp1250(*source.comment));
            converter_.setSource(std::move(source.picture));
        } catch (const DotwerkError& e) {
            failure = errorText(e);
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("Not enough memory to open %1.").arg(QFileInfo(path).fileName());
        }
        // The view would show the picture at its own size first; a picture that fits the area
        // gets the full zoom.
        const QSize area = viewArea_->viewport()->size();
        // Only a picture strictly smaller than the viewport in both directions gets zoom 100. The
        // blocker makes zoomChanged run just once, below.
        if (failure.isEmpty() && converter_.source().width() < area.width() &&
            converter_.source().height() < area.height()) {
            const QSignalBlocker block(zoomBar_);
            zoomBar_->setValue(100);
        }
        // This runs on success and on failure alike and refreshes the zoom label.
        zoomChanged(zoomBar_->value());
    }
    // The error box comes after the busy cursor's scope has ended.
    if (!failure.isEmpty()) showError(failure);
}

void RgbFrame::zoomChanged(int zoom) {
    zoomLabel_->setText(QString::number(zoom) + QLatin1Char('%'));
    // The zoom is handed to the converter even when there is no source, so it applies to the next
    // picture.
    converter_.setZoom(zoom);
    if (converter_.hasSource()) showView();
}

void RgbFrame::originalSizeClicked() {
    if (!converter_.hasSource()) return;
    converter_.showOriginalSize();
    showView();
}

void RgbFrame::fitClicked() {
    // The preview is refreshed only when fitToLcd did not throw.
    if (reportFailure([&] { converter_.fitToLcd(); })) {
        showPreview();
        previewChanged();
    }
}

void RgbFrame::asOriginalToggled(bool ticked) {
    // While ticked, the size boxes have no say: the preview takes the view as it is.
    for (QWidget* w : std::initializer_list<QWidget*>{widthLabel_, heightLabel_, widthBox_, heightBox_})
        w->setEnabled(!ticked);
    if (ticked) {
        converter_.takeViewAsIs();
        showPreview();
        previewChanged();
        return;
    }
    // On unticking, the LCD size comes back from the boxes and the view is fitted again. The
    // preview is refreshed even if this fails.
    reportFailure([&] {
        converter_.resizeLcd(RgbConverter::sizeFromText(widthBox_->currentText().toStdString(), 64),
                             RgbConverter::sizeFromText(heightBox_->currentText().toStdString(), 64));
        converter_.fitToLcd();
    });
    showPreview();
    previewChanged();
}

void RgbFrame::lcdSizeChanged() {
    const std::string widthText = widthBox_->currentText().toStdString();
    const std::string heightText = heightBox_->currentText().toStdString();
    // A refused size shows an error and leaves the preview and the stored size untouched.
    if (!reportFailure([&] {
            converter_.resizeLcd(RgbConverter::sizeFromText(widthText, 64),
                                 RgbConverter::sizeFromText(heightText, 64));
        }))
        return;
    showPreview();
    previewChanged();
    const SettingsStore settings = appSettings();
    // Only an accepted size is stored, so initialise() always starts from one.
    settings.writeText("lcd_kw", widthText);
    settings.writeText("lcd_kh", heightText);
    view_->update();
}

void RgbFrame::formatChanged(int index) {
    // Only index 1 (565) has two bytes per pixel and so a byte order.
    byteOrder_->setEnabled(index == 1);
    byteOrder_->setToolTip(index == 1 ? QStringLiteral("Order of the two bytes of each RGB 565 pixel")
                                      : QStringLiteral("Only RGB 565 has a byte order"));
}

void RgbFrame::selectionPressed(QPoint at) {
    // If beginSelection fails there is an error box and no rectangle.
    if (!reportFailure([&] { converter_.beginSelection(at.x(), at.y()); })) return;
    const auto rect = converter_.selectionRect();
    // After a successful beginSelection, the rectangle is present and is dereferenced directly.
    view_->setSelectionRect(QRect(rect->x, rect->y, rect->width, rect->height));
}

void RgbFrame::selectionDragged(QPoint at) {
    // Moves with no selection in progress are ignored, for example after a failed press.
    if (!converter_.selecting()) return;
    if (!reportFailure([&] { converter_.moveSelection(at.x(), at.y()); })) {
        // A failed move ends the selection, so further moves are ignored instead of raising an
        // error box for each one.
        selectionReleased();
        return;
    }
    const auto rect = converter_.selectionRect();
    view_->setSelectionRect(QRect(rect->x, rect->y, rect->width, rect->height));
    // The preview follows the selection at every move.
    showPreview();
    previewChanged();
}

void RgbFrame::selectionReleased() {
    converter_.endSelection();
    // nullopt hides the rectangle on the view.
    view_->setSelectionRect(std::nullopt);
}

template <typename Work> bool RgbFrame::convert(Work&& work) {
    // The label turns red with the wait text, and processEvents repaints it before the blocking
    // work. User input is excluded so no click runs during the conversion.
    previewLabel_->setText(waitText());
    setLabelColour(previewLabel_, Qt::red);
    std::exception_ptr failure;
    {
        const BusyCursor busy;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        try {
            work();
        } catch (...) {
            // Any exception is kept instead of reported, so the label and cursor are restored
            // first. Kinds other than DotwerkError and bad_alloc are rethrown out of reportFailure
            // and leave convert.
            failure = std::current_exception();
        }
    }
    previewLabel_->setText(previewText());
    setLabelColour(previewLabel_, Qt::gray);
    // The error box comes once the label and the cursor are back to normal.
    if (failure) reportFailure([&] { std::rethrow_exception(failure); });
    return !failure;
}

RgbAsset RgbFrame::description() const {
    RgbAsset a = converter_.shaping();
    // The input path is set only when a source is loaded and a path is known, and it is made
    // absolute.
    a.input = converter_.hasSource() && !lastPath().isEmpty() ? QFileInfo(lastPath()).absoluteFilePath().toStdString()
                                                               : std::string();
    a.format = RgbFormat(format_->currentIndex());
    a.order = bigEndian_->isChecked() ? RgbByteOrder::BigEndian : RgbByteOrder::LittleEndian;
    a.comment = trimRgbComment(toCp1250(comment_->text()));
    a.cText = headerOnly_->isChecked();
    // A header is written unless header-only output is chosen and "bez nagłówka" is also ticked.
    // Example: cText false gives header true whatever noHeader_ says.
    a.header = !a.cText || !noHeader_->isChecked();
    return a;
}

RgbAssetOutput RgbFrame::buildOutput() const {
    // Thrown inside convert, this reaches reportFailure as an error box.
    if (!converter_.hasSource()) throw DotwerkError("There is no picture: open one first.");
    return buildRgbAsset(converter_.source(), description());
}

AssetExport RgbFrame::assetExport() const {
    RgbAsset asset = description();
    const QString name = QString::fromStdString(asset.arrayName());
    // With no output name set, one is made from the array name: with ".h" for C text, or through
    // rgbFileName for the format.
    if (asset.out.empty())
        asset.out = asset.cText ? (name + QStringLiteral(".h")).toStdString()
                                : rgbFileName(name.toStdString(), asset.format);
    AssetExport e;
    e.kind = e.command = "rgb";
    e.name = name;
    e.options = asset.toOptions();
    return e;
}

bool RgbFrame::hasPictureToExport() {
    // Both a preview and a known input file are needed; input is empty when no source or no path
    // exists.
    if (!converter_.preview().isEmpty() && !description().input.empty()) return true;
    showWarning(QStringLiteral("There is no picture to convert yet: open one and take it with \"dopasuj\", "
                               "\"jak oryginał\" or a selection."));
    return false;
}

QString RgbFrame::copyCommandLine() {
    // An empty string is returned when there is nothing to export.
    return hasPictureToExport() ? copyAssetCommandLine(assetExport(), this) : QString();
}

QString RgbFrame::addToManifest() {
    return hasPictureToExport() ? addAssetToManifest(assetExport(), this) : QString();
}

void RgbFrame::saveClicked() {
    // Saving is refused until "dopasuj", "jak oryginał" or a selection has made a preview.
    if (converter_.preview().isEmpty()) {
        showWarning(
            QStringLiteral("brak obrazka, załaduj nowy obraz klawiszem \"Open\" następnie użyj klawisza "
                           "\"dopasuj\" albo zaznacz opcję \"jak oryginał\"     "));
        return;
    }
    if (headerOnly_->isChecked()) {
        convert([&] {
            const RgbAssetOutput output = buildOutput();
            // The field is handed to the header window's storage only when FormStorage::of finds
            // one.
            if (auto* storage = FormStorage::of(&RgbHeaderWindow::instance())) storage->setField(viewArea_);
            RgbHeaderWindow::instance().showLines(output.cText, QString::fromStdString(description().arrayName()) +
                                                                    QStringLiteral(".h"));
            // Only the first warning is shown; with none, the status text is cleared.
            showStatus(this, output.warnings.empty() ? QString() : QString::fromStdString(output.warnings.front()));
        });
        return;
    }
    saveWithDialog();
}

bool RgbFrame::saveWithDialog() {
    if (converter_.preview().isEmpty()) return false;
    // The proposed name is the opened picture's name without its ending.
    QString proposed = QFileInfo(lastPath()).fileName();
    // A ".jpeg" ending loses 5 characters and any other loses 4, whatever the case. Example:
    // "logo.JPEG" becomes "logo" and "logo.png" becomes "logo".
    proposed.chop(proposed.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive) ? 5 : 4);
    // The filter and the proposed ending follow the chosen format, so a 565 file is not offered as .rg8.
    FileRequest request;
    request.caption = QStringLiteral("Save as RGB");
    request.folder = storedFolder("frmRGBsv1");
    request.filters = {QStringLiteral("RGB 8-bit 888 (*.rg8)"), QStringLiteral("RGB 16-bit 565 (*.rg5)")};
    // The 565 format selects the second filter and every other format the first.
    request.filterIndex = format_->currentIndex() == int(RgbFormat::Rgb565) ? 1 : 0;
    if (!proposed.isEmpty())
        request.proposedName = proposed + QLatin1Char('.') + filterSuffix(request.filters.value(request.filterIndex));
    const QString path = chooseFile(this, request);
    // A cancelled dialog saves nothing and returns false.
    if (path.isEmpty()) return false;
    return saveRgbFile(path);
}

bool RgbFrame::saveRgbFile(const QString& path) {
    if (converter_.preview().isEmpty()) return false;
    // The folder is stored before writing, so it is kept even if the write fails.
    storeFolderOf("frmRGBsv1", path);
    // What the preview shows now, from the one function the command line calls.
    const bool written = convert([&] {
        RgbAsset asset = description();
        // Binary bytes are written even when "tylko plik nagłówkowy" is ticked.
        asset.cText = false;
        const RgbAssetOutput output = buildRgbAsset(converter_.source(), asset);
        writeFileAtomically(toPath(QString::fromStdString(rgbFileName(path.toStdString(), asset.format))), output.bytes);
    });
    if (!written) return false;
    // unsaved_ is cleared and the document touched only after a successful write.
    unsaved_ = false;
    if (document_) document_->touched();
    return true;
}

} // namespace dotwerk
