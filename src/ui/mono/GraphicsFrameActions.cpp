// SPDX-License-Identifier: GPL-3.0-or-later
// What the graphics tab's controls do: drawing, display modes, sizes, text stamp, copy/paste and
// the writers. The picture rules themselves live in core (WorkingPicture, packing, RLE, C text).

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "platform/TextCodec.h"
#include "ui/mono/CSourceView.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/shell/DisplayPreview.h"
#include "ui/mono/HexReaderWindow.h"
#include "ui/mono/PixelGridView.h"
#include "ui/mono/TextStamp.h"
#include "ui/shell/AssetActions.h"
#include "ui/shell/Documents.h"
#include "ui/shell/FormStorage.h"
#include "ui/shell/Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace dotwerk {

namespace {

QColor toColor(Rgb c) {
    return QColor(red(c), green(c), blue(c));
}

// Sets both the Window and Base roles, so the widget takes the backdrop colour whichever role it
// paints with.
void setBackdrop(QWidget* widget, Rgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toColor(colour));
    palette.setColor(QPalette::Base, toColor(colour));
    widget->setPalette(palette);
    // A scroll area paints the space around its content with its viewport.
    if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        area->viewport()->setPalette(palette);
        // Without auto-fill the viewport would not paint its palette, and the space around a small
        // grid would keep the old colour.
        area->viewport()->setAutoFillBackground(true);
    }
}

// A size text as Delphi-style integer, or the conversion message.
std::optional<int> sizeValue(const QString& text, QString* error) {
    // Only the first problem is kept: a message already in *error is never overwritten, and a null
    // error pointer just skips the message.
    const auto value = parseInt32(text.toStdString());
    if (!value && error && error->isEmpty())
        *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
    return value;
}

} // namespace

// While a text stamp is previewed (gridShowsCommitted_), the grid shows the committed copy that
// carries the stamp; otherwise it shows the working picture. Both scroll areas take the backdrop
// colour, and the call chain goes on through updatePreviewBox to updateDisplayPreview, so one call
// refreshes every view.
void GraphicsFrame::redrawGrid() {
    grid_->setSource(gridShowsCommitted_ ? &picture_.committed() : &picture_.picture(), picture_.colours());
    grid_->setScale(scale_);
    grid_->rebuild();
    setBackdrop(gridArea_, picture_.colours().backdrop);
    setBackdrop(previewArea_, picture_.colours().backdrop);
    updatePreviewBox();
}

void GraphicsFrame::updatePreviewBox() {
    const QImage image = toQImage(gridShowsCommitted_ ? picture_.committed() : picture_.picture());
    previewBox_->setPixmap(QPixmap::fromImage(image));
    // The label is sized to the image, so the preview sits at one screen pixel per picture pixel.
    previewBox_->resize(image.size());
    updateDisplayPreview();
}

void GraphicsFrame::updateDisplayPreview() {
    // Without a display preview window the statistics are not recomputed here either.
    if (!displayPreview_) return;
    try {
        const MonoOutputSettings settings = outputSettings();
        // The display preview and statistics always pack the working picture, even while the grid
        // shows a text preview on the committed copy.
        const BitImage bits = toMonoBitmap(picture_.picture());
        const MonoOutput output = buildMonoOutput(bits.view(), settings);
        displayPreview_->showPicture(output, settings, bits.width(), bits.height());
        // The sizes follow the picture and every option, not only the last save, and so does the
        // warning about a C table too large for AVR GCC.
        showStatistics(output);
        const std::string warning = avrGcc_->isChecked() ? monoCArrayWarning(output) : std::string();
        // The C-array warning applies only to an AVR GCC file. When no warning applies, a status
        // message starting with "The C array takes" is cleared, so an outdated warning goes while
        // other status messages stay.
        if (!warning.empty())
            showStatus(this, QString::fromStdString(warning));
        else if (auto* main = qobject_cast<QMainWindow*>(window());
                 main && main->statusBar()->currentMessage().startsWith(QStringLiteral("The C array takes")))
            main->statusBar()->clearMessage();
    } catch (const DotwerkError&) {
        // A size field that is no number, or a picture too large: the statistics wait for a packable one.
        for (QLabel* label : {normalSize_, compressedSize_, gain_}) label->setText(QStringLiteral("---"));
        percent_->setText(QStringLiteral("--%"));
    }
}

