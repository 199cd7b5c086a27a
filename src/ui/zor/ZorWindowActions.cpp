// SPDX-License-Identifier: GPL-3.0-or-later
// The ZOR window's actions: fonts and files, the character list, export, import, history and the
// window options.
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/zor/ZorBdf.h"
#include "core/zor/ZorFile.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "ui/shell/Documents.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/FormStorage.h"
#include "ui/shell/Utilities.h"
#include "ui/zor/CharImportWindow.h"
#include "ui/zor/FontExportWindow.h"
#include "ui/zor/ZorCharList.h"
#include "ui/zor/ZorGridWidget.h"
#include "ui/zor/ZorWallpaper.h"
#include "ui/zor/ZorWindow.h"

#include "core/zor/ZorAsset.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>

namespace dotwerk {

namespace {

// Height in pixels that previewScale fits the edit image's height into; it is used only when a
// refresh carries NewScale.
constexpr int kPreviewPanelHeight = 100;

// The folder of a chosen file, up to and including its last separator.
QString folderOf(const QString& path) {
    // Takes the later of the last '/' and the last '\\', so both separators count; e.g.
    // "C:\fonts/a.lxf" has '\\' at 2 and '/' at 8, giving "C:\fonts/". With neither separator the
    // result is an empty string.
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// An empty stored entry falls back to startFolder(); otherwise the stored CP1250 bytes are
// converted back to a QString.
QString storedFolder(const char* name) {
    const std::string folder = appSettings().readText(name, "");
    return folder.empty() ? startFolder() : fromCp1250(folder);
}

// "wait..." in 8-point Tahoma, black on white, 2 pixels from the left, in a 48 x 14 picture.
BitImage waitSignImage() {
    // Drawn with Qt into an RGB32 image and then reduced to bits. The painter lives in its own
    // scope so it has ended before any pixel is read.
    QImage image(48, 14, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11); // 8 points at 96 dpi
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The baseline sits at the font's ascent, so the tallest glyphs start at row 0.
        painter.drawText(QPoint(2, QFontMetrics(font).ascent()), QStringLiteral("wait..."));
    }
    BitImage sign(48, 14);
    // Each pixel whose grey value is below 128 becomes a set bit; with antialiasing off the text
    // is pure black or white, so the cut only separates ink from paper.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 48; ++x)
            sign.setPixel(x, y, qGray(image.pixel(x, y)) < 128);
    return sign;
}

} // namespace

// Font names are kept as CP1250 bytes, so the field's text is converted before syncFieldsFromFont
// compares it with font.name.
std::string ZorWindow::fieldName() const {
    return toCp1250(nameField_->text());
}

// Without a font nothing runs and nothing refreshes. The whole model is copied before the
// operation because that copy is what history_.record keeps as the undo point. The views are
// refreshed even when nothing changed.
void ZorWindow::edit(const std::function<void()>& operation, int refresh) {
    if (!model_.hasFont()) return;
    const zor::ZorModel before = model_;
    operation();
    // A tool at its limit changes nothing: no undo step that would seem to do nothing.
    const bool changed = !(before.font() == model_.font()) || !(before.editImage() == model_.editImage()) ||
                         before.editor().current != model_.editor().current;
    if (changed) history_.record(before);
    refreshAll(refresh);
}

// `refresh` is a mask of Refresh bits; e.g. FontShape | NewScale = 3 rescales the preview,
// rebuilds the list and resyncs the fields, while ImageOnly = 0 only redraws. The grid is
// refreshed first so that its new size is known when the wallpaper's minimum is set from it.
void ZorWindow::refreshAll(int refresh) {
    grid_->refresh();
    grid_->setVisible(model_.hasFont());
    // Twelve pixels more than the grid in each direction, so the grid always fits inside the
    // wallpaper with a margin.
    wallpaper_->setMinimumSize(grid_->width() + 12, grid_->height() + 12);
    if (refresh & NewScale) preview_->setScale(zor::previewScale(model_.editImage().height(), kPreviewPanelHeight));
    preview_->update();
    // The new width must be known before the list below is rebuilt or repainted with it.
    if (refresh & ListPattern) patternWidth_ = model_.maxCharWidth();
    if (refresh & FontShape) {
        list_->rebuild(patternWidth_);
        syncFieldsFromFont();
    } else {
        list_->setPatternWidth(patternWidth_);
        list_->viewport()->update();
    }
    // Keeps the list's selection on the character that the editor holds.
    if (model_.hasFont()) list_->selectRow(model_.editor().current);
    refreshStatusBar();
    updateUndoActions();
    // Tells the crash store that its snapshot is out of date.
    if (document_) document_->touched();
}

void ZorWindow::refreshStatusBar() {
    // Only the odd slots of status_ are written here, from the model's own texts.
    if (model_.hasFont()) {
        status_[1]->setText(fromCp1250(model_.font().name));
        status_[3]->setText(fromCp1250(model_.sizeText()));
        status_[5]->setText(fromCp1250(model_.rangeText()));
        status_[7]->setText(fromCp1250(model_.countText()));
        status_[9]->setText(fromCp1250(model_.widthText()));
        return;
    }
    // Before a font exists the bar shows what the fields would make.
    status_[1]->setText(nameField_->text());
    // Figures are taken straight from the fields; e.g. from 32 to 127 shows a count of 127 - 32 +
    // 1 = 96.
    status_[3]->setText(QStringLiteral(" fixed %1 x %2").arg(widthField_->value()).arg(heightField_->value()));
    status_[5]->setText(QStringLiteral(" %1 - %2").arg(fromField_->value()).arg(toField_->value()));
    status_[7]->setText(QStringLiteral(" %1").arg(toField_->value() - fromField_->value() + 1));
    status_[9]->setText(QStringLiteral(" %1").arg(widthField_->value()));
}

const CharacterSet& ZorWindow::chosenCharset() const {
    // The drop-down's item data holds the set's name; a name that findCharacterSet does not know
    // falls back to cp1250Set, so a reference is always returned.
    const CharacterSet* set = findCharacterSet(charsetField_->currentData().toString().toStdString());
    return set ? *set : cp1250Set();
}

void ZorWindow::syncFieldsFromFont() {
    if (!model_.hasFont()) return;
    const zor::ZorFont& font = model_.font();
    // While this is true, fieldEdited ignores the signals raised by the setValue calls below; the
    // name and charset fields are silenced with QSignalBlocker instead.
    settingFields_ = true;
    fromField_->setValue(font.firstCode);
    toField_->setValue(font.lastCode());
    widthField_->setValue(font.cellWidth);
    heightField_->setValue(font.cellHeight);
    // The name field is only rewritten when its CP1250 form differs from the font's name.
    if (fieldName() != font.name) {
        const QSignalBlocker block(nameField_);
        nameField_->setText(fromCp1250(font.name));
    }
    {
        const QSignalBlocker block(charsetField_);
        charsetField_->setCurrentIndex(charsetField_->findData(QString::fromStdString(font.charset->name())));
    }
    settingFields_ = false;
    // The fields now match the font, so no field stays marked as pending.
    clearPending();
}

// Before the first font, an edited field only updates the status bar preview. After a font exists,
// the value is kept and painted yellow until the next New font, whose syncFieldsFromFont clears
// the mark.
void ZorWindow::fieldEdited(QSpinBox* field) {
    if (settingFields_) return;
    if (!fontCreated_) {
        refreshStatusBar();
        return;
    }
    // A typed value waits for the next New font.
    field->setStyleSheet(QStringLiteral("QSpinBox { background-color: yellow; }"));
    field->setProperty("pending", true);
}

void ZorWindow::clearPending() {
    for (QSpinBox* field : {fromField_, toField_, widthField_, heightField_}) {
        field->setStyleSheet(QString());
        field->setProperty("pending", false);
    }
}

// Paste, Undo and Redo are not in this list; their callers set them separately.
void ZorWindow::setFontActionsEnabled(bool on) {
    for (QAction* action : {actCopy_, actCut_, actSave_, actExportBdf_, actT2B_, actB2T_, actL2R_, actR2L_, actErase_, actWrite_,
                            actImport_, actDelete_})
        action->setEnabled(on);
    toolPanel_->setEnabled(on);
    userColours_->setEnabled(on);
}

void ZorWindow::updateUndoActions() {
    actUndo_->setEnabled(history_.canUndo());
    actRedo_->setEnabled(history_.canRedo());
}

void ZorWindow::applyColours() {
    grid_->setColours(colours_);
    list_->setColours(colours_);
}

// Only fontUnsaved is asked about here; a drawn but unwritten character alone does not raise the
// question.
bool ZorWindow::askToLoseFont() {
    return !model_.editor().fontUnsaved || askQuestion(QString::fromLatin1(zor::kUnsavedDataQuestion));
}

void ZorWindow::newFont() {
    // The pending hand-over is consumed at once, so it runs exactly one New font, and that run
    // neither asks the question nor hides the source text panel.
    const bool handOver = handOverPending_;
    handOverPending_ = false;
    if (!handOver && !askToLoseFont()) return;
    if (!handOver) sourceTextPanel_->hide();
    // Only a font that existed can be taken back; an empty window is no step.
    if (model_.hasFont()) history_.record(model_);
    try {
        if (handOver)
            model_.newFont(fromField_->value(), toField_->value(), widthField_->value(), heightField_->value(),
                           fieldName(), true, handOver_.unsortedText, handOver_.sortedText);
        else
            model_.newFont(fromField_->value(), toField_->value(), widthField_->value(), heightField_->value(),
                           fieldName());
        // A new font's codes stand for the characters of the chosen set; it is no change to save.
        const bool unsaved = model_.editor().fontUnsaved;
        model_.setCharset(chosenCharset());
        if (!unsaved) model_.markSaved();
    } catch (const DotwerkError& e) {
        showError(fromCp1250(e.what()));
        // A step may already have been recorded above, so the undo buttons are brought up to date
        // before returning.
        updateUndoActions();
        return;
    }
    setFontActionsEnabled(true);
    // Paste is off after New font, while fontReplaced and restore set it from their own state.
    actPaste_->setEnabled(false);
    fontCreated_ = true;
    // The list's pattern starts at the cell width here, while fonts read from a file take
    // maxCharWidth.
    patternWidth_ = model_.font().cellWidth;
    refreshAll(FontShape | NewScale);
    // false leaves the export window's name text as it is and refreshes its labels only.
    fontShapeChangedForExport(false);
}

void ZorWindow::openFont() {
    if (!askToLoseFont()) return;
    // The "openfontdialog" folder is shared with importBdf, so both start where the last chosen
    // file was.
    const QString start = storedFolder("openfontdialog");
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.caption = QStringLiteral("Open Font");
    request.folder = start;
    request.filters = {QStringLiteral("( lxFont file *.LXF ) (*.lxf)"), QStringLiteral("( text files *.TXT ) (*.txt)")};
    const QString path = chooseFile(this, request);
    if (path.isEmpty()) return;
    // The folder is stored only after a file is chosen; cancelling leaves the stored one
    // unchanged.
    appSettings().writeText("openfontdialog", toCp1250(folderOf(path)));
    openFontFile(path);
}

void ZorWindow::importBdf() {
    if (!askToLoseFont()) return;
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.caption = QStringLiteral("New font from BDF");
    request.folder = storedFolder("openfontdialog");
    request.filters = {QStringLiteral("( BDF font *.BDF ) (*.bdf)")};
    const QString path = chooseFile(this, request);
    if (path.isEmpty()) return;
    appSettings().writeText("openfontdialog", toCp1250(folderOf(path)));
    importBdfFile(path);
}

bool ZorWindow::importBdfFile(const QString& path) {
    // A copy of the model as it was, handed to fontReplaced so that the replaced font becomes an
    // undo step.
    zor::ZorModel before = model_;
    try {
        BusyCursor busy;
        // The largest BDF of a byte's worth of 64-pixel glyphs is far below this; Unifont is 10 MB.
        const BdfFont bdf = readBdf(readInputFile(toPath(path), 64u * 1024u * 1024u));
        // replaceFont runs only after the file was read and parsed, so a failing read leaves
        // model_ as it was.
        model_.replaceFont(zor::zorFontFromBdf(bdf));
    } catch (const DotwerkError& e) {
        showError(QFileInfo(path).fileName() + QStringLiteral(": ") + fromCp1250(e.what()));
        return false;
    }
    fontReplaced(before);
    return true;
}

// Returns false when there is no font, when the dialog is cancelled or when the write fails; only
// a completed write returns true.
bool ZorWindow::exportBdf() {
    if (!model_.hasFont()) return false;
    FileRequest request;
    request.caption = QStringLiteral("Export as BDF");
    request.folder = storedFolder("savefontdialog");
    request.proposedName = fromCp1250(zor::proposedFileName(model_.font())) + QStringLiteral(".bdf");
    request.filters = {QStringLiteral("( BDF font *.BDF ) (*.bdf)")};
    QString path = chooseFile(this, request);
    if (path.isEmpty()) return false;
    // A name typed without a suffix gets one; e.g. "tiny" becomes "tiny.bdf", while "tiny.txt" is
    // kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".bdf");
    appSettings().writeText("savefontdialog", toCp1250(folderOf(path)));
    // What the grid shows is what the user exports, as saving has it.
    if (model_.editor().charDirty) edit([this] { model_.write(); });
    try {
        // The whole file is written at once by writeFileAtomically; an error only shows a box.
        writeFileAtomically(toPath(path), writeBdf(zor::bdfFromZorFont(model_.font())));
    } catch (const DotwerkError& e) {
        showError(fromCp1250(e.what()));
        return false;
    }
    return true;
}

// The grid is shown even when no font exists yet, and the wallpaper's minimum follows the grid's
// new size just as refreshAll sets it.
void ZorWindow::showWaitSign() {
    grid_->show();
    grid_->showSign(waitSignImage(), 15, kBlack, rgb(0, 128, 255), rgb(255, 255, 0));
    wallpaper_->setMinimumSize(grid_->width() + 12, grid_->height() + 12);
}

bool ZorWindow::openFontFile(const QString& path) {
    // The wait sign is drawn before the read, so it is on screen while the file loads.
    showWaitSign();
    zor::ZorModel before = model_;
    bool ok = true;
    {
        BusyCursor busy;
        try {
            // The read goes straight into model_; `before` is the copy that fontReplaced turns
            // into an undo step.
            zor::readFontFile(model_, toPath(path));
        } catch (const DotwerkError&) {
            ok = false;
        }
        // The sign stays a moment so the user sees the read happen; the window keeps working meanwhile.
        waitPumping(waitSignMs_);
    }
    // The exception's own text is dropped for a fixed message, and the refresh replaces the wait
    // sign on the grid.
    if (!ok) {
        refreshAll(ImageOnly);
        showError(QString::fromLatin1(zor::kOpenFileProblem));
        return false;
    }
    fontReplaced(before);
    return true;
}

void ZorWindow::fontReplaced(const zor::ZorModel& before) {
    // Only a replaced font that existed becomes an undo step.
    if (before.hasFont()) history_.record(before);
    setFontActionsEnabled(true);
    actPaste_->setEnabled(true);
    fontCreated_ = true;
    // The source text panel is shown only for extRange fonts and holds their unsorted text.
    sourceTextPanel_->setVisible(model_.font().extRange);
    sourceText_->setPlainText(fromCp1250(model_.font().unsortedText));
    patternWidth_ = model_.maxCharWidth();
    // No NewScale here, so the preview keeps the scale it had.
    refreshAll(FontShape);
    fontShapeChangedForExport(false);
}

bool ZorWindow::saveFont() {
    if (!model_.hasFont()) return false;
    const QString start = storedFolder("savefontdialog");
    const QString proposed = fromCp1250(zor::proposedFileName(model_.font()));
    FileRequest request;
    request.caption = QStringLiteral("Save font");
    request.folder = start;
    request.proposedName = proposed;
    request.filters = {QStringLiteral("( lxFont file *.LXF ) (*.lxf)")};
    QString path = chooseFile(this, request);
    if (path.isEmpty()) return false;
    // As in exportBdf, e.g. "tiny" is saved as "tiny.lxf".
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".lxf");
    appSettings().writeText("savefontdialog", toCp1250(folderOf(path)));
    // The character on the grid is part of what the user saves: written first, as "write" does
    // (and undone the same way).
    if (model_.editor().charDirty) edit([this] { model_.write(); });
    bool saved = true;
    try {
        zor::writeFontFile(model_, toPath(path));
    } catch (const DotwerkError& e) {
        showError(fromCp1250(e.what()));
        saved = false;
    }
    // The status bar and the crash store are updated whether or not the write succeeded.
    refreshStatusBar();
    if (document_) document_->touched();
    return saved;
}

