// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics tab's picture and settings as a document: unsaved work, the crash store's snapshot
// and its restore.
#include "core/shell/Error.h"
#include "platform/TextCodec.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/PixelGridView.h"
#include "ui/shell/Documents.h"
#include "ui/shell/Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace dotwerk {

void GraphicsFrame::buildDocument() {
    // The hooks connect the document to this frame: its title, unsaved flag, save, snapshot and
    // restore.
    Document::Hooks hooks;
    hooks.title = [this] { return documentTitle(); };
    hooks.unsaved = [this] { return unsaved_; };
    hooks.save = [this] { return saveToFile(); };
    hooks.snapshot = [this] { return snapshot(); };
    hooks.restore = [this](const Snapshot& s) { restore(s); };
    document_ = new Document("mono", std::move(hooks), this);
}

QString GraphicsFrame::documentTitle() const {
    return QStringLiteral("\"Grafika\": picture %1 x %2").arg(picture_.width()).arg(picture_.height());
}

void GraphicsFrame::recordStep() {
    // Only when the checkpoint reports a new step is the work marked unsaved and the document
    // told.
    if (!picture_.checkpoint()) return;
    unsaved_ = true;
    if (document_) document_->touched();
}

void GraphicsFrame::markSaved() {
    // The document is told after the flag is cleared, so it sees the saved state.
    unsaved_ = false;
    if (document_) document_->touched();
}

Snapshot GraphicsFrame::snapshot() const {
    Snapshot s;
    // The working picture is kept, not the committed copy.
    s.setPicture("picture", picture_.picture());
    const DisplaySettings& display = picture_.settings();
    s.setBool("whiteBackground", display.whiteBackground);
    s.setBool("whiteInk", display.whiteInk);
    s.setBool("twoColour", display.twoColour);
    const MonoOutputSettings output = outputSettings();
    // The size fields are kept as raw text, so even an unfinished entry comes back as it was.
    s.setText("widthText", output.widthText);
    s.setText("heightText", output.heightText);
    s.setInt("orientation", int(output.orientation));
    s.setBool("inverted", output.inverted);
    s.setBool("includeHeader", output.includeHeader);
    s.setBool("rle", output.rle);
    s.setText("tableName", output.tableName);
    // Format coding: 0 is AVR GCC, 1 binary, 2 BMP; restore reads the same coding.
    s.setInt("format", avrGcc_->isChecked() ? 0 : binFile_->isChecked() ? 1 : 2);
    s.setInt("brush", brush_->currentIndex());
    s.setInt("scale", scale_);
    s.setInt("slider", scaleSlider_->value());
    return s;
}

void GraphicsFrame::restore(const Snapshot& s) {
    const Picture* picture = s.picture("picture");
    // A missing or empty picture throws before any state changes.
    if (!picture || picture->isEmpty()) throw DotwerkError("The saved picture of \"Grafika\" is damaged");
    // The pending commit and any stroke are cancelled, so a timer cannot commit over the restored
    // picture.
    refreshTimer_->stop();
    stroking_ = false;
    {
        // Signals are blocked so that setting the texts does not start the size timer.
        const QSignalBlocker blockWidth(width_), blockHeight(height_);
        width_->setEditText(QString::fromStdString(s.textOr("widthText", std::to_string(picture->width()))));
        height_->setEditText(QString::fromStdString(s.textOr("heightText", std::to_string(picture->height()))));
    }
    // The display settings first (each repaints the old picture), then the pixels as they were kept.
    picture_.setWhiteBackground(false);
    picture_.setWhiteInk(s.boolOr("whiteInk", false));
    picture_.setTwoColour(s.boolOr("twoColour", true));
    picture_.setWhiteBackground(s.boolOr("whiteBackground", false));
    setCheckedSilently(whiteBackground_, picture_.settings().whiteBackground);
    setCheckedSilently(twoColour_, picture_.settings().twoColour);
    {
        const QSignalBlocker blockBlue(blue_), blockWhite(white_);
        (picture_.settings().whiteInk ? white_ : blue_)->setChecked(true);
    }
    updateDisplayControls();
    // The checkpoint before the load keeps the previous picture in the undo history.
    picture_.checkpoint();
    picture_.load(*picture);
    picture_.commit();
    picture_.checkpoint(); // the restore is a step of its own: undo gives the picture the tab had
    gridShowsCommitted_ = false;

    // An orientation outside 0..3 is clamped, and a missing one falls back to 0.
    if (auto* button = orientationButtons_->button(int(s.intOr("orientation", 0, 0, 3)))) button->setChecked(true);
    inverted_->setChecked(s.boolOr("inverted", false));
    includeSize_->setChecked(s.boolOr("includeHeader", true));
    rle_->setChecked(s.boolOr("rle", false));
    tableName_->setText(fromCp1250(s.textOr("tableName", "picture")));
    // Read with the same 0..2 coding as the snapshot, clamped to that range.
    const int format = int(s.intOr("format", 0, 0, 2));
    (format == 0 ? avrGcc_ : format == 1 ? binFile_ : bmpFile_)->setChecked(true);
    // Brings the enabled controls, tooltips and display preview in line with the restored format.
    outputFormatChanged();
    // The brush index is clamped to the list's length.
    brush_->setCurrentIndex(int(s.intOr("brush", 0, 0, brush_->count() - 1)));
    // The scale without the rebuild a slider move starts: that would read the picture back through
    // the grid and lose any colour other than the two inks.
    const int scale = int(s.intOr("scale", scale_, scaleSlider_->minimum(), scaleSlider_->maximum()));
    {
        const QSignalBlocker blockScale(scaleSlider_);
        scaleSlider_->setValue(int(s.intOr("slider", scale, scaleSlider_->minimum(), scaleSlider_->maximum())));
    }
    scale_ = scale;
    scaleLabel_->setText(QStringLiteral("x %1").arg(scale));
    // Remembered so that scaleChanged sees nothing new and starts no rebuild.
    lastRebuildWidth_ = width_->currentText();
    lastRebuildHeight_ = height_->currentText();
    lastRebuildPosition_ = scaleSlider_->value();
    finishAction();
    // Set after finishAction, because the restored work is in no file even when recordStep added
    // no new step.
    unsaved_ = true; // kept work is in no file yet
}

} // namespace dotwerk
