// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace dotwerk {

// The open dialog's filters for the pictures the program reads: every ending of each format in
// lower and upper case, since the file dialog matches letter case on this platform.
QStringList pictureFileFilters();

} // namespace dotwerk