void ZorWindow::selectChar(int row) {
    // Rows outside 0 to count - 1 are ignored.
    if (!model_.hasFont() || row < 0 || row >= model_.font().count()) return;
    if (model_.editor().charDirty) {
        // The code that the question names; e.g. firstCode 32 and row 1 give code 33.
        const int leaving = model_.font().firstCode + model_.editor().current;
        if (askQuestion(fromCp1250(zor::saveCharQuestion(leaving)))) {
            // Recorded before the write so that one undo takes the write back; when the user says
            // no, loadCharIntoEditor below drops the drawing.
            history_.record(model_);
            model_.writeCharToFont();
        }
    }
    model_.loadCharIntoEditor(row);
    refreshAll(ImageOnly);
}

void ZorWindow::exportC(zor::ByteOrientation orientation) {
    if (!model_.hasFont()) return;
    const zor::ZorFont& font = model_.font();
    // When the export window exists, its run options are read into exportOptions_ before building.
    if (export_) {
        export_->readRunOptions(exportOptions_);
    } else {
        // Nothing to read the down space and the "$" choice from yet.
        exportOptions_.downSpace = 0;
        exportOptions_.dollarHex = false;
    }
    zor::ZorExportTexts texts;
    try {
        // The texts are built before any window is created, so a failing build opens no export
        // window. The range is always the whole font.
        texts = zor::buildZorAsset(font, zor::zorAssetOf(font, exportOptions_, orientation, font.firstCode, font.lastCode()),
                                   &exportOptions_);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what())); // names a character in UTF-8
        return;
    }
    if (!export_) {
        // export_ is a QPointer, so once the window has been destroyed it reads as null and the
        // next call builds a new one.
        export_ = new FontExportWindow(model_, exportOptions_, this);
        if (auto* storage = FormStorage::of(export_)) storage->setField(editArea_);
        export_->refreshLabels();
        export_->setTexts(texts);
        export_->setNameText(fromCp1250(zor::exportNameText(font, true)));
        export_->show();
        return;
    }
    export_->setTexts(texts);
    export_->setNameText(fromCp1250(zor::exportNameText(font, true)));
    // An existing window is brought back from minimized, raised and focused so that the new texts
    // are seen.
    if (export_->isMinimized()) export_->showNormal();
    export_->show();
    export_->raise();
    export_->activateWindow();
}

