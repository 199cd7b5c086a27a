// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

namespace dotwerk {

// The built-in 128 x 64 picture the graphics tab shows when its stored size is 128 x 64: a 24-bit
// BMP in the blue two-colour display colours, kept zlib-compressed in the program.
Picture demoPicture();

} // namespace dotwerk