void GraphicsFrame::showPosition(QPoint pixel) {
    // A mouse move inside the same pixel changes nothing, so the labels are not reset on every
    // move.
    if (pixel == lastShownPixel_) return;
    lastShownPixel_ = pixel;
    xLabel_->setText(QStringLiteral("x: %1").arg(pixel.x()));
    yLabel_->setText(QStringLiteral("y: %1").arg(pixel.y()));
}

void GraphicsFrame::setPicture(const Picture& picture) {
    // A pending stroke is committed first, so it becomes its own undo step and is not lost under
    // the new picture.
    if (refreshTimer_->isActive()) refreshAfterDrawing();
    // Checkpointing before the replacement lets undo bring back the old picture; finishAction
    // records the new one.
    recordStep();
    picture_.setPicture(picture);
    // With no import source, outputSource treats the new picture as drawn rather than as an
    // import.
    importSource_.reset();
    importSettings_.input.clear();
    shownSize_ = QSize(); // the fields take the new picture's size, whatever was typed meanwhile
    gridShowsCommitted_ = false;
    finishAction();
}

void GraphicsFrame::recolourPicture() {
    picture_.recolour();
    gridShowsCommitted_ = false;
    redrawGrid();
}

void GraphicsFrame::drawHeaderTable(const OwnHeaderTable& table) {
    // Set pixels of the table become white on black; the loops cover table.width by table.height,
    // so a 0 x 0 table gives an empty picture.
    Picture bits(table.width, table.height, kBlack);
    for (int y = 0; y < table.height; ++y)
        for (int x = 0; x < table.width; ++x)
            if (table.picture.pixel(x, y)) bits.setPixel(x, y, kWhite);
    setPicture(bits);
}

HexReadResult GraphicsFrame::drawHexTable(const std::string& text, int width, ByteOrientation orientation) {
    const auto colours = picture_.colours();
    // Two steps: the first lets undo return to the picture before the table was read, and the
    // second records the result after recolouring.
    recordStep();
    auto result =
        readHexTable(text, width, orientation, picture_.pictureForEditing(), colours.ink, colours.background);
    recolourPicture();
    recordStep();
    updateUndoButtons();
    return result;
}

void GraphicsFrame::drawBits(const BitImage& bits) {
    const auto colours = picture_.colours();
    Picture& target = picture_.pictureForEditing();
    // Only the overlap of the two sizes is copied. For example, 128 x 64 bits onto a 100 x 32
    // picture set 100 x 32 pixels and leave nothing else changed. No undo step is recorded here.
    for (int y = 0; y < std::min(bits.height(), target.height()); ++y)
        for (int x = 0; x < std::min(bits.width(), target.width()); ++x)
            target.setPixel(x, y, bits.pixel(x, y) ? colours.ink : colours.background);
    recolourPicture();
}

// ---- sizes and scale

std::optional<QSize> GraphicsFrame::validatedSize() {
    // Both texts start empty; sizeValue fills one only when its field is no integer.
    QString widthProblem, heightProblem;
    const auto w = sizeValue(width_->currentText(), &widthProblem);
    const auto h = sizeValue(height_->currentText(), &heightProblem);
    if (w && h) {
        try {
            // The range check runs only when both fields parse, since it needs both numbers.
            checkPictureSize(*w, *h);
        } catch (const DotwerkError& e) {
            // The message names both sides; it goes on the field whose value is out of range.
            const QString message = QString::fromStdString(e.what());
            // The width gets the message when it is itself outside 1..65535, or when the height is
            // in range and the width is larger. For example, 70000 x 10 marks width, 200 x 100
            // marks width, and 100 x 200 or 10 x 0 mark height.
            const bool widthAlone = *w < 1 || *w > 65535 || (*h >= 1 && *h <= 65535 && *w > *h);
            (widthAlone ? widthProblem : heightProblem) = message;
        }
    }
    // The field shows that it is wrong and why, without a box per keystroke.
    const auto mark = [](QComboBox* box, const QString& problem) {
        // An empty style sheet clears an earlier pink mark, so a corrected field goes back to
        // normal.
        box->lineEdit()->setStyleSheet(problem.isEmpty() ? QString()
                                                         : QStringLiteral("background-color: rgb(255, 223, 223);"));
        box->setToolTip(problem);
    };
    mark(width_, widthProblem);
    mark(height_, heightProblem);
    // Both fields are marked before this return, so each shows its own state even when only one is
    // wrong.
    if (!widthProblem.isEmpty() || !heightProblem.isEmpty()) return std::nullopt;
    return QSize(*w, *h);
}

