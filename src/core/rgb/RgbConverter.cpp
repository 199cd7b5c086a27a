// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbConverter.h"

#include "core/shell/Error.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <string>

namespace dotwerk {

RgbPicture copyPictureRect(const RgbPicture& picture, int x, int y, int width, int height) {
    RgbPicture out(width, height, kWhite);
    // Only the overlap is copied; the rest keeps the blank colour.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = int(std::min<long long>(picture.width(), (long long)x + out.width()));
    const int y1 = int(std::min<long long>(picture.height(), (long long)y + out.height()));
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
            out.setPixel(sx - x, sy - y, picture.pixel(sx, sy));
    return out;
}

namespace {
// A typed size is not bounded by its box; the data formats end at 16 bits, and a larger picture
// would only be an allocation that cannot succeed.
void checkLcdSide(int width, int height) {
    if (width > kMaxRgbSide || height > kMaxRgbSide)
        throw DotwerkError("The LCD size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is too large: RGB data holds at most 65535 x 65535 pixels.");
}
} // namespace

int RgbConverter::sizeFromText(std::string_view text, int fallback) {
    return parseInt32Or(text, fallback);
}

void RgbConverter::start(std::string_view widthText, std::string_view heightText) {
    lcd_ = {sizeFromText(widthText, 320), sizeFromText(heightText, 240)};
    previewSize_ = lcd_;
    preview_ = RgbPicture();
}

void RgbConverter::setSource(RgbPicture picture) {
    source_ = std::move(picture);
    view_ = *source_;
}

void RgbConverter::setZoom(int zoom) {
    zoom_ = std::clamp(zoom, 1, 100);
    if (!source_) return;
    view_ = *source_;
    stretchPicture(view_, int((long long)source_->width() * zoom_ / 100),
                   int((long long)source_->height() * zoom_ / 100));
}

void RgbConverter::showOriginalSize() {
    if (source_) view_ = *source_;
}

void RgbConverter::fitToLcd() {
    checkLcdSide(lcd_.width, lcd_.height);
    preview_ = view_;
    stretchPicture(preview_, lcd_.width, lcd_.height);
    previewSize_ = {preview_.width(), preview_.height()};
}

void RgbConverter::takeViewAsIs() {
    preview_ = view_;
    previewSize_ = {view_.width(), view_.height()};
}

void RgbConverter::resizeLcd(int width, int height) {
    checkLcdSide(width, height);
    lcd_ = {width, height};
    preview_ = copyPictureRect(preview_, 0, 0, width, height);
    previewSize_ = {preview_.width(), preview_.height()};
}

void RgbConverter::restorePreview(RgbPicture preview, Size lcd) {
    checkLcdSide(lcd.width, lcd.height);
    lcd_ = lcd;
    preview_ = std::move(preview);
    previewSize_ = preview_.isEmpty() ? lcd : Size{preview_.width(), preview_.height()};
}

void RgbConverter::beginSelection(int x, int y) {
    checkLcdSide(lcd_.width, lcd_.height);
    selecting_ = true;
    selX_ = x;
    selY_ = y;
}

void RgbConverter::moveSelection(int x, int y) {
    if (!selecting_) return;
    selX_ = x;
    selY_ = y;
    preview_ = copyPictureRect(view_, x + 1, y + 1, lcd_.width, lcd_.height);
    previewSize_ = {preview_.width(), preview_.height()};
}

void RgbConverter::endSelection() {
    selecting_ = false;
}

std::optional<RgbConverter::Rect> RgbConverter::selectionRect() const {
    if (!selecting_) return std::nullopt;
    return Rect{selX_, selY_, lcd_.width + 2, lcd_.height + 2};
}

} // namespace dotwerk
