// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbConverter.h"

#include "core/shell/Error.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <string>

namespace dotwerk {

namespace {
// A typed size is not bounded by its box; the data formats end at 16 bits, and a larger picture
// would only be an allocation that cannot succeed.
void checkLcdSide(int width, int height) {
    if (width > kMaxRgbSide || height > kMaxRgbSide)
        throw DotwerkError("The LCD size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is too large: RGB data holds at most 65535 x 65535 pixels.");
}
} // namespace

// Any text parseInt32Or cannot read, such as an empty box, gives fallback.
int RgbConverter::sizeFromText(std::string_view text, int fallback) {
    return parseInt32Or(text, fallback);
}

void RgbConverter::start(std::string_view widthText, std::string_view heightText) {
    // Only the sizes change; the source and taken_ stay. The preview stays empty until a fit, the
    // view or a part is taken.
    lcd_ = {sizeFromText(widthText, 320), sizeFromText(heightText, 240)};
    previewSize_ = lcd_;
    preview_ = RgbPicture();
}

void RgbConverter::setSource(RgbPicture picture) {
    source_ = std::move(picture);
    // The view returns to the source's own size without taking the preview again; setZoom, called
    // after an open, does that.
    view_ = *source_;
    viewZoom_ = 100;
}

void RgbConverter::setZoom(int zoom) {
    // The zoom is kept in 1 to 100 even without a source, so a later picture is shown at it: 0
    // becomes 1, and 150 becomes 100.
    zoom_ = std::clamp(zoom, 1, 100);
    if (!source_) return;
    view_ = *source_;
    // A 640 x 480 source at zoom 25 gives a 160 x 120 view. This is the same rounding
    // shapeRgbSource uses, so the saved data matches the preview.
    stretchPicture(view_, int((long long)source_->width() * zoom_ / 100),
                   int((long long)source_->height() * zoom_ / 100));
    viewZoom_ = zoom_;
    // A new picture (opened, then zoomed) is taken the way the last one was.
    takeAgain();
}

void RgbConverter::showOriginalSize() {
    if (!source_) return;
    view_ = *source_;
    viewZoom_ = 100;
    takeAgain();
}

// Fit keeps zoom 100 because fitting starts from the source. AsIs and Part record viewZoom_, the
// zoom the view actually shows, which after showOriginalSize is 100 whatever zoom_ holds.
RgbAsset RgbConverter::shaping() const {
    RgbAsset a;
    switch (taken_) {
    case Taken::Nothing:
        break;
    case Taken::Fit:
        a.size = std::pair{lcd_.width, lcd_.height};
        break;
    case Taken::AsIs:
        a.zoom = viewZoom_;
        break;
    case Taken::Part:
        a.zoom = viewZoom_;
        a.crop = std::pair{partX_, partY_};
        a.size = std::pair{lcd_.width, lcd_.height};
        break;
    }
    return a;
}

void RgbConverter::takeAgain() {
    // With nothing taken or no pixels, the preview is empty and shown at the LCD size.
    if (taken_ == Taken::Nothing || !source_ || source_->isEmpty()) {
        preview_ = RgbPicture();
        previewSize_ = lcd_;
        return;
    }
    // Fitting starts from the source itself: scaling up the smaller view would only repeat its pixels.
    if (taken_ == Taken::Fit)
        preview_ = shapeRgbSource(*source_, shaping());
    else if (taken_ == Taken::AsIs)
        preview_ = view_;
    else
        preview_ = copyPictureRect(view_, partX_, partY_, lcd_.width, lcd_.height);
    // The control takes the preview's own size. For AsIs this can differ from the LCD size.
    previewSize_ = {preview_.width(), preview_.height()};
}

void RgbConverter::fitToLcd() {
    // The size is checked before taken_ changes, so a throw leaves the tab's state as it was.
    checkLcdSide(lcd_.width, lcd_.height);
    if (!source_ || source_->isEmpty()) return;
    taken_ = Taken::Fit;
    takeAgain();
}

void RgbConverter::takeViewAsIs() {
    if (!source_ || source_->isEmpty()) return;
    taken_ = Taken::AsIs;
    takeAgain();
}

void RgbConverter::resizeLcd(int width, int height) {
    // The size is checked before lcd_ changes, so a too-large size never reaches takeAgain.
    checkLcdSide(width, height);
    lcd_ = {width, height};
    takeAgain();
}

void RgbConverter::restorePreview(RgbPicture preview, Size lcd) {
    checkLcdSide(lcd.width, lcd.height);
    lcd_ = lcd;
    preview_ = std::move(preview);
    // taken_ is left as it was, so the next zoom, new source or LCD size takes the preview again
    // by that rule.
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
    if (!source_ || source_->isEmpty()) return;
    taken_ = Taken::Part;
    // The press point is the border's corner, one pixel outside the part, so the part starts one
    // pixel further in: a drag to (9, 19) cuts from (10, 20).
    partX_ = x + 1;
    partY_ = y + 1;
    takeAgain();
}

void RgbConverter::endSelection() {
    selecting_ = false;
}

std::optional<RgbConverter::Rect> RgbConverter::selectionRect() const {
    if (!selecting_) return std::nullopt;
    // The rectangle is two pixels wider and higher than the LCD, so its border lies around the
    // pixels taken.
    return Rect{selX_, selY_, lcd_.width + 2, lcd_.height + 2};
}

} // namespace dotwerk