void GraphicsFrame::sizeEdited() {
    const auto size = validatedSize();
    // The pending size timer runs only for a valid size that differs from the picture. Any other
    // edit stops it, so a size typed and then undone does not arrive later.
    if (size && *size != QSize(picture_.width(), picture_.height()))
        sizeTimer_->start();
    else
        sizeTimer_->stop();
}

void GraphicsFrame::applySize() {
    sizeTimer_->stop();
    const auto size = validatedSize();
    if (!size) return;
    // The typed texts are stored even when the size is unchanged, so the fields come back as
    // typed.
    const auto store = appSettings();
    store.writeText("kw", width_->currentText().toStdString());
    store.writeText("kh", height_->currentText().toStdString());
    // The same size keeps the drawing; another one starts a new picture, which undo takes back.
    if (*size == QSize(picture_.width(), picture_.height())) return;
    // The pending stroke is committed and the old drawing checkpointed before the reset, so undo
    // can return to it.
    if (refreshTimer_->isActive()) refreshAfterDrawing();
    recordStep();
    picture_.reset(size->width(), size->height());
    gridShowsCommitted_ = false;
    finishAction();
}

void GraphicsFrame::scaleChanged(int position) {
    // Nothing to do when both size texts and the slider position are the same as at the last
    // rebuild.
    if (width_->currentText() == lastRebuildWidth_ && height_->currentText() == lastRebuildHeight_ &&
        position == lastRebuildPosition_)
        return;
    scale_ = position;
    scaleLabel_->setText(QStringLiteral("x %1").arg(position));
    // Restarting rebuildTimer_ on each move puts off the rebuild while the slider keeps moving, so
    // a run of moves costs one rebuild.
    rebuildTimer_->start();
}

void GraphicsFrame::rebuildGrid() {
    rebuildTimer_->stop();
    // A stroke not yet committed would be lost: the rebuild reads the committed copy.
    if (refreshTimer_->isActive()) refreshAfterDrawing();
    // The picture keeps its size: a size typed but not yet taken does not reach it here.
    const int w = picture_.width(), h = picture_.height();
    // These remembered values are what scaleChanged compares against to skip a needless rebuild.
    lastRebuildWidth_ = width_->currentText();
    lastRebuildHeight_ = height_->currentText();
    lastRebuildPosition_ = scaleSlider_->value();
    picture_.rebuild(w, h);
    gridShowsCommitted_ = false;
    redrawGrid();
}

// ---- drawing

int GraphicsFrame::brushSize() const {
    // The brush list starts at size 1: index 0 paints a 1 x 1 square, index 2 a 3 x 3 one.
    return brush_->currentIndex() + 1;
}

void GraphicsFrame::paintAt(QPoint pixel, bool ink) {
    // Drawing always targets the working picture, so the grid must stop showing the committed copy
    // before the first dab appears.
    if (gridShowsCommitted_) {
        // Drawing ends a text preview: the grid goes back to the picture.
        gridShowsCommitted_ = false;
        grid_->setSource(&picture_.picture(), picture_.colours());
        grid_->update();
    }
    // The grid repaints from paintSquare's result instead of being rebuilt, which keeps dragging
    // cheap.
    grid_->updatePixels(picture_.paintSquare(pixel.x(), pixel.y(), brushSize(), ink));
}

void GraphicsFrame::gridPressed(QPoint pixel, QPoint position, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers) {
    // Ctrl plus a left click only marks where the text goes; textTimer_ then leads to previewText,
    // which reads textPixel_.
    if (button == Qt::LeftButton && (modifiers & Qt::ControlModifier)) {
        textPixel_ = pixel;
        textMouse_ = position;
        textTimer_->start();
    } else if (button == Qt::LeftButton) {
        stroking_ = true;
        paintAt(pixel, true);
        // Only a left press refreshes the preview box at once; a right press waits for the commit.
        updatePreviewBox();
        refreshTimer_->start(); // commits the click, as a stroke is committed
    } else if (button == Qt::RightButton) {
        stroking_ = true;
        paintAt(pixel, false);
        refreshTimer_->start();
    }
}

