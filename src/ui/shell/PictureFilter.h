#pragma once

#include <QString>

namespace dotwerk {

// The open dialog's filters for the pictures the program reads: every ending of each format in
// lower and upper case, since the file dialog matches letter case on this platform.
QString pictureFileFilter();

} // namespace dotwerk
