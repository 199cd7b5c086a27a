// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Error.h"
#include "core/zor/ZorFont.h"

#include <filesystem>
#include <string>

namespace dotwerk::zor {

// The message of every failed font read.
inline constexpr const char* kOpenFileProblem = "Open file problem ! ";

// A failed font read: its message is always kOpenFileProblem (what the window shows); the reason
// (missing, a folder, which line and which field) is there for the command line.
class ZorFileError : public DotwerkError {
public:
    explicit ZorFileError(std::string reason) : DotwerkError(kOpenFileProblem), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// Takes the text before the first `delimiter` off `line` and returns it; `line` keeps the text behind the
// delimiter. Both lose blanks (code 32) at their ends. Without the delimiter the whole line is returned
// and `line` becomes empty.
std::string splitField(std::string& line, char delimiter);

// The font as .lxf text: Windows-1250 bytes, every line ended with CR LF.
std::string formatFontFile(const ZorFont& font);
// Reads .lxf text (CR LF, LF or CR line ends). Throws ZorFileError for anything that
// does not make a whole font within the format's limits.
ZorFont parseFontFile(const std::string& text);

// Writes the model's font to `path` (whole or not at all) and clears both change flags.
void writeFontFile(ZorModel& model, const std::filesystem::path& path);
// Replaces the model's font by the file's; on any failure the model stays as it was and
// ZorFileError is thrown.
void readFontFile(ZorModel& model, const std::filesystem::path& path);

// The file name the save dialog proposes: name_WxH_range_first-last.
std::string proposedFileName(const ZorFont& font);

} // namespace dotwerk::zor
