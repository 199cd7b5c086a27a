// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/PixelFontEditWindow.h"

#include "core/shell/PictureOps.h"
#include "platform/TextCodec.h"
#include "ui/fontgen/GlyphGridWidget.h"
#include "ui/fontgen/GlyphPictureBox.h"
#include "ui/shell/Utilities.h"
#include "ui/shell/FormStorage.h"

#include <QAction>
#include <QCloseEvent>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dotwerk {

// Qt::Window makes this a top-level window of its own, even though it has a parent.
PixelFontEditWindow::PixelFontEditWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFontEdit"));
    FormStorage::attach(this, objectName())->setSaveWhenHidden(true);
    setWindowTitle(QStringLiteral("Pixel Font Edit"));
    buildWidgets();
    // The starting size is applied after the widgets exist; growForContent later only enlarges it.
    resize(854, 385);
    setMinimumHeight(385);
    closeOnEscape(this);
}

void PixelFontEditWindow::buildWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    topBar_ = new QLabel(this);
    topBar_->setObjectName(QStringLiteral("lbFontName"));
    topBar_->setAutoFillBackground(true);
    topBar_->setStyleSheet(QStringLiteral("background: white; color: blue; padding: 4px;"));
    topBar_->setTextFormat(Qt::PlainText);
    layout->addWidget(topBar_);

    stripArea_ = new QWidget(this);
    stripArea_->setObjectName(QStringLiteral("pnlStrip"));
    // A placeholder height; beginStrip sets it to the glyph height plus 30.
    stripArea_->setFixedHeight(60);
    auto* stripLayout = new QVBoxLayout(stripArea_);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripStack_ = new QStackedWidget(stripArea_);
    // Page 0 of the stack is this waiting text and page 1 the scrolling strip; hideStripRow and
    // showStripRow switch between them.
    auto* waitLabel = new QLabel(QStringLiteral("bitmaps are beeing calculated, wait ..."), stripStack_);
    waitLabel->setObjectName(QStringLiteral("lbWait"));
    waitLabel->setAlignment(Qt::AlignCenter);
    auto* stripScroll = new QScrollArea(stripStack_);
    stripScroll->setObjectName(QStringLiteral("sbStrip"));
    stripRow_ = new QWidget(stripScroll);
    stripRow_->setObjectName(QStringLiteral("stripRow"));
    stripScroll->setWidget(stripRow_);
    // A child of the strip row, so it scrolls with the entries; updateHighlight places it 3 pixels
    // around the selected entry.
    highlight_ = new QWidget(stripRow_);
    highlight_->setObjectName(QStringLiteral("stripHighlight"));
    highlight_->setAutoFillBackground(true);
    QPalette mark = highlight_->palette();
    mark.setColor(QPalette::Window, QColor(0, 120, 215));
    highlight_->setPalette(mark);
    highlight_->hide();
    // The strip is sized to its tallest glyph, so only horizontal scrolling is needed.
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripStack_->addWidget(waitLabel);
    stripStack_->addWidget(stripScroll);
    stripStack_->setCurrentIndex(1);
    stripLayout->addWidget(stripStack_);
    layout->addWidget(stripArea_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(body, 1);

    // The left panel scrolls when a big glyph's preview needs more height than the window has, so
    // the preview never covers the buttons.
    auto* leftScroll = leftScroll_ = new QScrollArea(this);
    leftScroll->setObjectName(QStringLiteral("sbLeft"));
    leftScroll->setFrameShape(QFrame::NoFrame);
    // The panel follows the scroll area's size and scrolls only when its content is taller than
    // the area.
    leftScroll->setWidgetResizable(true);
    // Horizontal scrolling is off; growForContent widens the panel instead.
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* left = new QWidget(leftScroll);
    left->setObjectName(QStringLiteral("pnlLeft"));
    auto* leftLayout = new QGridLayout(left);
    codeLabel_ = new QLabel(QStringLiteral("ASCII ()"), left);
    codeLabel_->setObjectName(QStringLiteral("lbAscii"));
    charLabel_ = new QLabel(QStringLiteral("?"), left);
    charLabel_->setObjectName(QStringLiteral("lbChar"));
    charLabel_->setTextFormat(Qt::PlainText);
    charLabel_->setStyleSheet(QStringLiteral("color: red;"));
    widthLabel_ = new QLabel(QStringLiteral("width = ?"), left);
    widthLabel_->setObjectName(QStringLiteral("lbWidth"));
    heightLabel_ = new QLabel(QStringLiteral("height = ?"), left);
    heightLabel_->setObjectName(QStringLiteral("lbHeight"));
    preview_ = new GlyphPictureBox(1, left);
    preview_->setObjectName(QStringLiteral("imgPreview"));
    leftLayout->addWidget(codeLabel_, 0, 0, 1, 2);
    leftLayout->addWidget(charLabel_, 0, 2);
    leftLayout->addWidget(widthLabel_, 1, 0, 1, 3);
    leftLayout->addWidget(heightLabel_, 2, 0, 1, 3);
    leftLayout->addWidget(new QLabel(QStringLiteral("preview"), left), 3, 0);
    // Aligned top-left so the preview keeps its fixed size instead of being stretched to fill its
    // grid cell.
    leftLayout->addWidget(preview_, 3, 1, 1, 2, Qt::AlignLeft | Qt::AlignTop);

    // Makes a named button on the left panel, with a tooltip when one is given, and places it at a
    // cell of the panel's grid.
    auto button = [&](const char* name, const char* caption, const char* hint, int row, int column) {
        auto* b = new QPushButton(QString::fromUtf8(caption), left);
        b->setObjectName(QString::fromUtf8(name));
        if (hint) b->setToolTip(QString::fromUtf8(hint));
        leftLayout->addWidget(b, row, column);
        return b;
    };
    // Rows 4 to 6 put the four move buttons in a cross, with Up and Down in the middle column.
    auto* up = button("btnUp", "Up", "Move Up", 4, 1);
    auto* leftMove = button("btnLeft", "Left", "Move Left", 5, 0);
    auto* right = button("btnRight", "Right", "Move Right", 5, 2);
    auto* down = button("btnDown", "Down", "Move Down", 6, 1);
    saveButton_ = button("btnSave", "Save", nullptr, 7, 0);
    auto* clearButton = button("btnClear", "clear", "CLEAR all", 8, 0);
    auto* setButton = button("btnSet", "set", "SET all", 8, 1);
    auto* invertButton = button("btnInvert", "invert", "INVERT all", 8, 2);
    // Grey glyphs: the level the left button paints (full ink at the top).
    levelLabel_ = new QLabel(QStringLiteral("level"), left);
    levelBox_ = new QSpinBox(left);
    levelBox_->setObjectName(QStringLiteral("spinLevel"));
    levelBox_->setToolTip(QStringLiteral("Grey level the left button paints; the right button clears"));
    leftLayout->addWidget(levelLabel_, 9, 0);
    leftLayout->addWidget(levelBox_, 9, 1, 1, 2);
    // The stretching row under everything keeps the controls packed at the top.
    leftLayout->setRowStretch(10, 1);
    saveButton_->setToolTip(QStringLiteral("Write this glyph into the strip"));
    // Hidden until the working glyph has a change that the strip does not hold yet.
    saveButton_->hide();
    leftScroll->setWidget(left);
    // Only a starting width: growForContent widens it for a wide preview.
    leftScroll->setFixedWidth(220);
    body->addWidget(leftScroll);

    gridArea_ = new QScrollArea(this);
    gridArea_->setObjectName(QStringLiteral("sbGrid"));
    gridArea_->setStyleSheet(QStringLiteral("QScrollArea { background: silver; }"));
    grid_ = new GlyphGridWidget(gridArea_);
    grid_->setObjectName(QStringLiteral("imgGrid"));
    // Called only after both grid_ and levelBox_ exist, because it sets up both.
    setInkLevels(1);
    gridArea_->setWidget(grid_);
    body->addWidget(gridArea_, 1);

    // Ctrl+Y and Ctrl+Shift+Z both redo; the window context lets the keys work whichever child of
    // this window has focus.
    const struct {
        QKeySequence keys;
        void (PixelFontEditWindow::*slot)();
    } history[] = {{QKeySequence::Undo, &PixelFontEditWindow::undo},
                   {QKeySequence(Qt::CTRL | Qt::Key_Y), &PixelFontEditWindow::redo},
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &PixelFontEditWindow::redo}};
    for (const auto& h : history) {
        auto* action = new QAction(this);
        action->setShortcut(h.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, h.slot);
    }
    // The stroke becomes one undo step once the edit timer has handed the grid back.
    // The grid has handed the stroke over by now: the whole stroke is one step.
    connect(grid_, &GlyphGridWidget::strokeEnded, this, &PixelFontEditWindow::checkpoint);

    // Every button edit goes through changeWorkingGlyph, which makes it an undo step at once.
    auto move = [this](GlyphMove m) { changeWorkingGlyph(moveGlyph(working_, m)); };
    connect(up, &QPushButton::clicked, this, [move] { move(GlyphMove::Up); });
    connect(down, &QPushButton::clicked, this, [move] { move(GlyphMove::Down); });
    connect(leftMove, &QPushButton::clicked, this, [move] { move(GlyphMove::Left); });
    connect(right, &QPushButton::clicked, this, [move] { move(GlyphMove::Right); });
    // Clear and set keep the glyph's size and turn every pixel white or black.
    connect(clearButton, &QPushButton::clicked, this,
            [this] { changeWorkingGlyph(Picture(working_.width(), working_.height(), kWhite)); });
    connect(setButton, &QPushButton::clicked, this,
            [this] { changeWorkingGlyph(Picture(working_.width(), working_.height(), kBlack)); });
    connect(invertButton, &QPushButton::clicked, this, [this] {
        Picture inverted = working_;
        invertPicture(inverted);
        changeWorkingGlyph(inverted);
    });
    connect(saveButton_, &QPushButton::clicked, this, &PixelFontEditWindow::save);
    connect(grid_, &GlyphGridWidget::edited, this, &PixelFontEditWindow::gridEdited);
    // The spin box talks straight to the grid; setInkLevels blocks it while it changes the range
    // and the value.
    connect(levelBox_, &QSpinBox::valueChanged, grid_, &GlyphGridWidget::setPaintLevel);
    connect(preview_, &GlyphPictureBox::copyRequested, this, [this] { copyFrom(-1); });
    connect(preview_, &GlyphPictureBox::pasteRequested, this, [this] { pasteOnto(-1); });
}

