// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSupport.h"
#include "cli/CommandLine.h"

#include "core/shell/CSource.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

namespace dotwerk::cli {

// Keys not on the command line are left out. A flag is added only when set, with the value "true".
// A value option gives its last occurrence. "out" is read from -o, not --out. Each key must be
// declared on the parser with the matching kind, or CommandLine::find throws logic_error.
AssetOptions takeAssetOptions(const CommandLine& parser, const std::vector<AssetOptionKey>& known) {
    AssetOptions options;
    for (const auto& option : known) {
        const std::string key = option.key;
        if (key == "input") continue;
        if (option.flag) {
            if (parser.flag("--" + key)) options.push_back({key, "true"});
        } else if (const auto value = parser.value(key == "out" ? std::string("-o") : "--" + key)) {
            options.push_back({key, *value});
        }
    }
    return options;
}

void printWarnings(const char* command, const std::vector<std::string>& warnings) {
    for (const auto& w : warnings)
        std::fprintf(stderr, "dotwerk-cli %s: warning: %s\n", command, w.c_str());
}

// The range is inclusive. Example: parseIntArg("--width","0",1,255) throws '--width takes a whole
// number from 1 to 255, not "0"'.
int parseIntArg(const std::string& option, const std::string& text, int min, int max) {
    const auto number = parseInt32(text);
    if (!number || *number < min || *number > max)
        throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not \"" + text + "\"");
    return *number;
}

// The returned reference points at a set held elsewhere: cp1250Set(), or what findCharacterSet
// found.
const CharacterSet& parseCharacterSet(const std::optional<std::string>& name) {
    if (!name) return cp1250Set();
    if (const CharacterSet* set = findCharacterSet(*name)) return *set;
    throw UsageError("--charset takes " + characterSetNames() + ", not \"" + *name + "\"");
}

std::string cSymbolArg(const std::string& option, const std::string& text) {
    if (!isCSymbol(text))
        throw UsageError(option + " takes a C name (a letter or _, then letters, digits and _), not \"" + text + "\"");
    return text;
}

// --format gfx with --layout table (or no --layout) gives Gfx. Only an explicit compact conflicts
// with gfx.
FontLayout layoutArg(const CommandLine& parser) {
    FontLayout layout = FontLayout::Table;
    if (const auto value = parser.value("--layout")) {
        if (*value == "compact")
            layout = FontLayout::Compact;
        else if (*value != "table")
            throw UsageError("--layout takes table or compact, not \"" + *value + "\"");
    }
    if (const auto value = parser.value("--format")) {
        if (*value == "gfx") {
            if (layout == FontLayout::Compact) throw UsageError("--format gfx has a layout of its own: leave out --layout compact");
            layout = FontLayout::Gfx;
        } else if (*value != "dotwerk") {
            throw UsageError("--format takes dotwerk or gfx, not \"" + *value + "\"");
        }
    }
    return layout;
}

// The names are compared exactly. "utf8" is taken as well as "utf-8"; "UTF-8" is bad usage.
TextEncoding textEncodingArg(const std::optional<std::string>& value) {
    if (!value || *value == "cp1250") return TextEncoding::Cp1250;
    if (*value == "utf-8" || *value == "utf8") return TextEncoding::Utf8;
    throw UsageError("--text-encoding takes cp1250 or utf-8, not \"" + *value + "\"");
}

// Splits at the first x or X, and each part is checked from 1 to max. "128x64" and "128X64" both
// give (128,64). In "8x8x2" the height part "8x2" goes to parseIntArg as given.
std::pair<int, int> parseSizeArg(const std::string& option, const std::string& text, int max) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) throw UsageError(option + " takes WxH, such as 128x64, not \"" + text + "\"");
    return {parseIntArg(option, text.substr(0, x), 1, max), parseIntArg(option, text.substr(x + 1), 1, max)};
}

namespace {
// Per thread, so the collector and the noted inputs of a command on one thread do not touch
// another's. Noted inputs stay until clearNotedInputs.
thread_local OutputCollector* collector_ = nullptr;
thread_local std::vector<NotedInput> inputs_;
}

// stdin and an empty path are not noted. The identity is taken now, when the input is read.
void noteInput(const std::string& path) {
    if (path.empty() || path == "-") return;
    inputs_.push_back({path, fileIdentity(path)});
}

