// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/PicturePreview.h"

#include "core/mono/Packing.h"

#include "core/shell/PictureOps.h"

#include <algorithm>

namespace dotwerk {

PicturePreview::PicturePreview(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {}

void PicturePreview::load(Picture picture, std::string path) {
    loaded_ = std::move(picture);
    path_ = loaded_.isEmpty() ? std::string() : std::move(path);
    viewIsCapture_ = false;
    captured_ = Picture();
    // What was taken from another picture no longer stands.
    taken_ = Taken::Nothing;
    refresh();
}

void PicturePreview::setZoom(int zoom) {
    zoom_ = std::clamp(zoom, 1, 100);
    if (loaded_.isEmpty() || viewIsCapture_) return;
    viewZoom_ = zoom_;
    Picture scaled = loaded_;
    stretchPicture(scaled, int(std::int64_t(loaded_.width()) * zoom_ / 100),
                   int(std::int64_t(loaded_.height()) * zoom_ / 100));
    view_ = std::move(scaled);
}

void PicturePreview::showOriginalSize() {
    if (loaded_.isEmpty() || viewIsCapture_) return;
    view_ = loaded_;
    viewZoom_ = 100;
}

void PicturePreview::setView(Picture picture) {
    view_ = picture;
    captured_ = std::move(picture);
    viewIsCapture_ = true;
    viewZoom_ = 100;
    if (taken_ != Taken::Pasted) taken_ = Taken::Nothing;
    refresh();
}

MonoAsset PicturePreview::settings() const {
    MonoAsset s;
    s.level = level_;
    s.dither = dither_;
    if (taken_ == Taken::Fit) {
        s.size = std::pair{view_.width(), view_.height()};
    } else if (taken_ == Taken::Region) {
        s.zoom = fromFile() ? viewZoom_ : 100;
        s.crop = std::pair{regionX_ + 1, regionY_ + 1};
        s.size = std::pair{width_, height_};
    }
    return s;
}

void PicturePreview::refresh() {
    if (taken_ == Taken::Nothing) {
        result_ = Picture();
        return;
    }
    // The view is the source at the view's zoom, so the result is cut from it: the same pixels as
    // shapeMonoSource gives, without scaling the source again on every move of the mouse.
    if (taken_ == Taken::Pasted)
        result_ = pasted_;
    else if (taken_ == Taken::Fit)
        result_ = view_;
    else
        result_ = copyPictureRect(view_, regionX_ + 1, regionY_ + 1, width_, height_);
    if (showConverted_) convertToMono(result_, level_, dither_);
}

void PicturePreview::fit() {
    if (view_.isEmpty()) return;
    // Refused here, with its numbers, rather than at the first preview or save of the tab.
    checkPictureSize(view_.width(), view_.height());
    taken_ = Taken::Fit;
    width_ = view_.width();
    height_ = view_.height();
    refresh();
}

void PicturePreview::select(int x, int y) {
    if (view_.isEmpty() || width_ < 1 || height_ < 1) return;
    taken_ = Taken::Region;
    regionX_ = x;
    regionY_ = y;
    refresh();
}

void PicturePreview::setConversion(std::uint32_t levelBgr, DitherMethod method) {
    level_ = levelBgr;
    dither_ = method;
    refresh();
}

void PicturePreview::convert(std::uint32_t levelBgr, DitherMethod method) {
    showConverted_ = true;
    setConversion(levelBgr, method);
}

void PicturePreview::paste() {
    const std::optional<Picture> clip = pictureClipboardContent();
    if (!clip || width_ < 1 || height_ < 1) return;
    // The result box is the target plus a one-pixel frame on each side.
    if (clip->width() > width_ + 2 || clip->height() > height_ + 2) {
        Picture stretched = *clip;
        stretchPicture(stretched, width_, height_);
        copyToPictureClipboard(stretched);
        pasted_ = std::move(stretched);
    } else {
        pasted_ = Picture(width_, height_, kWhite);
        for (int y = 0; y < std::min(clip->height(), height_); ++y)
            for (int x = 0; x < std::min(clip->width(), width_); ++x) pasted_.setPixel(x, y, clip->pixel(x, y));
    }
    taken_ = Taken::Pasted;
    refresh();
}

void PicturePreview::copy() const {
    if (!result_.isEmpty()) copyToPictureClipboard(result_);
}

std::optional<PicturePreview::HandBack> PicturePreview::handBack() {
    if (taken_ == Taken::Nothing) {
        // "OK" does "dopasuj" when nothing was taken; the target keeps its size for a next opening.
        const int w = width_, h = height_;
        fit();
        if (taken_ == Taken::Nothing) return std::nullopt;
        width_ = w;
        height_ = h;
    }
    HandBack back;
    back.settings = settings();
    back.result = taken_ == Taken::Pasted ? pasted_ : shapeMonoSource(base(), back.settings);
    convertToMono(back.result, level_, dither_);
    if (taken_ != Taken::Pasted) {
        back.source = base();
        if (fromFile()) back.path = path_;
    }
    return back;
}

} // namespace dotwerk
