// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

namespace dotwerk::test {

// A temporary folder that lives as long as the object.
class TempFolder {
public:
    TempFolder();
    std::filesystem::path path() const;
    std::filesystem::path file(const std::string& name) const { return path() / name; }

private:
    QTemporaryDir dir_;
};

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
std::string testDataPath(const std::string& name);

// A colour picture with detail everywhere: red across, blue down, green in a fine grid.
Picture colourPattern(int w, int h);

// A picture as rows of '.' (white) and '#' (any other colour), to compare with a drawing in the test.
std::vector<std::string> pictureRows(const Picture& picture);

// A two-colour animated GIF written by hand (black 0, white 1), one image block per frame.
std::string animatedGif(const std::vector<BitImage>& frames);

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs dotwerk-cli with the arguments (and the bytes on stdin), waits for it to end.
ProcessResult runCli(const std::vector<std::string>& args, const std::string& input = {});
// Runs any program (for compilers in tests).
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder = {});
// The path of a program on PATH, or empty.
std::string findProgram(const std::string& name);

// Compiles C sources with the host gcc (-std=c99 -Wall -Werror) against the avr/pgmspace.h stand-in in
// tests/data/avr-stub, into the executable `output`; the result carries the compiler's messages.
ProcessResult compileHostC(const std::vector<std::string>& sources, const std::string& output,
                           const std::vector<std::string>& extraArgs = {});
// Compiles C sources to object files with avr-gcc -mmcu=atmega328p -Wall -Werror; exitCode -2 when
// avr-gcc is not installed.
ProcessResult compileAvrC(const std::vector<std::string>& sources, const std::string& outputFolder);

} // namespace dotwerk::test
