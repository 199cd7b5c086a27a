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

int parseIntArg(const std::string& option, const std::string& text, int min, int max) {
    const auto number = parseInt32(text);
    if (!number || *number < min || *number > max)
        throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not \"" + text + "\"");
    return *number;
}

std::string cSymbolArg(const std::string& option, const std::string& text) {
    if (!isCSymbol(text))
        throw UsageError(option + " takes a C name (a letter or _, then letters, digits and _), not \"" + text + "\"");
    return text;
}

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

TextEncoding textEncodingArg(const std::optional<std::string>& value) {
    if (!value || *value == "cp1250") return TextEncoding::Cp1250;
    if (*value == "utf-8" || *value == "utf8") return TextEncoding::Utf8;
    throw UsageError("--text-encoding takes cp1250 or utf-8, not \"" + *value + "\"");
}

std::pair<int, int> parseSizeArg(const std::string& option, const std::string& text, int max) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) throw UsageError(option + " takes WxH, such as 128x64, not \"" + text + "\"");
    return {parseIntArg(option, text.substr(0, x), 1, max), parseIntArg(option, text.substr(x + 1), 1, max)};
}

namespace {
thread_local OutputCollector* collector_ = nullptr;
}

void setOutputCollector(OutputCollector* collector) {
    collector_ = collector;
}

void writeOutput(const std::string& path, const std::string& bytes) {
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

std::string readInput(const std::string& path) {
    // Inputs are texts and pictures for small displays; anything beyond this is a mistake.
    const std::uint64_t limit = std::min<std::uint64_t>(256u * 1024u * 1024u, memoryLimit() / 2);
    if (path == "-") {
        std::string text;
        char buffer[65536];
        for (;;) {
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
            if (n == 0) break;
            if (text.size() + n > limit)
                throw DotwerkError("the input on stdin is larger than " + std::to_string(limit / (1024 * 1024)) +
                                   " MB; that is no table or text for a display");
            text.append(buffer, n);
        }
        if (std::ferror(stdin)) throw DotwerkError("Cannot read stdin");
        return text;
    }
    return readInputFile(path, limit);
}

void writeOutputs(std::vector<std::pair<std::string, std::string>> files) {
    std::vector<FileContent> onDisk;
    std::vector<const std::string*> toStdout;
    for (auto& [path, bytes] : files) {
        if (path.empty() || path == "-") toStdout.push_back(&bytes);
        else onDisk.push_back({path, std::move(bytes)});
    }
    if (collector_) {
        if (!toStdout.empty()) throw DotwerkError("it has no output file to write");
        for (auto& f : onDisk) collector_->files.emplace_back(f.path.string(), std::move(f.content));
        return;
    }
    writeFilesAtomically(onDisk);
    for (const auto* bytes : toStdout) {
        std::fwrite(bytes->data(), 1, bytes->size(), stdout);
        std::fflush(stdout);
    }
}

} // namespace dotwerk::cli
