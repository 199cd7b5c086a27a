// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/AssetOptions.h"

#include "core/shell/Cp1250.h"
#include "core/shell/Text.h"

#include <algorithm>

namespace dotwerk {

namespace {

std::string dashed(std::string_view key) {
    return "--" + std::string(key);
}

// "KEY = VALUE" split, blanks trimmed; nothing for a line that is no option.
std::optional<AssetOption> optionLine(std::string_view line) {
    line = trimWhitespace(line);
    // Lines starting with ';' or '#' are comments and '[' opens a section header, so none of them
    // yields an option.
    if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') return std::nullopt;
    // Only the first '=' splits, so a value may itself hold '=': "a = b=c" gives key "a" and value
    // "b=c"; a line with no '=' is not an option.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return AssetOption{std::string(trimBlanks(line.substr(0, equals))),
                       std::string(trimBlanks(line.substr(equals + 1)))};
}

// "[KIND:NAME]" of a section line; nothing for any other line.
std::optional<std::pair<std::string, std::string>> sectionOf(std::string_view line) {
    line = trimWhitespace(line);
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
    const auto colon = line.find(':');
    // A bracketed line without ':' still counts as a section line (it ends the section before it)
    // but yields an empty kind and name.
    if (colon == std::string_view::npos) return std::pair<std::string, std::string>{};
    // The kind runs from after '[' up to ':', the name from after ':' up to before ']': for
    // "[font:big]" the colon is at 5 and the size is 10, so the name is the 3 bytes from 6, "big".
    return std::pair<std::string, std::string>{std::string(trimBlanks(line.substr(1, colon - 1))),
                                               std::string(trimBlanks(line.substr(colon + 1, line.size() - colon - 2)))};
}

struct Line {
    // Offsets into the original text, so a section can be cut out and replaced while every other
    // byte stays as it was.
    std::size_t begin, end; // end includes the line break
    std::string_view text;  // without the line break
};

std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    // An empty text gives no lines and a final '\n' adds no empty line; a trailing '\r' is dropped
    // only from `text`, so CRLF and LF files parse alike while begin and end still cover "\r\n".
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view body = text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
        if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        lines.push_back({pos, next, body});
        pos = next;
    }
    return lines;
}

