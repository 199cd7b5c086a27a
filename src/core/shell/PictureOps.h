// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <optional>

namespace dotwerk {

// Replaces every colour channel c of every pixel by 255 - c, in place.
void invertPicture(Picture& picture);

// Redraws the picture scaled to width x height, in place: nearest neighbour, rows and columns are
// dropped or repeated, never blended.
void stretchPicture(Picture& picture, int width, int height);

// Copies width x height pixels of the picture from (x, y); pixels outside it come out white.
Picture copyPictureRect(const Picture& picture, int x, int y, int width, int height);

// The program's own picture clipboard, shared by the copy/paste menus of several windows. It is
// separate from the system clipboard and empty at start.
class PictureClipboard {
public:
    static PictureClipboard& instance();

    void set(const Picture& picture) { content_ = picture; }
    const std::optional<Picture>& content() const { return content_; }
    void clear() { content_.reset(); }

private:
    std::optional<Picture> content_;
};

void copyToPictureClipboard(const Picture& picture);
std::optional<Picture> pictureClipboardContent();

} // namespace dotwerk
