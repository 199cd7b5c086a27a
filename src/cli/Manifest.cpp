// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Manifest.h"

#include "core/shell/Error.h"
#include "core/shell/Text.h"

#include <cstdio>
#include <map>
#include <set>

namespace dotwerk::cli {

namespace {

// Copies the trimmed view into an owned string.
std::string trim(std::string_view text) {
    return std::string(trimBlanks(text));
}

// The next line and where the one after it starts; a line ends at CR LF, LF or CR.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
        // Setting pos past the end stops the caller's pos <= size loop; a text ending in a line
        // break thus yields one last empty line, which is counted and skipped.
        pos = text.size() + 1;
        return text.substr(start);
    }
    // A CR followed by LF is one break: for "a\r\nb", end is 1 and the next line starts at 3; a
    // lone CR or LF moves one byte.
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return text.substr(start, end - start);
}

} // namespace

// Only these three keys may repeat within one section.
bool isRepeatableManifestOption(std::string_view key) {
    return key == "chars" || key == "chars-file" || key == "range";
}

std::vector<ManifestAsset> parseManifest(std::string_view text, const std::string& path) {
    // The byte order mark is dropped only at the very start of the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<ManifestAsset> assets;
    // Names are unique across kinds as well, so [font:x] and [mono:x] clash.
    std::set<std::string> names;
    std::map<std::string, int> keysOfAsset; // key -> its line, in the current section
    int number = 0;
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::string_view raw = nextLine(text, pos);
        ++number;
        // Every message starts like "dotwerk.ini:7: ".
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // A NUL would cut a path short where the system reads it, and no editor puts any of these
        // into a text on purpose; a tab is a blank.
        for (const char c : raw) {
            const auto byte = static_cast<unsigned char>(c);
            // Bytes from 0x80 up pass, so UTF-8 text is accepted; a NUL is reported as "byte
            // 0x00".
            if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", unsigned(byte));
                throw DotwerkError(where + "a control character (byte " + code + ") has no place in a manifest");
            }
        }
        const std::string line = trim(raw);
        // Comments are whole lines after trimming, so they may be indented; a ';' after a value
        // stays part of the value.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            const auto colon = line.find(':');
            if (line.back() != ']' || colon == std::string::npos)
                throw DotwerkError(where + "a section is [KIND:NAME], such as [font:DejaVuSans12]");
            ManifestAsset asset;
            // For "[font:Big]" the colon is at 5, the kind is the 4 characters from 1 ("font") and
            // the name the 3 from 6 ("Big"); the first colon splits, so "[a:b:c]" is named "b:c".
            asset.kind = trim(std::string_view(line).substr(1, colon - 1));
            asset.name = trim(std::string_view(line).substr(colon + 1, line.size() - colon - 2));
            asset.line = number;
            if (asset.name.empty()) throw DotwerkError(where + "the section has no name");
            if (!names.insert(asset.name).second)
                throw DotwerkError(where + "a second asset named \"" + asset.name + "\"");
            assets.push_back(std::move(asset));
            keysOfAsset.clear();
            continue;
        }
        // The first '=' splits, so "chars = a=b" gives the value "a=b"; the value may be empty.
        const auto equals = line.find('=');
        if (equals == std::string::npos) throw DotwerkError(where + "expected KEY = VALUE");
        if (assets.empty()) throw DotwerkError(where + "an option before the first [KIND:NAME] section");
        const std::string key = trim(std::string_view(line).substr(0, equals));
        if (key.empty() || key[0] == '-') throw DotwerkError(where + "an option name without dashes is expected");
        if (key == "help" || key == "h")
            throw DotwerkError(where + key + " has no place in a manifest: dotwerk-cli build --help tells its form");
        ManifestAsset& asset = assets.back();
        // emplace keeps the first line of a key, which the message for a repeat names.
        if (const auto [first, fresh] = keysOfAsset.emplace(key, number); !fresh && !isRepeatableManifestOption(key))
            throw DotwerkError(where + key + " is given twice in [" + asset.kind + ":" + asset.name +
                               "] (first on line " + std::to_string(first->second) + ")");
        asset.options.emplace_back(key, trim(std::string_view(line).substr(equals + 1)));
        asset.optionLines.push_back(number);
    }
    return assets;
}

} // namespace dotwerk::cli
