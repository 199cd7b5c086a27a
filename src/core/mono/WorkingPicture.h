// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"
#include "core/shell/PictureHistory.h"

namespace dotwerk {

// Rows 0 to 15 form the top band of the common two-colour OLED modules.
constexpr int kTopBandRows = 16;

struct DisplaySettings {
    bool whiteBackground = false; // "mono - white background": black ink on white
    bool whiteInk = false;        // "white" instead of "blue"
    bool twoColour = true;        // "two color display": yellow top band with "blue"
    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// The colours the graphics tab paints with, for one set of display settings.
struct DisplayColours {
    Rgb ink = 0;
    Rgb topInk = 0;
    Rgb background = 0;
    Rgb gridLine = 0;
    Rgb backdrop = 0;
    Rgb inkForRow(int y) const { return y < kTopBandRows ? topInk : ink; }
    // What a grid cell shows for a pixel: the two inks exactly, anything else as background.
    Rgb cellColour(Rgb pixel) const { return pixel == ink || pixel == topInk ? pixel : background; }
};
DisplayColours displayColours(const DisplaySettings& settings);

// The one-bit view that is packed: every colour but pure black is set.
BitImage toMonoBitmap(const Picture& picture);

// Light pixels to white and dark ones to black: a pixel turns white when its brightness (the
// luminance the dithering uses) is at least that of the level, a colour given as 0xBBGGRR. For
// grey pictures and grey levels that is the grey value against the level's.
void convertToBlackWhite(Picture& picture, std::uint32_t levelBgr);
constexpr std::uint32_t kDefaultLevelBgr = 0x8F8F8F;

// A rectangle of pixels touched by an operation (empty when nothing changed).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// The picture of the graphics tab in display colours, its committed copy and its display settings.
// The committed copy follows every change; only a text preview draws on the copy alone.
class WorkingPicture {
  public:
    WorkingPicture() = default;

    const Picture& picture() const { return picture_; }
    const Picture& committed() const { return committed_; }
    int width() const { return picture_.width(); }
    int height() const { return picture_.height(); }
    const DisplaySettings& settings() const { return settings_; }
    const DisplayColours& colours() const { return colours_; }

    // A new blank picture in the background colour (the committed copy becomes the same).
    void reset(int width, int height);
    // Takes the pixels as they are (the demo picture): no repainting.
    void load(const Picture& picture);
    // The handover from an import: non-black pixels become the ink of their row, black ones background.
    void setPicture(const Picture& picture);
    void commit() { committed_ = picture_; }
    // Direct access for writers that paint in ink and background (the HEX reader); the caller
    // repaints with recolour() afterwards, which also commits.
    Picture& pictureForEditing() { return picture_; }

    // Repaints in the current colours and refreshes the committed copy.
    void recolour();

    // An n x n square from (x, y) in ink (the top-band ink when row y is in the band) or background.
    // Parts outside the picture are dropped; returns the pixels painted. The committed copy is not
    // touched: the refresh after a stroke commits.
    PixelRect paintSquare(int x, int y, int n, bool ink);

    // Shifts by one pixel with wrap-around.
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();

    void clearAll();
    void setAll();
    void invertAll();

    // Display settings; each repaints the picture as the tab does.
    void setTwoColour(bool on);
    void setWhiteInk(bool white); // "white" switches two-colour off; "blue" leaves it as it is
    void setWhiteBackground(bool on);

    // The picture re-read at another size (the scale rebuild): the committed copy, sized to width x
    // height with its pixels kept at the top left (new pixels in background), read back through the
    // grid so that every colour but the two inks becomes background.
    void rebuild(int width, int height);

    // Draws a picture (the text stamp) onto the committed copy only, top-left at (x, y), clipped.
    void previewOnCommitted(const Picture& overlay, int x, int y);
    // Makes the committed copy (with its preview) the picture and repaints it.
    void acceptCommitted();

    // The paste rule: a larger picture is stretched to this picture's size (and returned so that
    // the clipboard keeps it); a smaller one lands at the top left of a white picture.
    void paste(const Picture& clip, Picture* stretched = nullptr);

    // Undo and redo. The window marks the end of each user action with checkpoint(), which records
    // what changed since the last one as one step; startHistory() forgets all steps (a fresh tab).
    // Undo and redo first record a step still open, then move one step and commit the picture.
    void startHistory();
    bool checkpoint();
    bool undo();
    bool redo();
    bool canUndo() const { return history_.canUndo() || picture_ != base_; }
    bool canRedo() const { return history_.canRedo(); }
    const PictureHistory& history() const { return history_; }

  private:
    void applyColours() { colours_ = displayColours(settings_); }
    Rgb recoloured(int y, Rgb p) const;
    // Rewrites the picture, the open step's start and the stored steps with the same pixel rule, so
    // that a change of display colours reaches everything an undo may bring back.
    void remapEverything(const std::function<Rgb(int x, int y, Rgb colour)>& f);

    Picture picture_;
    Picture committed_;
    DisplaySettings settings_;
    DisplayColours colours_ = displayColours(DisplaySettings{});
    bool twoColourBeforeWhiteBackground_ = true;
    PictureHistory history_;
    Picture base_; // the picture at the last checkpoint
};

} // namespace dotwerk