void GraphicsFrame::gridReleased() {
    // A release after a Ctrl click, or with no stroke under way, records nothing.
    if (!stroking_) return;
    stroking_ = false;
    // The whole stroke, press to release, is one step, however long it took.
    refreshAfterDrawing();
}

void GraphicsFrame::gridDragged(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers /*modifiers*/) {
    stroking_ = true;
    if (buttons & Qt::LeftButton)
        paintAt(pixel, true);
    else if (buttons & Qt::RightButton)
        paintAt(pixel, false);
    // Each drag event restarts refreshTimer_, so the commit waits until the drag pauses. It still
    // records no step while stroking_ is set.
    refreshTimer_->start();
}

// When the timer fires mid-stroke, this commits and redraws but returns before recordStep.
// gridReleased clears stroking_ first, so the release records the whole stroke as one step.
void GraphicsFrame::refreshAfterDrawing() {
    refreshTimer_->stop();
    picture_.commit();
    // On a white background the pixels keep their colours; otherwise they are recoloured to the
    // current display scheme.
    if (!picture_.settings().whiteBackground) picture_.recolour();
    gridShowsCommitted_ = false;
    redrawGrid();
    if (stroking_) return; // the release records the stroke
    recordStep();
    updateUndoButtons();
}

// The size fields are updated before the redraw and the step, so the shown size, the grid and the
// undo buttons all agree with the same picture.
void GraphicsFrame::finishAction() {
    showPictureSize();
    redrawGrid();
    recordStep();
    updateUndoButtons();
}

void GraphicsFrame::undo() {
    // A half-done stroke and its pending commit are dropped, so the timer cannot commit over the
    // picture that undo brings back.
    stroking_ = false;
    refreshTimer_->stop();
    // With nothing to undo the tab is left as it was, and nothing is marked unsaved.
    if (!picture_.undo()) return;
    unsaved_ = true;
    if (document_) document_->touched();
    gridShowsCommitted_ = false;
    finishAction();
}

void GraphicsFrame::redo() {
    // The same order as undo: cancel the stroke and its timer, then leave untouched when there is
    // nothing to redo.
    stroking_ = false;
    refreshTimer_->stop();
    if (!picture_.redo()) return;
    unsaved_ = true;
    if (document_) document_->touched();
    gridShowsCommitted_ = false;
    finishAction();
}

void GraphicsFrame::updateUndoButtons() {
    undoButton_->setEnabled(picture_.canUndo());
    redoButton_->setEnabled(picture_.canRedo());
}

// ---- text stamp

void GraphicsFrame::previewText() {
    textTimer_->stop();
    TextStampStyle style;
    style.family = font_->currentText();
    style.styleIndex = fontStyle_->currentIndex();
    // A font size that is no integer falls back to 8 points.
    style.pointSize = parseInt32Or(fontSize_->currentText().toStdString(), 8);
    const auto& colours = picture_.colours();
    // With "invert" checked the text is drawn in background colour, so it cuts through ink.
    const Rgb colour = invertText_->isChecked() ? colours.background : colours.ink;
    const Picture stamp =
        renderTextStamp(text_->text(), style, colour, picture_.picture(), textPixel_.x(), textPixel_.y());
    picture_.previewOnCommitted(stamp, textPixel_.x(), textPixel_.y());
    gridShowsCommitted_ = true;
    redrawGrid();
}

void GraphicsFrame::insertText() {
    // The preview is rendered again from the current controls, so the inserted text matches what
    // the fields say now, not an older preview.
    previewText();
    picture_.acceptCommitted();
    gridShowsCommitted_ = false;
    finishAction();
}

// ---- copy and paste

void GraphicsFrame::copyPicture() {
    // The working picture is copied, never the committed copy with a text preview on it.
    copyToPictureClipboard(picture_.picture());
}

void GraphicsFrame::pastePicture() {
    const auto content = pictureClipboardContent();
    // Without picture content on the clipboard, paste does nothing and records no step.
    if (!content) return;
    Picture stretched;
    picture_.paste(*content, &stretched);
    // When the paste fills stretched, that picture becomes the clipboard content, so a later paste
    // gets it as pasted.
    if (!stretched.isEmpty()) PictureClipboard::instance().set(stretched);
    gridShowsCommitted_ = false;
    finishAction();
}

// ---- display settings

