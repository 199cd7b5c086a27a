// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/PicturePreview.h"

#include "core/shell/PictureOps.h"

#include <algorithm>

namespace dotwerk {

PicturePreview::PicturePreview(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), result_(width_, height_, kWhite) {}

void PicturePreview::load(Picture picture) {
    loaded_ = std::move(picture);
}

void PicturePreview::setZoom(int zoom) {
    zoom_ = std::clamp(zoom, 1, 100);
    if (loaded_.isEmpty()) return;
    Picture scaled = loaded_;
    stretchPicture(scaled, int(std::int64_t(loaded_.width()) * zoom_ / 100),
                   int(std::int64_t(loaded_.height()) * zoom_ / 100));
    view_ = std::move(scaled);
}

void PicturePreview::showOriginalSize() {
    if (!loaded_.isEmpty()) view_ = loaded_;
}

void PicturePreview::setView(Picture picture) {
    view_ = std::move(picture);
}

void PicturePreview::fit() {
    result_ = view_;
    width_ = view_.width();
    height_ = view_.height();
    unconverted_ = result_;
    fitted_ = true;
}

void PicturePreview::select(int x, int y) {
    Picture region(width_, height_, kWhite);
    for (int ry = 0; ry < height_; ++ry)
        for (int rx = 0; rx < width_; ++rx)
            if (view_.contains(x + 1 + rx, y + 1 + ry)) region.setPixel(rx, ry, view_.pixel(x + 1 + rx, y + 1 + ry));
    result_ = std::move(region);
    unconverted_ = result_;
    resultMade_ = true;
}

void PicturePreview::convert(std::uint32_t levelBgr, DitherMethod method) {
    if (unconverted_)
        result_ = *unconverted_;
    else
        unconverted_ = result_;
    convertToMono(result_, levelBgr, method);
    resultMade_ = true;
}

void PicturePreview::paste() {
    const std::optional<Picture> clip = pictureClipboardContent();
    if (!clip) return;
    // The result box is the result plus a one-pixel frame on each side.
    if (clip->width() > result_.width() + 2 || clip->height() > result_.height() + 2) {
        Picture stretched = *clip;
        stretchPicture(stretched, result_.width(), result_.height());
        copyToPictureClipboard(stretched);
        result_ = std::move(stretched);
    } else {
        result_.fill(kWhite);
        for (int y = 0; y < std::min(clip->height(), result_.height()); ++y)
            for (int x = 0; x < std::min(clip->width(), result_.width()); ++x)
                result_.setPixel(x, y, clip->pixel(x, y));
    }
    resultMade_ = true;
}

void PicturePreview::copy() const {
    copyToPictureClipboard(result_);
}

std::optional<Picture> PicturePreview::handBack() {
    if (!fitted_ && !resultMade_) {
        fit();
        fitted_ = false;
    }
    if (result_.isEmpty()) return std::nullopt;
    return result_;
}

} // namespace dotwerk
