#include "core/shell/PictureOps.h"

namespace dotwerk {

void invertPicture(Picture& picture) {
    for (Rgb& c : picture.pixels())
        c = (~c) & 0xFFFFFF;
}

void stretchPicture(Picture& picture, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    Picture scaled(width, height, kWhite);
    if (!picture.isEmpty()) {
        const long long sw = picture.width(), sh = picture.height();
        for (int y = 0; y < height; ++y) {
            const int sy = int((y * sh) / height);
            for (int x = 0; x < width; ++x)
                scaled.setPixel(x, y, picture.pixel(int((x * sw) / width), sy));
        }
    }
    picture = std::move(scaled);
}

PictureClipboard& PictureClipboard::instance() {
    static PictureClipboard clipboard;
    return clipboard;
}

void copyToPictureClipboard(const Picture& picture) { PictureClipboard::instance().set(picture); }

std::optional<Picture> pictureClipboardContent() { return PictureClipboard::instance().content(); }

} // namespace dotwerk