const std::vector<NotedInput>& notedInputs() {
    return inputs_;
}

void clearNotedInputs() {
    inputs_.clear();
}

// Each output is compared with every noted input and with the outputs before it, all before
// anything is written. An output whose identity is not comparable skips both checks for itself. It
// is still kept in seen, so indexes line up with outputs.
void checkOutputsAgainstInputs(const std::vector<std::string>& outputs) {
    std::vector<FileIdentity> seen;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const FileIdentity id = fileIdentity(outputs[i]);
        seen.push_back(id);
        if (!id.comparable()) continue;
        // Replacing an input with what was made of it loses the input for good.
        for (const auto& input : inputs_)
            if (sameFile(id, input.identity))
                throw DotwerkError("the output " + displayPath(outputs[i]) + " is the input " + displayPath(input.path) +
                                   ": nothing was written");
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(id, seen[j]))
                throw DotwerkError("the outputs " + displayPath(outputs[j]) + " and " + displayPath(outputs[i]) +
                                   " are the same file: nothing was written");
    }
}

void setOutputCollector(OutputCollector* collector) {
    collector_ = collector;
}

// The check runs even when collecting. A collector cannot take stdout, because build compares its
// files with disk. Without one, stdout is flushed at once.
void writeOutput(const std::string& path, const std::string& bytes) {
    checkOutputsAgainstInputs({path});
    if (collector_) {
        if (path.empty() || path == "-") throw DotwerkError("it has no output file to write");
        collector_->files.emplace_back(path, bytes);
        return;
    }
    if (path.empty() || path == "-") {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
        return;
    }
    writeFileAtomically(path, bytes);
}

// Without a collector this delegates to the const overload and its same checks. With one, the
// bytes are moved into the collector, not copied.
void writeOutput(const std::string& path, std::string&& bytes) {
    if (!collector_) return writeOutput(path, static_cast<const std::string&>(bytes));
    checkOutputsAgainstInputs({path});
    if (path.empty() || path == "-") throw DotwerkError("it has no output file to write");
    collector_->files.emplace_back(path, std::move(bytes));
}

// With the default 1G limit, half is 512 MB, so 256 MB applies. With --max-memory 256M the limit
// is 128 MB.
std::string readInput(const std::string& path) {
    // Inputs are texts and pictures for small displays; anything beyond this is a mistake.
    const std::uint64_t limit = std::min<std::uint64_t>(256u * 1024u * 1024u, memoryLimit() / 2);
    if (path == "-") {
        std::string text;
        char buffer[65536];
        for (;;) {
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
            if (n == 0) break;
            // Checked before each append, so the buffered text never passes the limit; a large
            // pipe fails early.
            if (text.size() + n > limit)
                throw DotwerkError("the input on stdin is larger than " + std::to_string(limit / (1024 * 1024)) +
                                   " MB; that is no table or text for a display");
            text.append(buffer, n);
        }
        // fread returns 0 both at end of file and on error; ferror tells them apart.
        if (std::ferror(stdin)) throw DotwerkError("Cannot read stdin");
        return text;
    }
    // Only named files are noted, so stdin never blocks an output.
    noteInput(path);
    return readInputFile(path, limit);
}

// All paths are checked together first, so two outputs naming one file fail before any is written.
// The stdout pointers stay valid because files is not resized afterwards.
void writeOutputs(std::vector<std::pair<std::string, std::string>> files) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.first);
    checkOutputsAgainstInputs(paths);
    std::vector<FileContent> onDisk;
    std::vector<const std::string*> toStdout;
    for (auto& [path, bytes] : files) {
        if (path.empty() || path == "-") toStdout.push_back(&bytes);
        else onDisk.push_back({path, std::move(bytes)});
    }
    if (collector_) {
        // Refused before any file is handed over, so the collector gets nothing from a failing
        // call.
        if (!toStdout.empty()) throw DotwerkError("it has no output file to write");
        for (auto& f : onDisk) collector_->files.emplace_back(f.path.string(), std::move(f.content));
        return;
    }
    // Files go first. If that throws, nothing reaches stdout.
    writeFilesAtomically(onDisk);
    for (const auto* bytes : toStdout) {
        std::fwrite(bytes->data(), 1, bytes->size(), stdout);
        std::fflush(stdout);
    }
}

} // namespace dotwerk::cli