void ZorWindow::fontShapeChangedForExport(bool nameToo) {
    if (!export_ || !model_.hasFont()) return;
    if (nameToo) export_->setNameText(fromCp1250(zor::exportNameText(model_.font(), false)));
    export_->refreshLabels();
}

void ZorWindow::importChar() {
    if (!model_.hasFont()) return;
    // The renderer's font name and size are read from the settings on every call, and autoPlace is
    // switched on each time.
    const SettingsStore settings = appSettings();
    importState_.autoPlace = true;
    importState_.fontName = settings.readText("importfont", "Arial");
    // A stored size outside kMinImportSize to kMaxImportSize becomes the nearer limit.
    importState_.pointSize = std::clamp(settings.readInt("fontimportsize", 8), zor::kMinImportSize, zor::kMaxImportSize);
    renderCurrentChar();
    // Any previous import window is closed, so at most one is open, wired to this call's state.
    if (import_) import_->close();
    import_ = new CharImportWindow(importState_, this);
    connect(import_, &CharImportWindow::renderRequested, this, [this] { renderCurrentChar(); });
    connect(import_, &CharImportWindow::importAllRequested, this, [this] { importAll(); });
    // Beside the editing area it draws into, where it hides neither the grid nor the tools.
    if (auto* storage = FormStorage::of(import_)) storage->setField(editArea_);
    import_->show();
    import_->activateWindow();
}

