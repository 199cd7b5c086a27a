// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/PictureOps.h"

#include <algorithm>

namespace dotwerk {

void invertPicture(Picture& picture) {
    for (Rgb& c : picture.pixels())
        c = (~c) & 0xFFFFFF;
}

Picture copyPictureRect(const Picture& picture, int x, int y, int width, int height) {
    Picture out(width, height, kWhite);
    // Only the overlap is copied; the rest keeps the blank colour.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // Computed in long long so x + width cannot overflow. For a 4x4 picture, x=-1 and width 3 give
    // source columns 0 and 1, landing in output columns 1 and 2.
    const int x1 = int(std::min<long long>(picture.width(), (long long)x + out.width()));
    const int y1 = int(std::min<long long>(picture.height(), (long long)y + out.height()));
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
            out.setPixel(sx - x, sy - y, picture.pixel(sx, sy));
    return out;
}

void stretchPicture(Picture& picture, int width, int height) {
    // Negative sizes become 0, giving an empty picture.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    Picture scaled(width, height, kWhite);
    if (!picture.isEmpty() && width > 0 && height > 0) {
        const long long sw = picture.width(), sh = picture.height();
        // The source column of every target column, worked out once rather than per pixel.
        std::vector<int> columns(static_cast<std::size_t>(width));
        // Division rounds down; a source of width 3 stretched to 6 gives columns 0,0,1,1,2,2.
        for (int x = 0; x < width; ++x) columns[std::size_t(x)] = int((x * sw) / width);
        Rgb* out = scaled.pixels().data();
        for (int y = 0; y < height; ++y) {
            // Rows are picked the same way as columns.
            const Rgb* row = picture.pixels().data() + std::size_t((y * sh) / height) * std::size_t(sw);
            for (int x = 0; x < width; ++x) *out++ = row[columns[std::size_t(x)]];
        }
    }
    // An empty source, or a zero target size, leaves the picture all white.
    picture = std::move(scaled);
}

PictureClipboard& PictureClipboard::instance() {
    // A function-local static, built on the first call and shared by every caller.
    static PictureClipboard clipboard;
    return clipboard;
}

void copyToPictureClipboard(const Picture& picture) { PictureClipboard::instance().set(picture); }

std::optional<Picture> pictureClipboardContent() { return PictureClipboard::instance().content(); }

} // namespace dotwerk
