// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/MonoOutput.h"

#include <string>
#include <vector>

namespace dotwerk {

// The C text of an animation: the usual file head once, then one table per frame named NAME_0,
// NAME_1, ... (each as buildCTable writes it), then a table of pointers to the frames in program
// memory, NAME, and the frame count, NAME_count. Every frame is packed with the same settings.
std::vector<std::string> buildFrameTables(const std::vector<BitImage>& frames, const MonoOutputSettings& settings);

} // namespace dotwerk