void GraphicsFrame::displaySettingChanged() {
    // One slot serves the two-colour box and the ink buttons; sender() tells which one changed.
    const QObject* origin = sender();
    if (origin == twoColour_) {
        picture_.setTwoColour(twoColour_->isChecked());
    } else {
        picture_.setWhiteInk(white_->isChecked());
        // Changing the ink can change the two-colour setting, so the box is set to what the
        // settings now hold.
        setCheckedSilently(twoColour_, picture_.settings().twoColour);
    }
    updateDisplayControls();
    gridShowsCommitted_ = false;
    redrawGrid();
}

void GraphicsFrame::whiteBackgroundChanged(bool on) {
    picture_.setWhiteBackground(on);
    // The same resync as for the ink: the background change can alter the two-colour setting.
    setCheckedSilently(twoColour_, picture_.settings().twoColour);
    updateDisplayControls();
    gridShowsCommitted_ = false;
    redrawGrid();
}

void GraphicsFrame::updateDisplayControls() {
    const bool whiteBackground = whiteBackground_->isChecked();
    blue_->setEnabled(!whiteBackground);
    white_->setEnabled(!whiteBackground);
    // Two-colour is offered only for blue ink on a dark background; each tooltip adds the reason
    // when its control is disabled.
    twoColour_->setEnabled(!whiteBackground && blue_->isChecked());
    const QString inkHint = whiteBackground ? QStringLiteral(" (not with \"mono - white background\")") : QString();
    blue_->setToolTip(QStringLiteral("Blue display: cyan ink") + inkHint);
    white_->setToolTip(QStringLiteral("White ink on black") + inkHint);
    twoColour_->setToolTip(QStringLiteral("Yellow top 16 rows, as on two-colour OLED modules") +
                           (twoColour_->isEnabled() ? QString()
                                                    : QStringLiteral(" (only with \"blue\" on a dark background)")));
}

// ---- output

MonoOutputSettings GraphicsFrame::outputSettings() const {
    MonoOutputSettings s;
    // The checked button's id is cast straight to ByteOrientation, so the button ids must equal
    // the enum values.
    s.orientation = ByteOrientation(orientationButtons_->checkedId());
    s.inverted = inverted_->isChecked();
    s.includeHeader = includeSize_->isChecked();
    s.rle = rle_->isChecked();
    // The raw texts are passed on, so a field that is no number fails inside the packing.
    // updateDisplayPreview catches that and shows dashes.
    s.widthText = width_->currentText().toStdString();
    s.heightText = height_->currentText().toStdString();
    // The table name is converted to CP1250 because the C text is produced in that encoding.
    s.tableName = toCp1250(tableName_->text());
    return s;
}

void GraphicsFrame::outputFormatChanged() {
    // Options that do not apply are disabled, not hidden, so that no control moves; their hints say why.
    const bool bmp = bmpFile_->isChecked();
    const QString forBmp = bmp ? QStringLiteral(" (not for a BMP file)") : QString();
    includeSize_->setEnabled(!bmp);
    includeSize_->setToolTip(QStringLiteral("Start the data with the picture's size") + forBmp);
    // C Source Preview works only for an AVR GCC file; previewCSource returns at once for the
    // other formats.
    previewButton_->setEnabled(avrGcc_->isChecked());
    previewButton_->setToolTip(avrGcc_->isChecked() ? QStringLiteral(" C Source Preview ")
                                                    : QStringLiteral("C Source Preview: only for an AVR GCC file"));
    orientationGroup_->setEnabled(!bmp);
    orientationGroup_->setToolTip(bmp ? QStringLiteral("A BMP file keeps the picture as it is") : QString());
    statistics_->setEnabled(!bmp);
    rle_->setEnabled(!bmp);
    rle_->setToolTip(QStringLiteral("Run-length compress the bytes") + forBmp);
    inverted_->setEnabled(!bmp);
    inverted_->setToolTip(QStringLiteral("Every bit the opposite of its pixel") + forBmp);
    // A format change can change the packing options, so the display preview and statistics are
    // rebuilt.
    updateDisplayPreview();
}

void GraphicsFrame::tableNameChanged() {
    // The declaration is built from the CP1250 name and decoded back, so it shows exactly the name
    // the C file will hold.
    declaration_->setText(fromCp1250(tableDeclaration(toCp1250(tableName_->text()))));
}

