// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"
#include "core/shell/PictureFile.h"

#include <string>
#include <vector>

namespace dotwerk::cli {

// Pictures as the commands read and write them, through the core readers and writers that the
// windows use as well. "-" reads stdin.

// BMP, GIF (first frame), ICO, JPEG, PNG or WebP by its content; with `stretchTo`, stretched to that
// width and height as stretchPicture does it. `checkSize` is called with the size the header
// declares before anything is decoded (it throws to refuse). Throws DotwerkError naming what is wrong.
Picture readPicture(const std::string& path, PictureSize stretchTo = std::nullopt,
                    const SizeCheck& checkSize = {});
// As the RGB converter opens them: .rg8 / .rg5 data files by their ending, pictures by their content.
Picture readRgbInput(const std::string& path, PictureSize stretchTo = std::nullopt,
                     const SizeCheck& checkSize = {});
// Every frame of an animated picture (one for a still picture).
std::vector<Picture> readPictureFrames(const std::string& path, int maxFrames = 1000);
std::string encodeBmp(const Picture& picture);
// Writes a PNG (the whole file or nothing).
void writePng(const Picture& picture, const std::string& path);

} // namespace dotwerk::cli