// The lines [first, last) of the section, or nothing.
std::optional<std::pair<std::size_t, std::size_t>> findSection(const std::vector<Line>& lines, std::string_view kind,
                                                                std::string_view name) {
    // Only the first matching header is used; its section runs up to the next line that sectionOf
    // accepts, or to the end.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto section = sectionOf(lines[i].text);
        if (!section || section->first != kind || section->second != name) continue;
        std::size_t last = i + 1;
        while (last < lines.size() && !sectionOf(lines[last].text)) ++last;
        // Comments and blank lines at the end belong to what follows.
        while (last > i + 1 && !optionLine(lines[last - 1].text)) --last;
        return std::pair{i, last};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> optionValue(const AssetOptions& options, std::string_view key) {
    std::optional<std::string> value;
    // Every entry is scanned and the last match wins, so repeated keys resolve like a command
    // line; no match gives nothing.
    for (const auto& o : options)
        if (o.key == key) value = o.value;
    return value;
}

bool optionFlag(const AssetOptions& options, std::string_view key) {
    const auto value = optionValue(options, key);
    // An absent key is false; any value other than exactly "false" counts as set, the empty value
    // and "0" included.
    return value && *value != "false";
}

int optionInt(std::string_view key, const std::string& text, int min, int max) {
    const auto value = parseInt32(trimBlanks(text));
    // The range is inclusive, and the message quotes the text as given, before trimming.
    if (!value || *value < min || *value > max)
        throw AssetOptionError(dashed(key) + " takes a whole number from " + std::to_string(min) + " to " +
                               std::to_string(max) + ", not \"" + text + "\"");
    return *value;
}

std::pair<int, int> optionSize(std::string_view key, const std::string& text, int max) {
    // The first 'x' or 'X' splits, and each side must be 1 to max: "128x64" gives (128, 64), while
    // "128x" fails in optionInt with this key's message.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        throw AssetOptionError(dashed(key) + " takes WxH, such as 128x64, not \"" + text + "\"");
    return {optionInt(key, text.substr(0, x), 1, max), optionInt(key, text.substr(x + 1), 1, max)};
}

std::pair<int, int> optionPoint(std::string_view key, const std::string& text, int max) {
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        throw AssetOptionError(dashed(key) + " takes X,Y, such as 10,20, not \"" + text + "\"");
    // Unlike a size, each coordinate may be 0.
    return {optionInt(key, text.substr(0, comma), 0, max), optionInt(key, text.substr(comma + 1), 0, max)};
}

std::pair<int, int> optionRange(std::string_view key, const std::string& text, int min, int max) {
    // The first '-' splits, so a negative first bound cannot be written: "32-127" gives (32, 127).
    const auto dash = text.find('-');
    if (dash == std::string::npos)
        throw AssetOptionError(dashed(key) + " takes A-B, such as 32-127, not \"" + text + "\"");
    return {optionInt(key, text.substr(0, dash), min, max), optionInt(key, text.substr(dash + 1), min, max)};
}

std::string optionCp1250(std::string_view key, const std::string& utf8) {
    bool ok = true;
    std::string bytes = utf8ToCp1250(utf8, &ok);
    // When the converter clears `ok`, the converted bytes are discarded and the option is
    // rejected.
    if (!ok) throw AssetOptionError(dashed(key) + " holds a character that Windows-1250 cannot write");
    return bytes;
}

TextEncoding optionTextEncoding(std::string_view key, const std::string& text) {
    // Matching is exact and case-sensitive, so "UTF-8" or "CP1250" are rejected.
    if (text == "cp1250") return TextEncoding::Cp1250;
    if (text == "utf-8" || text == "utf8") return TextEncoding::Utf8;
    throw AssetOptionError(dashed(key) + " takes cp1250 or utf-8, not \"" + text + "\"");
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::vector<std::string> assetArguments(const AssetOptions& options) {
    std::vector<std::string> words;
    // Only the last "input" is used; "input" and "out" are skipped in the loop, so each appears at
    // most once, in its fixed place.
    if (const auto input = optionValue(options, "input")) words.push_back(*input);
    for (const auto& o : options) {
        if (o.key == "input" || o.key == "out") continue;
        words.push_back(dashed(o.key));
        // A value of exactly "true" is written as the bare "--key"; any other value follows as its
        // own word.
        if (o.value != "true") words.push_back(o.value);
    }
    if (const auto out = optionValue(options, "out")) {
        words.push_back("-o");
        words.push_back(*out);
    }
    return words;
}

std::string shellQuote(std::string_view word) {
    // Letters, digits, the listed punctuation and every byte from 0x80 up (UTF-8) stay unquoted;
    // the empty word is not plain and becomes ''.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("-_./,:=+@%").find(c) != std::string_view::npos ||
               static_cast<unsigned char>(c) >= 0x80;
    });
    if (plain) return std::string(word);
    std::string quoted = "'";
    for (const char c : word) {
        // A quote closes the quoted run, adds an escaped quote and reopens it: "it's" becomes
        // 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string assetCommandLine(std::string_view command, const AssetOptions& options) {
    std::string line = "dotwerk-cli " + std::string(command);
    for (const auto& word : assetArguments(options))
        line += " " + shellQuote(word);
    return line;
}

std::vector<std::string> manifestSectionLines(std::string_view kind, std::string_view name,
                                              const AssetOptions& options) {
    std::vector<std::string> lines = {"[" + std::string(kind) + ":" + std::string(name) + "]"};
    // Written as "key = value", which optionLine reads back to the same key and value after
    // trimming.
    for (const auto& o : options)
        lines.push_back(o.key + " = " + o.value);
    return lines;
}

std::string putManifestSection(std::string_view manifest, std::string_view kind, std::string_view name,
                               const AssetOptions& options) {
    const auto lines = linesOf(manifest);
    // The file's own line ends are kept; a new file gets those of the program's other texts.
    const bool crlf = manifest.empty() || manifest.find("\r\n") != std::string_view::npos;
    const std::string eol = crlf ? "\r\n" : "\n";
    std::string section;
    for (const auto& l : manifestSectionLines(kind, name, options))
        section += l + eol;
    if (const auto found = findSection(lines, kind, name)) {
        const std::size_t begin = lines[found->first].begin;
        // The replaced range runs from the header's first byte through the last option line's
        // break; comments and blank lines that findSection left out stay after it.
        const std::size_t end = lines[found->second - 1].end;
        std::string text(manifest.substr(0, begin));
        text += section;
        // A last line without a break keeps none after the section either.
        if (end == manifest.size() && !manifest.empty() && manifest.back() != '\n') text.resize(text.size() - eol.size());
        text += manifest.substr(end);
        return text;
    }
    std::string text(manifest);
    // When appending, a missing final line break is added first, then one empty line separates the
    // new section, except in an empty file.
    if (!text.empty() && text.back() != '\n') text += eol;
    if (!text.empty()) text += eol;
    return text + section;
}

std::optional<AssetOptions> manifestSection(std::string_view manifest, std::string_view kind,
                                            std::string_view name) {
    const auto lines = linesOf(manifest);
    const auto found = findSection(lines, kind, name);
    // Nothing means no such section; a section with no option lines gives an empty list, and its
    // comments are skipped.
    if (!found) return std::nullopt;
    AssetOptions options;
    for (std::size_t i = found->first + 1; i < found->second; ++i)
        if (auto o = optionLine(lines[i].text)) options.push_back(std::move(*o));
    return options;
}

std::string uniqueManifestName(std::string_view manifest, std::string_view kind, std::string name) {
    const auto lines = linesOf(manifest);
    const auto takenByOther = [&](const std::string& candidate) {
        for (const auto& l : lines)
            if (const auto s = sectionOf(l.text); s && s->second == candidate && s->first != kind) return true;
        return false;
    };
    if (!takenByOther(name)) return name;
    const std::string base = name + "_" + std::string(kind);
    name = base;
    // Numbering starts at 2: "logo" held by a [font:logo] section gives "logo_picture" for kind
    // "picture", then "logo_picture_2" if that name is also held by another kind.
    for (int n = 2; takenByOther(name); ++n)
        name = base + "_" + std::to_string(n);
    return name;
}

std::string manifestPath(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const auto absoluteFile = std::filesystem::absolute(file).lexically_normal();
    const auto absoluteFolder = std::filesystem::absolute(folder).lexically_normal();
    // Both paths are made absolute and normalized first, so "a/../b" and "b" compare equal.
    auto relative = absoluteFile.lexically_relative(absoluteFolder);
    // lexically_relative gives an empty path when no relative path exists, such as on another
    // drive; the absolute path is then kept.
    if (relative.empty()) relative = absoluteFile;
    return relative.generic_string();
}

AssetOptions optionsForManifest(AssetOptions options, const std::filesystem::path& folder,
                                bool (*isPath)(std::string_view key)) {
    for (auto& o : options)
        if (isPath(o.key) && std::filesystem::path(o.value).is_absolute()) o.value = manifestPath(o.value, folder);
    return options;
}

bool isAssetPathKey(std::string_view key) {
    for (const char* k : {"input", "out", "out-c", "out-h", "out-companion", "sd-card", "chars-file", "profile",
                          "single", "paired-c", "paired-h"})
        if (key == k) return true;
    return false;
}

} // namespace dotwerk