void PixelFontEditWindow::hideStripRow() {
    stripStack_->setCurrentIndex(0);
}
void PixelFontEditWindow::showStripRow() {
    stripStack_->setCurrentIndex(1);
}
bool PixelFontEditWindow::isStripRowShown() const {
    return stripStack_->currentIndex() == 1;
}

void PixelFontEditWindow::setInkLevels(int maxLevel) {
    grid_->setInkLevels(maxLevel);
    // Without the blocker, setRange and setValue would emit valueChanged into
    // grid_->setPaintLevel; grid_->setInkLevels above has already set the paint level to maxLevel,
    // which is the value set here.
    const QSignalBlocker quiet(levelBox_);
    levelBox_->setRange(1, std::max(1, maxLevel));
    levelBox_->setValue(std::max(1, maxLevel));
    // The level controls show only for grey glyphs.
    levelLabel_->setVisible(maxLevel > 1);
    levelBox_->setVisible(maxLevel > 1);
}

void PixelFontEditWindow::resetEditor() {
    saveButton_->hide();
    dirty_ = false;
    grid_->clear();
    // The working glyph keeps its size but turns white, so the preview shows an empty glyph of
    // that size.
    working_ = Picture(working_.width(), working_.height(), kWhite);
    preview_->setPicture(working_);
}