void ZorWindow::renderCurrentChar() {
    if (!model_.hasFont()) return;
    // The edit image's size is read now, and the rendering is made at that size.
    const BitImage& image = model_.editImage();
    const int code = model_.font().firstCode + model_.editor().current;
    // The character that the font's charset draws for this code is what gets rendered from the
    // system font.
    const char32_t character = model_.font().charset->drawnCharacter(CharCode(code));
    // Going through edit makes the render an undo step, and it records none when the result equals
    // the image already shown.
    edit([&] {
        model_.replaceEditImage(
            zor::renderCharFromFont(*renderer_, character, importState_, image.width(), image.height()));
    });
}

void ZorWindow::importAll() {
    if (!model_.hasFont()) return;
    const zor::ZorFont& font = model_.font();
    if (!askQuestion(fromCp1250(zor::importAllQuestion(font.count(), importState_.fontName, importState_.pointSize))))
        return;
    // The whole batch is one undo step, recorded before any character changes.
    history_.record(model_);
    // The list's current row is preferred; when the list has none, the editor's row is used.
    const int selected = list_->currentRow() >= 0 ? list_->currentRow() : model_.editor().current;
    {
        BusyCursor busy;
        // The callback selects each row as it is filled, so the list follows the progress.
        zor::importAllChars(model_, *renderer_, importState_, selected, [this](int row) { list_->selectRow(row); });
    }
    // Keep up to three rows above the selection in view.
    list_->selectRow(selected - std::min(selected, 3));
    list_->scrollTo(list_->model()->index(selected - std::min(selected, 3), 0), QAbstractItemView::PositionAtTop);
    list_->selectRow(selected);
    refreshAll(ImageOnly);
}

