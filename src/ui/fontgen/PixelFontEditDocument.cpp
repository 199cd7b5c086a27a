// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph strip of "Pixel Font Edit" as a document of the crash store.
#include "ui/fontgen/PixelFontEditWindow.h"

#include "core/shell/Error.h"

#include <QLabel>
#include <QPushButton>

namespace dotwerk {

QString PixelFontEditWindow::description() const {
    return topBar_->text();
}

Snapshot PixelFontEditWindow::snapshot() const {
    Snapshot s;
    s.setText("description", description().toStdString());
    s.setInt("height", glyphHeight_);
    s.setInt("count", long(strip_.size()));
    std::string codes;
    for (std::size_t i = 0; i < strip_.size(); ++i) {
        // Each glyph code takes one byte, in the same order as the glyph0, glyph1, ... pictures;
        // restore requires the count and the length of this text to agree.
        codes += char(strip_[i].code);
        s.setPicture("glyph" + std::to_string(i), strip_[i].picture);
    }
    s.setText("codes", codes);
    s.setInt("selected", selectedIndex_);
    s.setPicture("working", working_);
    s.setBool("dirty", dirty_);
    s.setInt("corrections", corrections_);
    return s;
}

void PixelFontEditWindow::restore(const Snapshot& s) {
    const std::string codes = s.textOr("codes", "");
    const long count = long(s.intOr("count", -1, 0, 256));
    if (count != long(codes.size())) throw DotwerkError("The saved glyphs are damaged (their count)");
    std::vector<const Picture*> glyphs;
    for (long i = 0; i < count; ++i) {
        const Picture* glyph = s.picture("glyph" + std::to_string(i));
        if (!glyph) throw DotwerkError("The saved glyphs are damaged (glyph " + std::to_string(i) + ")");
        glyphs.push_back(glyph);
    }
    // The editor is reset only after every glyph has been found, so damaged data throws while the
    // window still shows what it showed before.
    resetEditor();
    // beginStrip empties the strip, the undo histories and the counters before the saved glyphs
    // are added back.
    beginStrip(int(s.intOr("height", 0, 0, 4096)), QString::fromStdString(s.textOr("description", "")));
    for (long i = 0; i < count; ++i)
        addGlyph(*glyphs[std::size_t(i)], std::uint8_t(codes[std::size_t(i)]));
    showStripRow();
    // The saved selection loads the strip's picture for that glyph; a saved dirty working glyph
    // then replaces it below.
    selectGlyph(int(s.intOr("selected", 0, 0, count - 1)));
    if (const Picture* working = s.picture("working"); working && s.boolOr("dirty", false)) {
        showWorkingGlyph(*working);
        // base_ takes the restored picture, so that picture is the starting point of the glyph's
        // undo history rather than a recorded step.
        base_ = working_;
        dirty_ = true;
        saveButton_->show();
    }
    // Restored corrections are in no saved source: they count as unsaved until one is.
    corrections_ = std::max(1, int(s.intOr("corrections", 1, 0, 1 << 30)));
    // Listeners hear of the restored counter once, after everything is in place.
    emit corrected();
}

} // namespace dotwerk
