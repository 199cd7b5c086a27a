// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dotwerk::cli {

// One [KIND:NAME] section of a build manifest: the options of that command without their dashes.
struct ManifestAsset {
    std::string kind;
    std::string name;
    int line = 0;
    std::vector<std::pair<std::string, std::string>> options; // in manifest order
    std::vector<int> optionLines;                              // the line of each
};

// Reads a manifest as editors write it: a UTF-8 byte order mark at the start, and CR LF, LF or CR
// line ends. Throws DotwerkError("PATH:LINE: why") for a control character (NUL among them) anywhere,
// a line that is no section, option or comment, an option given twice in one section (those a command
// takes more than once, such as range, excepted), an option that has no place in a manifest (help),
// and a second section of the same name. Values are kept as written, blanks at both ends dropped.
std::vector<ManifestAsset> parseManifest(std::string_view text, const std::string& path);

// Options that a command takes more than once, in order (font: --chars, --chars-file, --range).
bool isRepeatableManifestOption(std::string_view key);

} // namespace dotwerk::cli