void ZorWindow::undo() {
    // undo returns false when there is no step, and nothing is refreshed then.
    if (!history_.undo(model_)) return;
    afterHistoryStep();
}

void ZorWindow::redo() {
    if (!history_.redo(model_)) return;
    afterHistoryStep();
}

void ZorWindow::afterHistoryStep() {
    setFontActionsEnabled(model_.hasFont());
    // At least 1, even when the restored state has no font or only empty characters.
    patternWidth_ = std::max(1, model_.maxCharWidth());
    // A step may change the font's height: the preview scales anew.
    refreshAll(FontShape | NewScale);
    fontShapeChangedForExport(false);
}

void ZorWindow::useWallpaperToggled(bool on) {
    // The choice is also stored so that showEvent restores it on the next first show.
    wallpaper_->setPictureVisible(on);
    appSettings().writeBool("wallpaper_visible", on);
}

void ZorWindow::loadWallpaper() {
    const std::string stored = appSettings().readText("wallpaper_fname", "");
    // The dialog starts in the folder of the last wallpaper file.
    const QString start = stored.empty() ? startFolder() : folderOf(fromCp1250(stored));
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.caption = QStringLiteral("Load wallpaper");
    request.folder = start;
    request.filters = {QStringLiteral("JPEG Image File (*.jpg)"), QStringLiteral("Portable Network Graphics (*.png)")};
    const QString path = chooseFile(this, request);
    // Cancelling turns the wallpaper off and unchecks its action.
    if (path.isEmpty()) {
        actUseWallpaper_->setChecked(false);
        wallpaper_->setPictureVisible(false);
        return;
    }
    appSettings().writeText("wallpaper_fname", toCp1250(path));
    actUseWallpaper_->setChecked(true);
    wallpaper_->setPictureVisible(true);
    // A picture that cannot be read leaves the wallpaper switched on and shows an error.
    if (!wallpaper_->loadPicture(path)) showError(QStringLiteral("Unable to read the picture %1").arg(path));
}