void PixelFontEditWindow::beginStrip(int glyphHeight, const QString& description) {
    // Entries are deleted here by hand; otherwise their parent stripRow_ would keep them.
    for (auto* entry : entries_)
        delete entry;
    entries_.clear();
    strip_.clear();
    // Undo histories are keyed by strip index, so they go together with the strip.
    histories_.clear();
    selectedIndex_ = -1;
    dirty_ = false;
    // A fresh strip starts with no corrections of any kind.
    corrections_ = generatedCorrections_ = savedCorrections_ = 0;
    glyphHeight_ = glyphHeight;
    highlight_->hide();
    // Entries start 5 pixels in, and addGlyph places them left to right with 5-pixel gaps.
    nextX_ = 5;
    // The row is the glyph height plus 5 pixels above and below it; the area is 20 pixels taller
    // than the row.
    stripArea_->setFixedHeight(glyphHeight + 30);
    stripRow_->resize(nextX_, glyphHeight + 10);
    topBar_->setText(description);
    growForContent();
    emit corrected();
}

void PixelFontEditWindow::addGlyph(Picture glyph, CharCode code) {
    const int index = int(strip_.size());
    // index is the new entry's position, taken before the push.
    strip_.push_back({std::move(glyph), code});
    const Picture& picture = strip_.back().picture;
    auto* entry = new GlyphPictureBox(0, stripRow_);
    entry->setObjectName(QStringLiteral("glyph%1").arg(index));
    entry->setCursor(Qt::PointingHandCursor);
    // The entry reads its picture from strip_ at each paint; an index past the end of the strip
    // gives an empty picture instead.
    entry->showPicture([this, index]() -> const Picture& {
        static const Picture none;
        return std::size_t(index) < strip_.size() ? strip_[std::size_t(index)].picture : none;
    });
    entry->move(nextX_, 5);
    entry->show();
    entries_.push_back(entry);
    // A first glyph 8 pixels wide at x 5 puts the next one at 5 + 8 + 5 = 18.
    nextX_ += picture.width() + 5;
    // The row only grows: it gets wider for each entry, and taller only for a glyph taller than
    // any before it.
    stripRow_->resize(std::max(stripRow_->width(), nextX_),
                      std::max(stripRow_->height(), picture.height() + 10));
    connect(entry, &GlyphPictureBox::clicked, this, [this, index] { entryClicked(index); });
    connect(entry, &GlyphPictureBox::copyRequested, this, [this, index] { copyFrom(index); });
    connect(entry, &GlyphPictureBox::pasteRequested, this, [this, index] { pasteOnto(index); });
}

