// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics tab as a view of its description: what the controls and the import say, the one core
// function that makes the bytes from them, and the description as a command line or manifest section.

#include "core/mono/DisplayPresets.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "platform/TextCodec.h"
#include "ui/mono/DisplayPresetBox.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/shell/Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

namespace dotwerk {

namespace {

// Settings keys for the last conversion; rememberConversion writes both whenever an import or
// description sets them.
const char* const kLevelKey = "frmGRlevel";
const char* const kDitherKey = "frmGRdither";

// The file ending of each output format: ".c", ".bin", ".bmp".
std::string formatEnding(MonoFormat format) {
    // The same name without the dot is what description() compares against the last saved file's
    // suffix.
    return std::string(".") + monoFormatName(format);
}

} // namespace

MonoAsset GraphicsFrame::description() const {
    // Starts from the import's own fields (input, zoom, crop, level, dither) and overlays what the
    // controls say now.
    MonoAsset a = importSettings_;
    a.colours = picture_.settings();
    a.orientation = ByteOrientation(orientationButtons_->checkedId());
    a.inverted = inverted_->isChecked();
    a.header = includeSize_->isChecked();
    a.rle = rle_->isChecked();
    a.format = bmpFile_->isChecked() ? MonoFormat::Bmp : binFile_->isChecked() ? MonoFormat::Binary : MonoFormat::CText;
    a.name = tableNameOrDefault(toCp1250(tableName_->text()));
    a.display = presetBox_ ? presetBox_->presetName().toStdString() : std::string();
    // The picture's own size: what the import made of the file, or what was drawn.
    a.size = std::pair{picture_.width(), picture_.height()};
    // A display preset the description cannot keep is dropped, not written.
    if (!keepsDisplayPreset(a)) a.display.clear();
    // The output path is given only when the last save used this format. For example, after saving
    // "logo.bin" and then switching to C text, out stays empty.
    if (!lastSavedPath_.isEmpty() && QFileInfo(lastSavedPath_).suffix() == QString::fromLatin1(monoFormatName(a.format)))
        a.out = lastSavedPath_.toStdString();
    return a;
}

void GraphicsFrame::setDescription(const MonoAsset& asset) {
    // Only the import fields go into importSettings_; the rest go to the controls. The picture
    // itself is left unchanged.
    importSettings_.input = asset.input;
    importSettings_.zoom = asset.zoom;
    importSettings_.crop = asset.crop;
    importSettings_.size = asset.size;
    rememberConversion(asset.level, asset.dither);
    // An orientation with no matching button leaves the current choice.
    if (auto* button = orientationButtons_->button(int(asset.orientation))) button->setChecked(true);
    inverted_->setChecked(asset.inverted);
    includeSize_->setChecked(asset.header);
    rle_->setChecked(asset.rle);
    (asset.format == MonoFormat::Bmp ? bmpFile_ : asset.format == MonoFormat::Binary ? binFile_ : avrGcc_)->setChecked(true);
    tableName_->setText(fromCp1250(asset.name));
    if (presetBox_) presetBox_->showPreset(QString::fromStdString(asset.display));
}

void GraphicsFrame::rememberConversion(std::uint32_t level, DitherMethod dither) {
    // The conversion is kept both for this description and in settings.
    importSettings_.level = level;
    importSettings_.dither = dither;
    const auto store = appSettings();
    store.writeInt(kLevelKey, std::int32_t(level));
    store.writeInt(kDitherKey, int(dither));
}

void GraphicsFrame::setImported(const Picture& source, const QString& path, const MonoAsset& settings) {
    // Starts from the current description, so the output options survive the import and only the
    // import fields change.
    MonoAsset asset = description();
    asset.input = path.toStdString();
    asset.zoom = settings.zoom;
    asset.crop = settings.crop;
    asset.size = settings.size;
    asset.level = settings.level;
    asset.dither = settings.dither;
    // Preparation runs before anything is touched, so if it throws, the tab, its undo history and
    // its import source stay as they were.
    WorkingPicture prepared = prepareMonoPicture(source, asset);
    if (refreshTimer_->isActive()) refreshAfterDrawing();
    // The checkpoint lets undo return to the picture before the import; finishAction records the
    // imported one.
    picture_.checkpoint();
    picture_.load(prepared.picture());
    importSource_ = source;
    importSettings_ = asset;
    shownSize_ = QSize(); // the fields take the new picture's size, whatever was typed meanwhile
    rememberConversion(asset.level, asset.dither);
    gridShowsCommitted_ = false;
    finishAction();
}

GraphicsFrame::OutputSource GraphicsFrame::outputSource() const {
    const MonoAsset asset = description();
    // The source file is used only while re-preparing it gives exactly the picture shown. Any
    // edit, or a failure to prepare, makes the output come from the drawing instead.
    if (importSource_ && !asset.input.empty()) {
        // Still the picture its import made (undo may have brought it back): the file is the source.
        try {
            if (prepareMonoPicture(*importSource_, asset).picture() == picture_.picture()) return {*importSource_, asset};
        } catch (const DotwerkError&) {
        }
    }
    MonoAsset drawn = drawingAsset(asset, picture_.width(), picture_.height());
    // A drawn picture names no input file in the description.
    drawn.input.clear();
    return {drawingSource(picture_.picture(), picture_.settings().whiteBackground), drawn};
}

MonoAssetOutput GraphicsFrame::buildOutput() const {
    const OutputSource source = outputSource();
    return buildMonoAsset(source.picture, source.asset);
}

AssetExport GraphicsFrame::assetExport() const {
    OutputSource source = outputSource();
    AssetExport e;
    e.kind = e.command = "mono";
    e.name = fromCp1250(source.asset.name);
    if (source.asset.out.empty())
        source.asset.out = cp1250ToUtf8(source.asset.name) + formatEnding(source.asset.format);
    e.options = source.asset.toOptions();
    e.proposedSourceName = e.name + QStringLiteral(".png");
    // The lambda keeps its own copy of the source picture, so a later save writes what was
    // exported now.
    e.saveSource = [picture = source.picture](const QString& path) {
        try {
            savePicturePng(picture, path);
            return true;
        } catch (const DotwerkError& err) {
            showError(QString::fromStdString(err.what()));
            return false;
        }
    };
    return e;
}

QString GraphicsFrame::copyCommandLine() {
    // A pending stroke is committed first, so the command line describes the pixels on screen.
    if (refreshTimer_->isActive()) refreshAfterDrawing();
    return copyAssetCommandLine(assetExport(), this);
}

QString GraphicsFrame::addToManifest() {
    // The same commit before the manifest entry is built.
    if (refreshTimer_->isActive()) refreshAfterDrawing();
    return addAssetToManifest(assetExport(), this);
}

void GraphicsFrame::showPictureSize() {
    const QSize size(picture_.width(), picture_.height());
    // Nothing happens while the picture keeps the size last shown.
    if (size == shownSize_) return;
    shownSize_ = size;
    // Fields whose text already validates to this size keep their text as typed.
    if (validatedSize() == size) return;
    {
        // Signals are blocked so that setting the texts does not run sizeEdited and start the size
        // timer.
        const QSignalBlocker blockWidth(width_), blockHeight(height_);
        width_->setEditText(QString::number(size.width()));
        height_->setEditText(QString::number(size.height()));
    }
    sizeTimer_->stop();
    // Run again to clear any error marks left on the fields by what was typed before.
    validatedSize();
    const auto store = appSettings();
    store.writeText("kw", width_->currentText().toStdString());
    store.writeText("kh", height_->currentText().toStdString());
    // A preset whose size no longer holds goes back to "custom".
    if (presetBox_) presetBox_->recheck();
}

} // namespace dotwerk
