// SPDX-License-Identifier: GPL-3.0-or-later
// The ZOR's font and editing state as a document: the crash store's snapshot and its restore.
#include "core/shell/Error.h"
#include "core/zor/ZorFile.h"
#include "platform/TextCodec.h"
#include "ui/shell/Documents.h"
#include "ui/zor/ZorGridWidget.h"
#include "ui/zor/ZorWindow.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace dotwerk {

namespace {

// Set bits become black on a white picture, the form in which the snapshot keeps the edit image.
Picture asPicture(const BitImage& image) {
    Picture picture(image.width(), image.height(), kWhite);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y)) picture.setPixel(x, y, kBlack);
    return picture;
}

// Only pixels exactly equal to kBlack become set bits, so a picture made by asPicture turns back
// into the same bits.
BitImage asBits(const Picture& picture) {
    BitImage image(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            image.setPixel(x, y, picture.pixel(x, y) == kBlack);
    return image;
}

} // namespace

void ZorWindow::buildDocument() {
    Document::Hooks hooks;
    hooks.title = [this] {
        if (!model_.hasFont()) return QStringLiteral("ZOR: no font");
        const zor::ZorFont& font = model_.font();
        return QStringLiteral("ZOR: font \"%1\" %2 x %3, codes %4 to %5")
            .arg(fromCp1250(font.name))
            .arg(font.cellWidth)
            .arg(font.cellHeight)
            .arg(font.firstCode)
            .arg(font.lastCode());
    };
    // Without a font there is never unsaved work, even if the flags say so.
    hooks.unsaved = [this] { return model_.hasFont() && unsavedWork(); };
    hooks.save = [this] { return saveFont(); };
    hooks.snapshot = [this] { return snapshot(); };
    hooks.restore = [this](const Snapshot& s) { restore(s); };
    // Marks the work as given up, so closeEvent closes without asking.
    hooks.discard = [this] { discarded_ = true; };
    document_ = new Document("zor", std::move(hooks), this);
}

Snapshot ZorWindow::snapshot() const {
    Snapshot s;
    s.setBool("hasFont", model_.hasFont());
    // An empty editor is stored as hasFont = false and nothing else.
    if (!model_.hasFont()) return s;
    // The font is kept as the text of its file format, which restore reads back with
    // parseFontFile.
    s.setText("font", zor::formatFontFile(model_.font()));
    const zor::ZorEditor& editor = model_.editor();
    s.setInt("current", editor.current);
    s.setPicture("editImage", asPicture(editor.editImage));
    s.setBool("charDirty", editor.charDirty);
    s.setBool("fontUnsaved", editor.fontUnsaved);
    s.setInt("gridSize", gridField_->value());
    return s;
}

void ZorWindow::restore(const Snapshot& s) {
    // Both entries are checked and the font parsed before model_ is touched, so a damaged snapshot
    // throws and leaves the editor as it was.
    if (!s.boolOr("hasFont", false)) return;
    const auto text = s.text("font");
    const Picture* editImage = s.picture("editImage");
    if (!text || !editImage) throw DotwerkError("The saved pixel font is damaged");
    zor::ZorFont font = zor::parseFontFile(*text); // throws for a damaged font
    zor::ZorEditor editor;
    // The row defaults to 0 and is given the bounds 0 to count - 1 of the restored font.
    editor.current = int(s.intOr("current", 0, 0, font.count() - 1));
    editor.editImage = asBits(*editImage);
    editor.charDirty = s.boolOr("charDirty", false);
    // Kept work is in no file: the font counts as unsaved until it is saved again.
    editor.fontUnsaved = true;
    // The current font becomes an undo step, so a restore can be taken back.
    if (model_.hasFont()) history_.record(model_);
    model_.restore(true, std::move(font), editor);
    // The grid size is bounded by the field's own minimum and maximum, and the current value is
    // the default.
    gridField_->setValue(int(s.intOr("gridSize", gridField_->value(), gridField_->minimum(), gridField_->maximum())));
    setFontActionsEnabled(true);
    actPaste_->setEnabled(model_.canPaste());
    fontCreated_ = true;
    sourceTextPanel_->setVisible(model_.font().extRange);
    sourceText_->setPlainText(fromCp1250(model_.font().unsortedText));
    patternWidth_ = model_.maxCharWidth();
    refreshAll(FontShape | NewScale);
    fontShapeChangedForExport(false);
}

} // namespace dotwerk