void PixelFontEditWindow::selectGlyph(int index) {
    // An index outside the strip leaves everything as it is.
    if (index < 0 || std::size_t(index) >= strip_.size()) return;
    const GlyphRaster& entry = strip_[std::size_t(index)];
    charLabel_->setFont(characterFont_);
    codeLabel_->setText(QStringLiteral("ASCII = (%1)").arg(int(entry.code)));
    const char32_t character = charset_->drawnCharacter(entry.code);
    charLabel_->setText(QString::fromUcs4(&character, 1));
    widthLabel_->setText(QStringLiteral("width = %1").arg(entry.picture.width()));
    heightLabel_->setText(QStringLiteral("height = %1").arg(entry.picture.height()));
    showWorkingGlyph(entry.picture);
    // The code is kept apart from the index, because save() finds the entry to write by this code.
    selectedCode_ = int(entry.code);
    selectedIndex_ = index;
    // The shown glyph becomes the base of its undo history, and any unsaved change to the glyph
    // shown before is dropped.
    base_ = working_;
    dirty_ = false;
    growForContent();
    layout()->activate(); // the strip's height may just have changed the editing area
    // A new glyph is shown whole: 10-pixel cells, smaller when the glyph would not fit the editing
    // area (Ctrl + wheel zooms from there).
    grid_->setCellSize(std::min(kGridCell, GlyphGridWidget::fittingCellSize(QSize(working_.width(), working_.height()),
                                                                            gridArea_->viewport()->size())));
    updateHighlight();
}

void PixelFontEditWindow::entryClicked(int index) {
    // The question is asked only when leaving a changed glyph for a different entry.
    if (dirty_ && selectedIndex_ >= 0 && index != selectedIndex_) {
        const int code = selectedCode_;
        // Code 32 is named "space"; any other code is shown as its byte decoded by fromCp1250.
        const QString shown = code == 32 ? QStringLiteral("space") : fromCp1250(std::string(1, char(code)));
        const QString question =
            QStringLiteral("Save char (  [ %1 ]  -  ascii: %2  ) ?   ").arg(shown).arg(code);
        // Answering no drops the change, because selectGlyph below reloads the strip's picture.
        if (askQuestion(question)) save();
    }
    selectGlyph(index);
}

void PixelFontEditWindow::updateHighlight() {
    if (selectedIndex_ < 0 || std::size_t(selectedIndex_) >= entries_.size()) {
        highlight_->hide();
        return;
    }
    // The highlight extends 3 pixels beyond the entry on each side.
    highlight_->setGeometry(entries_[std::size_t(selectedIndex_)]->geometry().adjusted(-3, -3, 3, 3));
    highlight_->show();
    // Kept beneath the entries, so only the 3-pixel border around the selected entry shows.
    highlight_->lower();
}

void PixelFontEditWindow::growForContent() {
    // A wide preview widens the left panel, so no button is cut off.
    const QWidget* left = leftScroll_->widget();
    // The scroll bar's width is reserved whether the bar shows or not, so its appearing cuts
    // nothing off.
    const int scrollBar = leftScroll_->verticalScrollBar()->sizeHint().width();
    // For example, panel content 250 pixels wide with a 17-pixel bar gives 271; narrower content
    // keeps 220.
    leftScroll_->setFixedWidth(std::max(220, left->sizeHint().width() + scrollBar + 4));
    // A tall font needs a taller window: grow up to the screen, never shrink what the user chose.
    const int wanted = topBar_->sizeHint().height() + stripArea_->height() + left->sizeHint().height() + 12;
    int limit = wanted;
    // Capped 60 pixels short of the screen's available height; with no screen, the wanted height
    // stands.
    if (const QScreen* shown = screen()) limit = std::min(wanted, shown->availableGeometry().height() - 60);
    // Only ever grows the window.
    if (limit > height()) resize(width(), limit);
}

