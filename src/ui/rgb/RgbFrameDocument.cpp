// SPDX-License-Identifier: GPL-3.0-or-later
// The RGB tab's preview and settings as a document: unsaved work, the crash store's snapshot and
// its restore. The opened picture is the user's file and is opened again from its path; the
// preview made from it is kept whole.
#include "core/shell/Error.h"
#include "platform/TextCodec.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/Documents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace dotwerk {

// Registers the tab under the key "rgb" through hooks that the Document calls back; the Document
// is a Qt child of the frame, so it is deleted with the frame. Each hook reads the frame's state
// when it is called, so later conversions show up without another registration.
void RgbFrame::buildDocument() {
    Document::Hooks hooks;
    hooks.title = [this] {
        const QString source = QFileInfo(lastOpenedPath()).fileName();
        // Example: a 128 x 64 preview made from "logo.png" gives "\"Konwersja RGB\": preview 128 x
        // 64 of logo.png"; with no opened picture the " of" part is left out.
        return QStringLiteral("\"Konwersja RGB\": preview %1 x %2")
                   .arg(converter_.preview().width())
                   .arg(converter_.preview().height()) +
               (source.isEmpty() ? QString() : QStringLiteral(" of ") + source);
    };
    hooks.unsaved = [this] { return unsaved_; };
    // Goes through the file dialog, so a cancelled dialog reports false and the work stays
    // unsaved.
    hooks.save = [this] { return saveWithDialog(); };
    hooks.snapshot = [this] { return snapshot(); };
    hooks.restore = [this](const Snapshot& s) { restore(s); };
    document_ = new Document("rgb", std::move(hooks), this);
}

// Only a preview that has a source picture behind it counts as work; without a source, the flag
// and the Document are left untouched.
void RgbFrame::previewChanged() {
    if (!converter_.hasSource()) return;
    unsaved_ = true;
    if (document_) document_->touched();
}

Snapshot RgbFrame::snapshot() const {
    Snapshot s;
    s.setText("source", lastOpenedPath().toStdString());
    s.setInt("zoom", converter_.zoom());
    // True only when a source exists, the view has exactly the source's size and the zoom is not
    // 100; restore replays originalSizeClicked when it is set. Example: a 640 x 480 source shown
    // at 640 x 480 with zoom 25 gives true.
    s.setBool("originalSize", converter_.hasSource() && converter_.view().width() == converter_.source().width() &&
                                  converter_.view().height() == converter_.source().height() &&
                                  converter_.zoom() != 100);
    s.setPicture("preview", converter_.preview());
    s.setInt("lcdWidth", converter_.lcdSize().width);
    s.setInt("lcdHeight", converter_.lcdSize().height);
    // The boxes' edit texts are kept apart from the LCD size numbers above; restore puts the texts
    // back into the boxes and the numbers into the converter separately.
    s.setText("widthText", widthBox_->currentText().toStdString());
    s.setText("heightText", heightBox_->currentText().toStdString());
    s.setBool("asOriginal", asOriginal_->isChecked());
    s.setInt("format", format_->currentIndex());
    s.setBool("bigEndian", bigEndian_->isChecked());
    s.setText("comment", toCp1250(comment_->text()));
    s.setBool("headerOnly", headerOnly_->isChecked());
    s.setBool("noHeader", noHeader_->isChecked());
    return s;
}

void RgbFrame::restore(const Snapshot& s) {
    const Picture* preview = s.picture("preview");
    // Throws before anything on the tab changes, so a damaged snapshot leaves the controls and the
    // converter as they were.
    if (!preview) throw DotwerkError("The saved preview of \"Konwersja RGB\" is damaged");
    const QString source = QString::fromStdString(s.textOr("source", ""));
    // The picture is the user's own file: opened again when it is still there.
    if (!source.isEmpty() && QFileInfo(source).isFile()) openPicture(source);
    {
        const QSignalBlocker blockZoom(zoomBar_);
        // The blocker keeps setValue from emitting, and zoomChanged then runs once directly, even
        // when the value did not change. The stored zoom is clamped to 1..100, with 25 as the
        // default.
        zoomBar_->setValue(int(s.intOr("zoom", 25, 1, 100)));
    }
    zoomChanged(zoomBar_->value());
    if (s.boolOr("originalSize", false)) originalSizeClicked();
    {
        // With their signals blocked, the boxes and the tick box do not react while only some of
        // the values are in place. The enabled states that the tick box would otherwise set are
        // set by hand below.
        const QSignalBlocker blockWidth(widthBox_), blockHeight(heightBox_), blockOriginal(asOriginal_);
        widthBox_->setEditText(QString::fromStdString(s.textOr("widthText", "320")));
        heightBox_->setEditText(QString::fromStdString(s.textOr("heightText", "240")));
        asOriginal_->setChecked(s.boolOr("asOriginal", false));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{widthLabel_, heightLabel_, widthBox_, heightBox_})
        w->setEnabled(!asOriginal_->isChecked());
    // The index is clamped to the entries the combo actually has, with 0 as the default.
    format_->setCurrentIndex(int(s.intOr("format", 0, 0, format_->count() - 1)));
    (s.boolOr("bigEndian", false) ? bigEndian_ : findChild<QRadioButton*>(QStringLiteral("rbLittleEndian")))
        ->setChecked(true);
    comment_->setText(fromCp1250(s.textOr("comment", "")));
    headerOnly_->setChecked(s.boolOr("headerOnly", false));
    noHeader_->setChecked(s.boolOr("noHeader", false));
    // The preview goes in last, so it replaces whatever the open and zoom steps above left in the
    // converter. Each LCD side is clamped to 1..32768, with 320 x 240 as the default.
    converter_.restorePreview(*preview, {int(s.intOr("lcdWidth", 320, 1, 1 << 15)),
                                         int(s.intOr("lcdHeight", 240, 1, 1 << 15))});
    showPreview();
    unsaved_ = true; // kept work is in no file yet
}

} // namespace dotwerk
