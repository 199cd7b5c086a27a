// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/IniFile.h"

#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

namespace dotwerk {

namespace {

// The "not found" marker for line indices.
constexpr std::size_t npos = std::size_t(-1);

// The section name of a header line, or false when the line is no header.
bool sectionName(std::string_view line, std::string_view& name) {
    line = trimBlanks(line);
    // The name lies between '[' and the first ']', and anything after ']' is ignored: "[ Main ] x"
    // gives "Main".
    if (line.size() < 2 || line.front() != '[') return false;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = trimBlanks(line.substr(1, close - 1));
    return true;
}

bool keyOf(std::string_view line, std::string_view& key, std::string_view& rawValue) {
    const auto trimmed = trimBlanks(line);
    // Blank lines and lines starting with ';' are not keys.
    if (trimmed.empty() || trimmed.front() == ';') return false;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = trimBlanks(line.substr(0, eq));
    // The raw value keeps its blanks; iniValueFromRaw trims them.
    rawValue = line.substr(eq + 1);
    return true;
}

} // namespace

std::string iniValueFromRaw(std::string_view raw) {
    auto value = trimBlanks(raw);
    // Quotes come off only as a matching pair in a value of at least two characters: "  'a b'  "
    // gives a b, and a lone quote stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > IniDocument::kMaxValueLength) value = value.substr(0, IniDocument::kMaxValueLength);
    return std::string(value);
}

IniDocument::IniDocument(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each "\r\n", lone "\r" or lone "\n" ends one line, and its exact break is kept with it
        // so that text() gives the same bytes back. "a\r\nb" gives {"a","\r\n"} and {"b",""}.
        if (text[i] == '\r' || text[i] == '\n') {
            std::size_t next = i + 1;
            if (text[i] == '\r' && next < text.size() && text[next] == '\n') ++next;
            lines_.push_back({std::string(text.substr(start, i - start)), std::string(text.substr(i, next - i))});
            start = next;
            // The loop's ++i then lands on the first character after the break.
            i = next - 1;
        }
    }
    if (start < text.size()) lines_.push_back({std::string(text.substr(start)), ""});
}

IniDocument IniDocument::load(const std::filesystem::path& path) {
    // Read with a 16 MiB cap; an empty result gives an empty document.
    auto text = readFileText(path, 16u * 1024u * 1024u);
    return text ? IniDocument(*text) : IniDocument();
}

void IniDocument::save(const std::filesystem::path& path) const { writeFileAtomically(path, text()); }

std::string IniDocument::text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line.content;
        out += line.eol;
    }
    return out;
}

IniDocument::Range IniDocument::findSection(std::string_view section) const {
    // A missing section still has end lines_.size(); a header of npos marks it as missing.
    Range range{npos, lines_.size()};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (!sectionName(lines_[i].content, name)) continue;
        // The first header after the match ends the range, while headers before the match are only
        // passed over; later sections of the same name are not part of the range.
        if (range.header != npos) {
            range.end = i;
            return range;
        }
        if (equalsNoCase(name, section)) range.header = i;
    }
    return range;
}

std::size_t IniDocument::findKey(const Range& range, std::string_view key) const {
    if (range.header == npos) return npos;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        std::string_view k, v;
        // The first matching key in the range wins.
        if (keyOf(lines_[i].content, k, v) && equalsNoCase(k, key)) return i;
    }
    return npos;
}

bool IniDocument::hasSection(std::string_view section) const { return findSection(section).header != npos; }

bool IniDocument::hasKey(std::string_view section, std::string_view key) const {
    return findKey(findSection(section), key) != npos;
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    const auto at = findKey(findSection(section), key);
    if (at == npos) return std::string(fallback);
    std::string_view k, v;
    // Parsed again only to get the raw value of the line found.
    keyOf(lines_[at].content, k, v);
    return iniValueFromRaw(v);
}

std::int32_t IniDocument::readInt(std::string_view section, std::string_view key, std::int32_t fallback) const {
    // A missing key and a value that is no whole number both give the fallback.
    if (!hasKey(section, key)) return fallback;
    return parseInt32Or(trimBlanks(readString(section, key, "")), fallback);
}

std::vector<std::pair<std::string, std::string>> IniDocument::readSection(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    const auto range = findSection(section);
    if (range.header == npos) return out;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        std::string_view k, v;
        if (keyOf(lines_[i].content, k, v)) out.emplace_back(std::string(k), iniValueFromRaw(v));
    }
    return out;
}

void IniDocument::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string newLine = std::string(key) + "=" + std::string(value);
    auto range = findSection(section);
    if (range.header == npos) {
        // A last line without a break gets one, so the new header does not join it.
        if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = "\r\n";
        lines_.push_back({"[" + std::string(section) + "]", "\r\n"});
        lines_.push_back({newLine, "\r\n"});
        return;
    }
    const auto at = findKey(range, key);
    if (at != npos) {
        // Only the content changes; the line keeps its own break.
        lines_[at].content = newLine;
        return;
    }
    // After the last non-blank line of the section, so blank separator lines stay between sections.
    std::size_t insertAt = range.header + 1;
    // Example: with the header at 0, "a=1" at 1, a blank line at 2 and the next header at 3,
    // insertAt ends at 2, before the blank.
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (!trimBlanks(lines_[i].content).empty()) insertAt = i + 1;
    // The line before may be the file's last line, which has no break.
    if (insertAt > 0 && lines_[insertAt - 1].eol.empty()) lines_[insertAt - 1].eol = "\r\n";
    lines_.insert(lines_.begin() + std::ptrdiff_t(insertAt), Line{newLine, "\r\n"});
}

void IniDocument::writeInt(std::string_view section, std::string_view key, std::int32_t value) {
    // Decimal text, so -5 is written as "-5".
    writeString(section, key, std::to_string(value));
}

void IniDocument::eraseSection(std::string_view section) {
    // Repeated because findSection finds only the first section of a name; this way every section
    // of that name goes, each up to the next header.
    for (;;) {
        const auto range = findSection(section);
        if (range.header == npos) return;
        lines_.erase(lines_.begin() + std::ptrdiff_t(range.header), lines_.begin() + std::ptrdiff_t(range.end));
    }
}

} // namespace dotwerk
