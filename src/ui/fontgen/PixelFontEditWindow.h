#pragma once

#include "core/fontgen/GlyphEditing.h"
#include "core/fontgen/Rasteriser.h"

#include <QFont>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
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
    void addGlyph(const Picture& picture, std::uint8_t code);
    void showStripRow();
    void selectGlyph(int index);
    // The font the character label draws in (the generator's font at 12 points).
    void setCharacterFont(const QFont& font) { characterFont_ = font; }

    const GlyphStrip& strip() const { return strip_; }
    int selectedCode() const { return selectedCode_; }
    const Picture& workingGlyph() const { return working_; }
    bool isStripRowShown() const;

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

    GlyphStrip strip_;
    std::vector<GlyphPictureBox*> entries_;
    int nextX_ = 5;
    int selectedCode_ = 0;
    Picture working_;
    QFont characterFont_;

    QLabel* topBar_ = nullptr;
    QWidget* stripArea_ = nullptr;
    QStackedWidget* stripStack_ = nullptr;
    QWidget* stripRow_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    QLabel* charLabel_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    GlyphPictureBox* preview_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QScrollArea* gridArea_ = nullptr;
    GlyphGridWidget* grid_ = nullptr;
};

} // namespace dotwerk
