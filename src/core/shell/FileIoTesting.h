// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace dotwerk {

// A seam for tests of writeFilesAtomically: called after each rename of a set (with the file's index),
// where a signal finds some targets replaced and others not. nullptr: none.
void setAfterRenameHookForTesting(void (*hook)(std::size_t));

} // namespace dotwerk