void GraphicsFrame::showStatistics(const MonoOutput& output) {
    normalSize_->setText(QString::fromStdString(output.stats.normalSize));
    compressedSize_->setText(QString::fromStdString(output.stats.compressedSize));
    gain_->setText(QString::fromStdString(output.stats.gain));
    QPalette palette = gain_->palette();
    // The gain is green when packing saves space and red otherwise.
    palette.setColor(QPalette::WindowText, output.stats.gainPositive ? QColor(0, 128, 0) : QColor(255, 0, 0));
    gain_->setPalette(palette);
    percent_->setText(QString::fromStdString(output.stats.percent));
}

// Builds the output and reports it: statistics, the first warning in the status bar and, for C
// text, a copy on the clipboard. A DotwerkError is shown as an error and gives nullopt, so callers
// just stop.
std::optional<MonoAssetOutput> GraphicsFrame::outputForSave() {
    try {
        auto output = buildOutput();
        if (output.packed) showStatistics(*output.packed);
        if (!output.warnings.empty()) showStatus(this, QString::fromStdString(output.warnings.front()));
        if (!output.cText.empty())
            QGuiApplication::clipboard()->setText(fromCp1250(cTableClipboardText(output.cText)));
        return output;
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> GraphicsFrame::buildCTableAndClipboard() {
    auto output = outputForSave();
    // Both a failed build and an output with no C text give nullopt.
    if (!output || output->cText.empty()) return std::nullopt;
    return std::move(output->cText);
}

void GraphicsFrame::previewCSource() {
    if (!avrGcc_->isChecked()) return;
    const auto lines = buildCTableAndClipboard();
    if (lines) {
        if (auto* storage = FormStorage::of(&CSourceView::instance())) storage->setField(gridArea_);
        // The lines are joined with CRLF and decoded from CP1250 for display.
        CSourceView::instance().showText(fromCp1250(joinCrlf(*lines)));
    }
}

FileRequest GraphicsFrame::saveRequest(const QString& startFolder) const {
    FileRequest request;
    request.folder = startFolder;
    // The first filter follows the chosen format, and the proposed file ending comes from that
    // filter.
    if (avrGcc_->isChecked())
        request.filters << QStringLiteral("AVR GCC file (*.c)");
    else if (binFile_->isChecked())
        request.filters << QStringLiteral("binary file (*.bin)");
    else
        request.filters << QStringLiteral("BMP file (*.bmp)");
    request.filters << QStringLiteral("All files (*)");
    const QString name = tableName_->text().trimmed();
    // A blank or all-space table name gives the name "picture" for the file.
    request.proposedName = (name.isEmpty() ? QStringLiteral("picture") : name) + QLatin1Char('.') +
                           filterSuffix(request.filters.constFirst());
    // An existing file is replaced only after the dialog's own question.
    request.confirmOverwrite = true;
    return request;
}

bool GraphicsFrame::saveToFile() {
    const auto store = appSettings();
    // The folder is read from settings, falling back to startFolder() when none is stored.
    const QString folder =
        QString::fromStdString(store.readText("frmGrafikaSaveDLG", startFolder().toStdString()));
    // Built before the dialog, so that a picture that cannot be written is said before a name is asked.
    const auto output = outputForSave();
    if (!output) return false;
    const QString path = chooseFile(this, saveRequest(folder));
    if (path.isEmpty()) return false;
    // The folder is remembered, with a trailing slash, as soon as a path is chosen, even if the
    // write then fails.
    store.writeText("frmGrafikaSaveDLG", (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    try {
        // A BMP file is written from the prepared picture in the output; the other formats write
        // the packed bytes.
        if (bmpFile_->isChecked())
            savePictureBmp(output->picture.picture(), path);
        else
            writeFileAtomically(toPath(path), output->bytes);
        // lastSavedPath_ is set only after a successful write; description() later uses it as the
        // output path while its suffix matches the format.
        lastSavedPath_ = QFileInfo(path).absoluteFilePath();
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return false;
    }
    markSaved();
    return true;
}

// ---- HEX reader

void GraphicsFrame::openHexReader() {
    // Any earlier reader window is deleted first, so only one exists at a time, and it starts from
    // the current size texts and orientation.
    delete hexReader_.data();
    hexReader_ = new HexReaderWindow(this, width_->currentText(), height_->currentText(),
                                     ByteOrientation(orientationButtons_->checkedId()));
    // The window deletes itself when closed.
    hexReader_->setAttribute(Qt::WA_DeleteOnClose);
    FormStorage::placeBeside(hexReader_, gridArea_);
    hexReader_->show();
}

} // namespace dotwerk