void PixelFontEditWindow::checkpoint() {
    if (selectedIndex_ < 0) return;
    // 200 steps or 8 MB a glyph: a 72-point glyph inverted whole costs about 70 KB a step.
    if (histories_.try_emplace(selectedIndex_, 200, std::size_t(8) << 20).first->second.record(base_, working_)) {
        ++corrections_;
        emit corrected();
    }
    // base_ moves on in any case, so the next step is measured from here.
    base_ = working_;
}

void PixelFontEditWindow::undo() {
    if (selectedIndex_ < 0) return;
    // A change not yet recorded becomes a step first, so undo returns to the state before that
    // change instead of losing it.
    checkpoint();
    // checkpoint has just created this index's history, so operator[] finds it.
    if (!histories_[selectedIndex_].undo(working_)) return;
    // The restored picture is the new base, so it is not recorded again as a step.
    base_ = working_;
    showWorkingGlyph(working_);
    dirty_ = true;
    // The restored glyph may differ from the strip, so it counts as unsaved.
    saveButton_->show();
    // Each undo and each redo counts as a correction.
    ++corrections_;
    emit corrected();
}

void PixelFontEditWindow::redo() {
    if (selectedIndex_ < 0) return;
    checkpoint();
    if (!histories_[selectedIndex_].redo(working_)) return;
    base_ = working_;
    showWorkingGlyph(working_);
    dirty_ = true;
    saveButton_->show();
    ++corrections_;
    emit corrected();
}

void PixelFontEditWindow::showWorkingGlyph(const Picture& picture) {
    preview_->setPicture(picture);
    working_ = picture;
    // The busy cursor shows while the grid is rebuilt cell by cell.
    BusyCursor busy;
    grid_->hide();
    grid_->setGlyph(working_);
    grid_->show();
}

void PixelFontEditWindow::changeWorkingGlyph(const Picture& picture) {
    // Button, paste and move edits are recorded as a step at once; grid strokes wait for
    // strokeEnded.
    showWorkingGlyph(picture);
    saveButton_->show();
    dirty_ = true;
    checkpoint();
}

void PixelFontEditWindow::gridEdited() {
    const Picture edited = grid_->glyph();
    // A timer that fires with nothing changed leaves the save button and the dirty flag as they
    // were.
    if (edited == working_) return;
    // No undo step is made here: strokeEnded makes the whole stroke one step.
    working_ = edited;
    preview_->setPicture(working_);
    saveButton_->show();
    dirty_ = true;
}

void PixelFontEditWindow::save() {
    // The entry is found by code: the first entry whose code equals selectedCode_ takes the
    // working glyph, and with no such code nothing is written.
    for (std::size_t i = 0; i < strip_.size(); ++i)
        if (int(strip_[i].code) == selectedCode_) {
            strip_[i].picture = working_;
            // The entry shows strip_ through its source, so it only needs resizing and repainting.
            entries_[i]->pictureChanged();
            dirty_ = false;
            ++corrections_;
            emit corrected();
            return;
        }
}

void PixelFontEditWindow::copyFrom(int entry) {
    // -1 stands for the preview box; any other value is a strip index.
    copyToPictureClipboard(entry < 0 ? working_ : strip_[std::size_t(entry)].picture);
}

void PixelFontEditWindow::pasteOnto(int entry) {
    auto clip = pictureClipboardContent();
    if (!clip) return;
    const Picture& target = entry < 0 ? working_ : strip_[std::size_t(entry)].picture;
    // A strip entry takes a pasted picture like the preview box does (its picture plus a pixel on
    // each side), so a scaled paste keeps the entry's size and its width in the font tables.
    const int areaWidth = target.width() + 2, areaHeight = target.height() + 2;
    // The paste is scaled when the clip is larger than the area: an 8 x 16 glyph gives a 10 x 18
    // area, so a 12 x 12 clip is scaled.
    const bool scaled = clip->width() > areaWidth || clip->height() > areaHeight;
    const Picture result = pasteIntoArea(target, *clip, areaWidth, areaHeight);
    if (scaled) copyToPictureClipboard(*clip);
    // Pasting onto a strip entry writes the strip at once and counts as a correction; pasting onto
    // the preview changes only the working glyph.
    if (entry >= 0) {
        strip_[std::size_t(entry)].picture = result;
        entries_[std::size_t(entry)]->pictureChanged();
        ++corrections_;
    }
    // In both cases the result becomes the working glyph, marked unsaved and recorded as an undo
    // step.
    changeWorkingGlyph(result);
}

void PixelFontEditWindow::closeEvent(QCloseEvent* event) {
    // The picture clipboard is emptied when the window closes.
    PictureClipboard::instance().clear();
    QWidget::closeEvent(event);
}

} // namespace dotwerk
