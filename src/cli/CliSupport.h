// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/CharacterSet.h"
#include "core/fontgen/InkFont.h"
#include "core/shell/Cp1250.h"
#include "core/shell/AssetOptions.h"
#include "core/shell/FileIo.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace dotwerk::cli {

// Bad usage: the command prints the message and its usage, and exits 2.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

class CommandLine;

// The options of an asset command as given, in the order of the keys known: "--key VALUE", "--key" for
// a flag (value "true"), "-o" for "out". "input" is left for the positionals.
AssetOptions takeAssetOptions(const CommandLine& parser, const std::vector<AssetOptionKey>& known);
// Runs an option reader of core; a value it does not take is bad usage.
template <typename Read> auto assetOption(Read&& read) {
    try {
        return read();
    } catch (const AssetOptionError& e) {
        throw UsageError(e.what());
    }
}
// Reads a description from options; a value an option does not take is bad usage.
template <typename Asset> Asset assetFromOptions(const AssetOptions& options) {
    return assetOption([&] { return Asset::fromOptions(options); });
}
// Says each warning on stderr as "dotwerk-cli COMMAND: warning: ...".
void printWarnings(const char* command, const std::vector<std::string>& warnings);

int parseIntArg(const std::string& option, const std::string& text, int min, int max);
// --charset: cp1250 when not given; a UsageError naming the sets for a name it does not know.
const CharacterSet& parseCharacterSet(const std::optional<std::string>& name);
// "WxH" into two numbers from 1 to max.
std::pair<int, int> parseSizeArg(const std::string& option, const std::string& text, int max = 65535);

// A name for C symbols (--name): returned as given; a UsageError when it cannot name a C object.
std::string cSymbolArg(const std::string& option, const std::string& text);

class CommandLine;

// --layout table|compact and --format dotwerk|gfx (both for fonts and ZOR exports) as one layout.
FontLayout layoutArg(const CommandLine& parser);
// The value of --text-encoding: cp1250 (also when not given) or utf-8.
TextEncoding textEncodingArg(const std::optional<std::string>& value);

// Writes the bytes to the file (atomically) or, for an empty path or "-", to stdout.
// While an OutputCollector is active on the thread, files are collected instead of written.
void writeOutput(const std::string& path, const std::string& bytes);
// The same; a collector takes the bytes over instead of a copy (a C text may be half the limit).
void writeOutput(const std::string& path, std::string&& bytes);

// Writes several outputs as one: the files all or none (see writeFilesAtomically), then those for
// stdout (an empty path or "-").
void writeOutputs(std::vector<std::pair<std::string, std::string>> files);

// Holds a command's output files so that `build` can compare them with what is on disk first.
struct OutputCollector {
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
};
// The collector of the calling thread (none: nullptr).
void setOutputCollector(OutputCollector* collector);
// The files the running command reads (on this thread): none of its outputs may be one of them, under
// any name. The readers below note what they read; a command that reads a file otherwise notes it.
struct NotedInput {
    std::string path;
    FileIdentity identity;
};
void noteInput(const std::string& path);
const std::vector<NotedInput>& notedInputs();
void clearNotedInputs();
// Throws DotwerkError naming both when an output is one of the noted inputs or two outputs are one file.
void checkOutputsAgainstInputs(const std::vector<std::string>& outputs);

// Reads a file, or stdin for "-", up to the smaller of 256 MB and half the memory limit. Throws
// DotwerkError naming why (missing, a folder, a FIFO or device, too large).
std::string readInput(const std::string& path);

} // namespace dotwerk::cli
