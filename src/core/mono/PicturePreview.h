// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/Dithering.h"
#include "core/mono/MonoAsset.h"
#include "core/shell/Picture.h"

#include <cstdint>
#include <optional>
#include <string>

namespace dotwerk {

// The pictures of the "Picture preview" window and what its controls do to them, without the
// window. Every result is what the graphics tab's description makes of a source: the loaded file
// (or a screen capture) zoomed and then fitted or cut, then turned black and white by the level and
// dithering. So "OK" hands over exactly what the command line makes of the same file and settings.
class PicturePreview {
  public:
    static constexpr int kDefaultZoom = 25;
    // The level slider: the greys 31 to 255, ticks every 15, default 143 (all as 0xBBGGRR).
    static constexpr std::uint32_t kMinLevel = 0x1F1F1F;
    static constexpr std::uint32_t kMaxLevel = 0xFFFFFF;
    static constexpr std::uint32_t kLevelTick = 0x0F0F0F;

    // The target size W x H: the graphics tab's size fields.
    PicturePreview(int width, int height);

    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }
    const Picture& loaded() const { return loaded_; }
    const Picture& view() const { return view_; }
    int zoom() const { return zoom_; }
    std::uint32_t level() const { return level_; }
    DitherMethod dither() const { return dither_; }

    // A newly read file (an empty picture for a file that gave none). The view is not touched: the
    // caller applies the zoom (after choosing it) with setZoom.
    void load(Picture picture, std::string path = {});
    // The view becomes the loaded picture at zoom percent; without a loaded picture only the zoom
    // is kept.
    void setZoom(int zoom);
    // "org size": the loaded picture unscaled; nothing without one.
    void showOriginalSize();
    // A screen capture: becomes the view, and the source, as it is.
    void setView(Picture picture);

    // "dopasuj": the whole view at its size, and the target takes that size. Nothing without a view.
    // Throws DotwerkError (with the size and the bytes) for a view too large for the tab's output.
    void fit();
    // A mouse selection with the dotted rectangle's corner at (x, y): the W x H pixels inside the
    // rectangle, from (x + 1, y + 1). Parts outside the view come out white.
    void select(int x, int y);
    // The level and dithering; "Convert mono 1bit" and the level slider show the result converted.
    void setConversion(std::uint32_t levelBgr, DitherMethod method);
    void convert(std::uint32_t levelBgr, DitherMethod method = DitherMethod::Level);
    // "paste" from the picture clipboard; nothing when it is empty.
    void paste();
    // "copy" into the picture clipboard.
    void copy() const;

    // What the result box shows: nothing until the user took something (a fit, a selection or a
    // paste); converted once a conversion was asked for.
    const Picture& result() const { return result_; }

    // What "OK" hands back. From a file: the file's picture, its path and the settings that make
    // the result of it (prepareMonoPicture gives the result in display colours). From a capture or
    // a paste: the converted result alone (no path). Without anything taken, "dopasuj" is done
    // first; without any picture at all there is nothing.
    struct HandBack {
        Picture source;
        std::string path;
        MonoAsset settings; // zoom, crop, size, level and dithering
        Picture result;     // black and white
    };
    // Throws like fit() when it does "dopasuj" on a view too large.
    std::optional<HandBack> handBack();

  private:
    enum class Taken { Nothing, Fit, Region, Pasted };
    // The source a shaping starts from and the settings that take the current result from it.
    const Picture& base() const { return fromFile() ? loaded_ : captured_; }
    bool fromFile() const { return !loaded_.isEmpty() && !viewIsCapture_; }
    MonoAsset settings() const;
    void refresh();

    int width_;
    int height_;
    int zoom_ = kDefaultZoom;
    int viewZoom_ = 100; // the zoom the view shows the loaded picture at ("org size" shows 100)
    Picture loaded_;
    std::string path_;
    Picture captured_;
    bool viewIsCapture_ = false;
    Picture view_;
    Taken taken_ = Taken::Nothing;
    int regionX_ = 0, regionY_ = 0;
    Picture pasted_;
    std::uint32_t level_ = kDefaultLevelBgr;
    DitherMethod dither_ = DitherMethod::Level;
    bool showConverted_ = false;
    Picture result_;
};

} // namespace dotwerk