void ZorWindow::hideMainToggled(bool on) {
    appSettings().writeBool("hidedotwerkonstart", on);
    // The main window may be absent, and then only the setting is stored.
    if (mainWindow_) mainWindow_->setVisible(!on);
}

void ZorWindow::showEvent(QShowEvent* event) {
    // The base class runs first, and everything after it happens on the first show only.
    QMainWindow::showEvent(event);
    if (!firstShow_) return;
    firstShow_ = false;
    const SettingsStore settings = appSettings();
    const bool use = settings.readBool("wallpaper_visible", true);
    actUseWallpaper_->setChecked(use);
    wallpaper_->setPictureVisible(use);
    const QString file = fromCp1250(settings.readText("wallpaper_fname", ""));
    // A stored picture is loaded only when the wallpaper is switched on and the file still exists.
    if (!file.isEmpty() && QFileInfo::exists(file) && use) wallpaper_->loadPicture(file);
    // A pending hand-over makes its New font once the window is being shown.
    if (handOverPending_) newFont();
}

void ZorWindow::closeEvent(QCloseEvent* event) {
    // A character drawn but not written is unsaved work as much as a written one.
    if (unsavedWork() && !discarded_ &&
        !askQuestion(QStringLiteral("There is unsaved data, would you like to EXIT without save ?   "))) {
        event->ignore();
        return;
    }
    // Child windows are closed and the main window is shown again before the close is accepted.
    if (export_) export_->close();
    if (import_) import_->close();
    if (mainWindow_) mainWindow_->show();
    event->accept();
}

} // namespace dotwerk
