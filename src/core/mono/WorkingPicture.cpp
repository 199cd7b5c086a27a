// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/WorkingPicture.h"

#include "core/mono/Dithering.h"

#include "core/shell/PictureOps.h"

#include <algorithm>

namespace dotwerk {

// A white background takes precedence over white ink, and twoColour only has an effect in the last
// branch, where it gives a yellow top ink beside the cyan ink.
DisplayColours displayColours(const DisplaySettings& s) {
    DisplayColours c;
    if (s.whiteBackground) {
        c.ink = c.topInk = kBlack;
        c.background = kWhite;
        c.gridLine = rgb(192, 192, 192);
        c.backdrop = rgb(239, 239, 239);
    } else if (s.whiteInk) {
        c.ink = c.topInk = kWhite;
        c.background = kBlack;
        c.gridLine = rgb(37, 37, 37);
        c.backdrop = rgb(66, 66, 81);
    } else {
        c.ink = rgb(0, 255, 255);
        c.topInk = s.twoColour ? rgb(255, 255, 0) : c.ink;
        c.background = kBlack;
        c.gridLine = rgb(66, 66, 81);
        c.backdrop = rgb(66, 66, 81);
    }
    return c;
}

// Every pixel that is not exactly black counts as set, whatever its colour.
BitImage toMonoBitmap(const Picture& picture) {
    BitImage bits(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            bits.setPixel(x, y, picture.pixel(x, y) != kBlack);
    return bits;
}

void convertToBlackWhite(Picture& picture, std::uint32_t levelBgr) {
    // By brightness, as the eye and the dithering see it: read as one 0xBBGGRR number, blue would
    // outweigh everything (white text on a blue logo vanished, a yellow band turned black).
    const int threshold = levelThreshold(levelBgr);
    // Pixels darker than the level's threshold become black, and those at or above it become
    // white.
    for (auto& p : picture.pixels())
        p = luminance(p) < threshold ? kBlack : kWhite;
}

void WorkingPicture::reset(int width, int height) {
    // committed_ is kept equal to picture_, because rebuild and previewOnCommitted start from it.
    picture_ = Picture(width, height, colours_.background);
    committed_ = picture_;
}

void WorkingPicture::load(const Picture& picture) {
    picture_ = picture;
    committed_ = picture_;
}

// Any picture is accepted: black pixels become the background and every other colour becomes the
// ink of its row.
void WorkingPicture::setPicture(const Picture& picture) {
    picture_ = picture;
    for (int y = 0; y < picture_.height(); ++y)
        for (int x = 0; x < picture_.width(); ++x)
            picture_.setPixel(x, y,
                              picture_.pixel(x, y) != kBlack ? colours_.inkForRow(y) : colours_.background);
    commit();
}

// With a white background, only exact white survives and everything else turns black; otherwise
// black stays and any other colour takes the row's current ink, which lets a picture drawn in old
// ink colours take the new ones.
Rgb WorkingPicture::recoloured(int y, Rgb p) const {
    if (settings_.whiteBackground) return p == kWhite ? kWhite : kBlack;
    return p == kBlack ? kBlack : colours_.inkForRow(y);
}

void WorkingPicture::recolour() {
    for (int y = 0; y < picture_.height(); ++y)
        for (int x = 0; x < picture_.width(); ++x)
            picture_.setPixel(x, y, recoloured(y, picture_.pixel(x, y)));
    commit();
}

// base_ and the history are remapped along with the picture, so undo brings back pictures in the
// current colours, and the next checkpoint does not see the recolouring as an edit.
void WorkingPicture::remapEverything(const std::function<Rgb(int x, int y, Rgb colour)>& f) {
    for (Picture* p : {&picture_, &base_})
        for (int y = 0; y < p->height(); ++y)
            for (int x = 0; x < p->width(); ++x)
                p->setPixel(x, y, f(x, y, p->pixel(x, y)));
    history_.recolour(f);
    commit();
}

void WorkingPicture::startHistory() {
    history_.clear();
    base_ = picture_;
}

// Records the change from base_ to picture_ and then moves base_ forward, so each edit is recorded
// once; the result tells whether history_ kept a step.
bool WorkingPicture::checkpoint() {
    const bool recorded = history_.record(base_, picture_);
    base_ = picture_;
    return recorded;
}

bool WorkingPicture::undo() {
    // Edits since the last checkpoint are recorded first, so they become the step that is undone.
    checkpoint();
    if (!history_.undo(picture_)) return false;
    base_ = picture_;
    commit();
    return true;
}

bool WorkingPicture::redo() {
    checkpoint();
    if (!history_.redo(picture_)) return false;
    base_ = picture_;
    commit();
    return true;
}

// The square is clipped to the picture, and the changed rectangle is returned; x = -2 with n = 4
// paints columns 0 and 1 only. An empty rectangle is returned when nothing is inside. No commit is
// made here.
PixelRect WorkingPicture::paintSquare(int x, int y, int n, bool ink) {
    const Rgb colour = ink ? colours_.inkForRow(y) : colours_.background;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + n, picture_.width()), y1 = std::min(y + n, picture_.height());
    if (x0 >= x1 || y0 >= y1) return {};
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            picture_.setPixel(px, py, colour);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

void shift(Picture& picture, int dx, int dy) {
    const int w = picture.width(), h = picture.height();
    if (w == 0 || h == 0) return;
    Picture moved(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            moved.setPixel((x + dx + w) % w, (y + dy + h) % h, picture.pixel(x, y));
    picture = std::move(moved);
}

} // namespace

void WorkingPicture::moveUp() {
    shift(picture_, 0, -1);
    // A vertical move changes each pixel's row, and ink can depend on the row, so the pixels are
    // recoloured; horizontal moves only commit.
    recolour();
}
void WorkingPicture::moveDown() {
    shift(picture_, 0, 1);
    recolour();
}
void WorkingPicture::moveLeft() {
    shift(picture_, -1, 0);
    commit();
}
void WorkingPicture::moveRight() {
    shift(picture_, 1, 0);
    commit();
}

void WorkingPicture::clearAll() {
    picture_.fill(colours_.background);
    commit();
}

void WorkingPicture::setAll() {
    for (int y = 0; y < picture_.height(); ++y)
        for (int x = 0; x < picture_.width(); ++x)
            picture_.setPixel(x, y, colours_.inkForRow(y));
    commit();
}

void WorkingPicture::invertAll() {
    if (settings_.whiteBackground) {
        invertPicture(picture_);
    } else {
        // Black becomes the row's ink, and every other colour becomes black.
        for (int y = 0; y < picture_.height(); ++y)
            for (int x = 0; x < picture_.width(); ++x)
                picture_.setPixel(x, y, picture_.pixel(x, y) == kBlack ? colours_.inkForRow(y) : kBlack);
    }
    commit();
}

void WorkingPicture::setTwoColour(bool on) {
    // Edits still pending are recorded in the old colours before the settings and the remap change
    // them.
    checkpoint();
    settings_.twoColour = on;
    applyColours();
    remapEverything([this](int, int y, Rgb p) { return recoloured(y, p); });
}

void WorkingPicture::setWhiteInk(bool white) {
    checkpoint();
    settings_.whiteInk = white;
    // White ink and two-colour mode are not kept together.
    if (white) settings_.twoColour = false;
    applyColours();
    remapEverything([this](int, int y, Rgb p) { return recoloured(y, p); });
}

void WorkingPicture::setWhiteBackground(bool on) {
    // Returning early keeps twoColourBeforeWhiteBackground_ from being overwritten, which would
    // lose the two-colour choice on the way back.
    if (on == settings_.whiteBackground) return;
    checkpoint();
    if (on) {
        twoColourBeforeWhiteBackground_ = settings_.twoColour;
        settings_.whiteBackground = true;
        applyColours();
        // Inverted, then everything but white to black: black becomes white, the rest black.
        remapEverything([](int, int, Rgb p) { return p == kBlack ? kWhite : kBlack; });
    } else {
        settings_.whiteBackground = false;
        settings_.twoColour = twoColourBeforeWhiteBackground_;
        applyColours();
        // Inverted, white to ink and the rest black, then recoloured: black becomes ink.
        remapEverything([this](int, int y, Rgb p) { return p == kBlack ? colours_.inkForRow(y) : kBlack; });
    }
}

// The top-left overlap of committed_ is kept and any new area is background; shrinking 128 x 64 to
// 64 x 32 keeps the top-left quarter. Every pixel is then passed through cellColour.
void WorkingPicture::rebuild(int width, int height) {
    Picture sized(width, height, colours_.background);
    const int w = std::min(width, committed_.width()), h = std::min(height, committed_.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sized.setPixel(x, y, committed_.pixel(x, y));
    for (auto& p : sized.pixels())
        p = colours_.cellColour(p);
    picture_ = std::move(sized);
    commit();
}

// The overlay is drawn onto a fresh copy of picture_ in committed_, clipped to the picture, while
// picture_ itself stays unchanged until acceptCommitted takes the copy.
void WorkingPicture::previewOnCommitted(const Picture& overlay, int x, int y) {
    committed_ = picture_;
    for (int oy = 0; oy < overlay.height(); ++oy)
        for (int ox = 0; ox < overlay.width(); ++ox)
            if (committed_.contains(x + ox, y + oy))
                committed_.setPixel(x + ox, y + oy, overlay.pixel(ox, oy));
}

void WorkingPicture::acceptCommitted() {
    picture_ = committed_;
    recolour();
}

void WorkingPicture::paste(const Picture& clip, Picture* stretched) {
    // A clip wider or taller than the picture is stretched to exactly the picture's size in both
    // directions, and the caller can receive the stretched copy; a smaller clip goes to the
    // top-left corner on white.
    if (clip.width() > picture_.width() || clip.height() > picture_.height()) {
        Picture scaled = clip;
        stretchPicture(scaled, picture_.width(), picture_.height());
        picture_ = scaled;
        if (stretched) *stretched = std::move(scaled);
    } else {
        picture_.fill(kWhite);
        for (int y = 0; y < clip.height(); ++y)
            for (int x = 0; x < clip.width(); ++x)
                picture_.setPixel(x, y, clip.pixel(x, y));
    }
    commit();
}

} // namespace dotwerk
