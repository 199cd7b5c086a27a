// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rgb/RgbAsset.h"
#include "core/rgb/RgbFormat.h"
#include "core/shell/PictureOps.h"

#include <optional>
#include <string_view>

namespace dotwerk {

// The state of the RGB converter tab without its widgets: the source picture as opened, the view
// (the source scaled by the zoom) and the LCD preview picture that gets converted. The preview is
// always what the tab's description makes of the source (see shaping()): fitted from the source
// itself, the view as it is, or a part cut from the view; a new source or LCD size takes the same
// way again, so the preview, the size boxes and the saved data always agree.
class RgbConverter {
  public:
    struct Size {
        int width = 0;
        int height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    // A size box's text as a whole number, `fallback` when it is none.
    static int sizeFromText(std::string_view text, int fallback);

    // The LCD size from the stored box texts (320 x 240 when they are no numbers); the preview control
    // takes that size and holds no picture yet.
    void start(std::string_view widthText, std::string_view heightText);

    // A new source picture (empty when decoding failed); the view shows it at its own size.
    void setSource(RgbPicture picture);
    bool hasSource() const { return source_.has_value(); }
    const RgbPicture& source() const { return *source_; }

    int zoom() const { return zoom_; }
    // The view becomes the source scaled to (side x zoom) div 100, when there is a source.
    void setZoom(int zoom);
    // The view becomes the source at its own size; the zoom stays as it was.
    void showOriginalSize();
    const RgbPicture& view() const { return view_; }

    Size lcdSize() const { return lcd_; }
    // The size the preview control is shown at; the preview picture is stretched to it.
    Size previewSize() const { return previewSize_; }
    const RgbPicture& preview() const { return preview_; }

    // "dopasuj": the preview becomes the source stretched to exactly the LCD size.
    void fitToLcd();
    // "jak oryginał" ticked: the preview becomes a copy of the view.
    void takeViewAsIs();
    // New LCD size; a fit or a part is taken again at the new size.
    void resizeLcd(int width, int height);
    // Puts back a preview kept earlier (the crash store), with the LCD size it was made for.
    void restorePreview(RgbPicture preview, Size lcd);

    // How the preview is taken from the source, as the description's zoom, crop and size.
    RgbAsset shaping() const;

    // Mouse selection on the view: the rectangle drawn runs from the press point to LCD size + 2
    // (the border lies just outside the pixels taken).
    void beginSelection(int x, int y);
    void moveSelection(int x, int y);
    void endSelection();
    bool selecting() const { return selecting_; }
    std::optional<Rect> selectionRect() const;

  private:
    enum class Taken { Nothing, Fit, AsIs, Part };
    void takeAgain();

    std::optional<RgbPicture> source_;
    Taken taken_ = Taken::Nothing;
    int viewZoom_ = 100; // the zoom the view shows ("org size" shows 100)
    int partX_ = 0, partY_ = 0;
    RgbPicture view_;
    RgbPicture preview_;
    Size lcd_{320, 240};
    Size previewSize_{320, 240};
    int zoom_ = 25;
    bool selecting_ = false;
    int selX_ = 0;
    int selY_ = 0;
};


} // namespace dotwerk
