// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/Dithering.h"
#include "core/shell/Picture.h"

#include <cstdint>
#include <optional>

namespace dotwerk {

// The pictures of the "Picture preview" window and what its controls do to them, without the
// window: the loaded picture, the zoomed view, the result that "OK" hands back and the result as it
// was before the first conversion (conversions always start from it, so the level slider can move
// back and forth).
class PicturePreview {
  public:
    static constexpr int kDefaultZoom = 25;
    // The level slider: the greys 31 to 255, ticks every 15, default 143 (all as 0xBBGGRR).
    static constexpr std::uint32_t kMinLevel = 0x1F1F1F;
    static constexpr std::uint32_t kMaxLevel = 0xFFFFFF;
    static constexpr std::uint32_t kLevelTick = 0x0F0F0F;

    // The target size W x H: the graphics tab's size fields. The result starts as a white W x H.
    PicturePreview(int width, int height);

    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }
    const Picture& loaded() const { return loaded_; }
    const Picture& view() const { return view_; }
    const Picture& result() const { return result_; }
    int zoom() const { return zoom_; }

    // A newly read file (an empty picture for an ending that loads nothing). The view is not
    // touched: the caller applies the zoom (after choosing it) with setZoom.
    void load(Picture picture);
    // The view becomes the loaded picture at zoom percent; without a loaded picture only the zoom
    // is kept.
    void setZoom(int zoom);
    // "org size": the loaded picture unscaled; nothing without one.
    void showOriginalSize();
    // A screen capture: becomes the view as it is.
    void setView(Picture picture);

    // "dopasuj": the result becomes the whole view and the target takes its size.
    void fit();
    // A mouse selection with the dotted rectangle's corner at (x, y): the W x H pixels inside the
    // rectangle, from (x + 1, y + 1). Parts outside the view come out white.
    void select(int x, int y);
    // "Convert mono 1bit" and the level slider: always from the unconverted result.
    void convert(std::uint32_t levelBgr, DitherMethod method = DitherMethod::Level);
    // "paste" from the picture clipboard; nothing when it is empty.
    void paste();
    // "copy" into the picture clipboard.
    void copy() const;

    // What "OK" hands back: the result once the user made one (a fit, a selection, a conversion or
    // a paste), otherwise the whole view as "dopasuj" gives it. Nothing when that is empty.
    std::optional<Picture> handBack();

  private:
    int width_;
    int height_;
    int zoom_ = kDefaultZoom;
    Picture loaded_;
    Picture view_;
    Picture result_;
    std::optional<Picture> unconverted_;
    bool fitted_ = false;
    bool resultMade_ = false;
};

} // namespace dotwerk
