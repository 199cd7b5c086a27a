// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string>

namespace dotwerk {

// The sizes of the desktop capture window. The window is the green frame plus room for the grip
// and the two buttons below it; the frame holds the capture area, whose inside (between the
// frame's and the area's one-pixel borders) is the see-through hole that is copied.
struct CaptureLayout {
    static constexpr int kMargin = 60;    // window minus hole, in each direction
    static constexpr int kFrameGap = 54;  // window minus frame
    static constexpr int kHoleOffset = 3; // frame border, one pixel of frame, capture area border
    static constexpr int kResizeExtra = 40;

    int windowWidth = 0;
    int windowHeight = 0;

    static CaptureLayout forHole(int width, int height) {
        return {std::max(1, width) + kMargin, std::max(1, height) + kMargin};
    }
    int frameWidth() const { return windowWidth - kFrameGap; }
    int frameHeight() const { return windowHeight - kFrameGap; }
    int holeWidth() const { return windowWidth - kMargin; }
    int holeHeight() const { return windowHeight - kMargin; }

    // SHIFT (a square) or CTRL resizing by the cursor's distance from the window's corner; the hole
    // never shrinks below one pixel.
    static CaptureLayout resizedTo(int cursorX, int cursorY, int left, int top, bool square) {
        const int w = std::max(kMargin + 1, cursorX - left + kResizeExtra);
        const int h = square ? w : std::max(kMargin + 1, cursorY - top + kResizeExtra);
        return {w, h};
    }
};

// The shot button's caption: "128 x 64", and after a capture "128 x 64  CAPTURE".
inline std::string captureCaption(int width, int height, bool captured) {
    return std::to_string(width) + " x " + std::to_string(height) + (captured ? "  CAPTURE" : "");
}

} // namespace dotwerk
