// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dotwerk {

// The picture readers and writers of the whole program: the windows and the command line read every
// picture through these, so both see the same pixels. PNG through libspng, JPEG through
// libjpeg-turbo, GIF through giflib (every frame), WebP through libwebp, BMP and ICO here.
//
// Pixels are 24-bit: an alpha channel or a transparent colour is dropped and the colour stored under
// it kept; transparent parts of a GIF or WebP canvas are black. 16-bit samples are rounded to 8 bits,
// fewer bits are spread evenly over 0-255. No gamma is applied.

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp, Ico, WebP };

// By the file's first bytes, whatever its name says.
PictureFormat pictureFormatOf(std::string_view bytes);

// Width and height as the header declares them, read without decoding anything; nothing when the
// format is unknown or the header is cut short. For a GIF or an animated WebP: the canvas.
std::optional<std::pair<int, int>> declaredPictureSize(std::string_view bytes);

using PictureSize = std::optional<std::pair<int, int>>;

// Decodes the picture (the first frame of an animation). With `stretchTo` (width, height) it is
// stretched on the way exactly as stretchPicture does it, without holding the full-size picture
// where the format allows. Throws DotwerkError whose message says what is wrong with the bytes,
// without naming a file. The caller has checked the declared size against the memory limit.
Picture decodePicture(std::string_view bytes, PictureSize stretchTo = std::nullopt);

// Every frame of an animated GIF or WebP, each the whole canvas as it shows at that moment; a still
// picture gives one frame. Throws DotwerkError as decodePicture does, and for more than maxFrames
// frames or more than maxTotalPixels pixels in all.
std::vector<Picture> decodePictureFrames(std::string_view bytes, int maxFrames, long long maxTotalPixels);

// Called with the width and height a picture's header declares, before anything is decoded; it
// throws to refuse the picture.
using SizeCheck = std::function<void(int width, int height)>;

// A picture file: its path checked (missing, a folder, a FIFO, empty, cut short or damaged), its
// declared size checked against the memory limit and by `checkSize` before anything is decoded,
// then decoded. "-" reads stdin. Throws DotwerkError with the message the user sees ("Cannot read
// the picture PATH: ...").
Picture readPictureFile(const std::filesystem::path& path, PictureSize stretchTo = std::nullopt,
                        const SizeCheck& checkSize = {});
std::vector<Picture> readPictureFileFrames(const std::filesystem::path& path, int maxFrames = 1000);

// A 24-bit BMP (bottom-up rows, 96 dpi) and an 8-bit RGB PNG (96 dpi). Throws DotwerkError naming
// `what` when the picture is empty.
std::string encodePictureBmp(const Picture& picture, const std::string& what = "a BMP picture");
std::string encodePicturePng(const Picture& picture, const std::string& what = "a PNG picture");
// Written whole or not at all. Throws DotwerkError("Unable to write to PATH ...").
void savePictureBmp(const Picture& picture, const std::filesystem::path& path);
void savePicturePng(const Picture& picture, const std::filesystem::path& path);

} // namespace dotwerk
