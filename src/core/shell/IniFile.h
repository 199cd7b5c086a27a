// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dotwerk {

// An INI text kept line by line, so that a change touches only the lines it must and every other
// byte of the file stays as it was.
//
// Rules: section and key names match without letter case; a value is the text after the first "="
// of its line, read with blanks at both ends removed, then one pair of enclosing quotes (double or
// single) removed, and at most 2047 characters of it taken. Writing an existing key replaces its
// value where it stands, a new key goes to the end of its section, a new section to the end of the
// file. Erasing a section removes its header line and all its lines.
class IniDocument {
public:
    static constexpr std::size_t kMaxValueLength = 2047;

    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    // A missing, unreadable or oversized file gives an empty document.
    static IniDocument load(const std::filesystem::path& path);
    // Writes the whole text at once (temporary file + rename); throws DotwerkError on failure.
    void save(const std::filesystem::path& path) const;

    std::string text() const;

    bool hasKey(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    std::int32_t readInt(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // Every key line of the section, in file order, with values read by the rules above.
    std::vector<std::pair<std::string, std::string>> readSection(std::string_view section) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, std::int32_t value);
    void eraseSection(std::string_view section);

private:
    struct Line {
        std::string content; // without its line break
        std::string eol;     // "\r\n", "\n", "\r" or "" for a last line without a break
    };
    // Index range [header, end) of the first section of that name; header is npos when missing.
    struct Range {
        std::size_t header;
        std::size_t end;
    };
    Range findSection(std::string_view section) const;
    std::size_t findKey(const Range& range, std::string_view key) const;

    std::vector<Line> lines_;
};

std::string iniValueFromRaw(std::string_view raw);

} // namespace dotwerk
