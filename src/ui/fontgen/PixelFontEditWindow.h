// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/GlyphEditing.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/PictureHistory.h"
#include "core/shell/Snapshot.h"

#include <QFont>
#include <QWidget>

#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;

namespace dotwerk {

class GlyphGridWidget;
class GlyphPictureBox;

// "Pixel Font Edit": holds the glyph strip of the font being generated and lets the user correct
// any glyph on an enlarged grid before the C text is written from the strip.
class PixelFontEditWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PixelFontEditWindow(QWidget* parent = nullptr);

    // What the rasteriser does with the window, in this order.
    void hideStripRow(); // "bitmaps are beeing calculated, wait ..."
    void resetEditor();
    void beginStrip(int glyphHeight, const QString& description);
    void addGlyph(Picture picture, CharCode code);
    // What the codes of the glyphs added next stand for (shown beside the grid).
    void setCharacterSet(const CharacterSet& set) { charset_ = &set; }
    void showStripRow();
    void selectGlyph(int index);
    // A click on a strip entry: an unsaved edit of the glyph being left is offered for saving first.
    void entryClicked(int index);
    // Undo and redo of the selected glyph's edits; each glyph keeps its own history until the next
    // rasterising, also across "Save".
    void undo();
    void redo();
    bool hasUnsavedEdit() const { return dirty_; }
    // "Save": the working glyph into the strip.
    void saveWorkingGlyph() { save(); }

    // The corrections as work of the user: each change of the strip or the working glyph counts;
    // the generator notes how many its source holds, and saving that source notes them kept.
    int correctionCount() const { return corrections_; }
    void markGenerated() { generatedCorrections_ = corrections_; }
    void markSourceSaved() { savedCorrections_ = generatedCorrections_; }
    // Corrections that no saved source file holds yet (the working glyph's unsaved change too).
    bool holdsUnsavedCorrections() const { return dirty_ || corrections_ != savedCorrections_; }
    QString description() const;

    // Everything the strip holds, for the crash store, and back.
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);
    int selectedIndex() const { return selectedIndex_; }
    // The font the character label draws in (the generator's font at 12 points).
    void setCharacterFont(const QFont& font) { characterFont_ = font; }
    // The glyphs' levels of ink: 1 black and white; 3, 15, 255 for grey glyphs of 2, 4, 8 bits a
    // pixel, shown as greys and painted at the level chosen beside the grid.
    void setInkLevels(int maxLevel);

    const GlyphStrip& strip() const { return strip_; }
    int selectedCode() const { return selectedCode_; }
    const Picture& workingGlyph() const { return working_; }
    bool isStripRowShown() const;

  signals:
    // A step of the corrections (an undo step, "Save", a paste, a new strip): the crash store
    // keeps the new state.
    void corrected();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWidgets();
    void showWorkingGlyph(const Picture& picture);
    void changeWorkingGlyph(const Picture& picture); // shows it and "Save"
    void gridEdited();
    void save();
    void copyFrom(int entry); // -1: the preview box
    void pasteOnto(int entry);
    // Ends an edit of the working glyph: records it as an undo step of the selected glyph.
    void checkpoint();
    void updateHighlight();
    void growForContent();

    GlyphStrip strip_;
    std::vector<GlyphPictureBox*> entries_;
    int nextX_ = 5;
    int selectedCode_ = 0;
    const CharacterSet* charset_ = &cp1250Set();
    int selectedIndex_ = -1;
    bool dirty_ = false;               // the working glyph has changes not saved into the strip
    int corrections_ = 0;
    int generatedCorrections_ = 0;
    int savedCorrections_ = 0;
    int glyphHeight_ = 0;
    Picture base_;                     // the working glyph at the last undo step
    std::map<int, PictureHistory> histories_; // per strip entry
    Picture working_;
    QFont characterFont_;

    QLabel* topBar_ = nullptr;
    QWidget* stripArea_ = nullptr;
    QStackedWidget* stripStack_ = nullptr;
    QWidget* stripRow_ = nullptr;
    QWidget* highlight_ = nullptr; // behind the selected strip entry
    QLabel* codeLabel_ = nullptr;
    QLabel* charLabel_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    GlyphPictureBox* preview_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QScrollArea* gridArea_ = nullptr;
    QScrollArea* leftScroll_ = nullptr;
    GlyphGridWidget* grid_ = nullptr;
    QLabel* levelLabel_ = nullptr;
    QSpinBox* levelBox_ = nullptr;
};

} // namespace dotwerk
