// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/OutputProfile.h"

#include "core/shell/Error.h"
#include "core/shell/IniFile.h"
#include "core/shell/Text.h"

#include <algorithm>

namespace dotwerk {

namespace fs = std::filesystem;

namespace {

// Credit lines shared by both include blocks, so the two blocks differ only in the blank before
// each '*'.
const char* const kCredits1 = "Dotwerk font generator";
const char* const kCredits2 = "https://dotwerk.example.org";

// Whole-name match: '?' takes any one character, '*' any run, including none. On a mismatch the
// scan goes back to just after the last '*' and lets that star take one more name character. For
// mask "*.ini" and name "a.ini", the star first takes nothing and '.' fails against 'a', so the
// star takes "a" and the rest matches.
bool maskMatches(std::string_view mask, std::string_view name) {
    // Iterative wildcard match with backtracking on the last "*".
    std::size_t m = 0, n = 0, star = std::string_view::npos, mark = 0;
    auto same = [](char a, char b) {
        // Only ASCII letters are folded; any other byte, such as a Windows-1250 letter, must match
        // exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    };
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || same(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            star = m++;
            mark = n;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

} // namespace

// The placeholders in braces are returned unexpanded.
std::vector<std::string> startIncludeBlock() {
    return {"/*",
            "*  {filename}",
            "*  Created on: {data}",
            std::string("*       ") + kCredits1,
            std::string("*       ") + kCredits2,
            "*/",
            "#include <avr/io.h>",
            "#include <avr/pgmspace.h>"};
}

std::vector<std::string> defaultIncludeBlock() {
    return {"/*",
            " *  {filename}",
            " *  Created on: {data}",
            std::string(" *       ") + kCredits1,
            std::string(" *       ") + kCredits2,
            " */",
            "#include <avr/io.h>",
            "#include <avr/pgmspace.h>"};
}

// A default-constructed profile has an empty include block; only this start profile carries one.
OutputProfile OutputProfile::startValues() {
    OutputProfile profile;
    profile.includeBlock = startIncludeBlock();
    return profile;
}

// A folder that cannot be read, or an error partway through, ends its listing quietly with what
// was found so far. An entry whose type cannot be read counts as a file. All files of a folder
// come before those of its subfolders.
void listFiles(const fs::path& folder, const std::string& mask, bool withSubfolders, std::vector<fs::path>& out) {
    std::error_code ec;
    std::vector<fs::path> subfolders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        std::error_code typeEc;
        if (entry.is_directory(typeEc)) {
            subfolders.push_back(entry.path());
            continue;
        }
        if (maskMatches(mask, entry.path().filename().string())) out.push_back(entry.path());
    }
    if (withSubfolders)
        for (const auto& sub : subfolders) listFiles(sub, mask, true, out);
}

std::vector<std::string> listProfiles(const fs::path& profileFolder) {
    std::vector<fs::path> files;
    listFiles(profileFolder, "*.ini", false, files);
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.filename().string());
    // Byte-wise, so case-sensitive: "B.ini" sorts before "a.ini".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> readLineList(const IniDocument& ini, const std::string& section, const std::string& prefix) {
    std::vector<std::string> result;
    if (section.empty() || prefix.empty()) return result;
    // A non-empty EmptyFlag key means an empty list, whatever else the section holds.
    if (!ini.readString(section, prefix + "EmptyFlag", "").empty()) return result;
    // A key counts when the prefix (any letter case) is followed by a digit: "strings0" and
    // "Strings12" do, "strings" does not. Values come in readSection's order, not sorted by their
    // number.
    for (const auto& [key, value] : ini.readSection(section)) {
        if (key.size() > prefix.size() && startsWithNoCase(key, prefix) && key[prefix.size()] >= '0' &&
            key[prefix.size()] <= '9')
            result.push_back(value);
    }
    return result;
}

void writeLineList(IniDocument& ini, const std::string& section, const std::string& prefix,
                   const std::vector<std::string>& lines) {
    if (section.empty() || prefix.empty()) return;
    // Erasing first drops keys left from a longer earlier list. Three lines become keys prefix0 to
    // prefix2, and no lines leave only the EmptyFlag key.
    ini.eraseSection(section);
    if (lines.empty()) {
        ini.writeString(section, prefix + "EmptyFlag", "Empty");
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) ini.writeString(section, prefix + std::to_string(i), lines[i]);
}

std::vector<std::string> readLineList(const fs::path& path, const std::string& section, const std::string& prefix) {
    // An empty path gives an empty list without loading anything.
    if (path.empty()) return {};
    return readLineList(IniDocument::load(path), section, prefix);
}

void writeLineList(const fs::path& path, const std::string& section, const std::string& prefix,
                   const std::vector<std::string>& lines) {
    if (path.empty() || section.empty() || prefix.empty()) return;
    auto ini = IniDocument::load(path);
    writeLineList(ini, section, prefix, lines);
    ini.save(path);
}

void OutputProfile::clampNumbers() {
    // For example, interspacePixels 300 becomes 255 and -4 becomes 0; a heightMode of 2 becomes 0.
    if (heightMode != 0 && heightMode != 1) heightMode = 0;
    if (widthMode != 0 && widthMode != 1) widthMode = 0;
    interspacePixels = std::clamp(interspacePixels, 0, 255);
    spacePixels = std::clamp(spacePixels, 0, 255);
}

namespace {

OutputProfile profileFromIni(const IniDocument& ini) {
    const OutputProfile defaults;
    OutputProfile profile;
    // Missing numbers read as 0, not as the struct's defaults of 3 and 2, while missing texts take
    // the struct's defaults.
    profile.heightMode = ini.readInt(kProfileSection, "UST_height", 0);
    profile.widthMode = ini.readInt(kProfileSection, "UST_width", 0);
    profile.interspacePixels = ini.readInt(kProfileSection, "UST_interspace_px", 0);
    profile.spacePixels = ini.readInt(kProfileSection, "UST_space_px", 0);
    profile.type8 = ini.readString(kProfileSection, "UST_8_bit_typ", defaults.type8);
    profile.type16 = ini.readString(kProfileSection, "UST_16_bit_typ", defaults.type16);
    profile.bitmapsDecl = ini.readString(kProfileSection, "UST_bitmaps", defaults.bitmapsDecl);
    profile.charInfoDecl = ini.readString(kProfileSection, "UST_char_info", defaults.charInfoDecl);
    profile.fontInfoDecl = ini.readString(kProfileSection, "UST_font_info", defaults.fontInfoDecl);
    // A missing include section gives an empty block, not the start one.
    profile.includeBlock = readLineList(ini, kIncludeSection, kIncludePrefix);
    // Clamping last keeps out-of-range file values from reaching the generator.
    profile.clampNumbers();
    return profile;
}

void profileToIni(IniDocument& ini, const OutputProfile& profile) {
    ini.writeInt(kProfileSection, "UST_height", profile.heightMode);
    ini.writeInt(kProfileSection, "UST_width", profile.widthMode);
    ini.writeInt(kProfileSection, "UST_interspace_px", profile.interspacePixels);
    ini.writeInt(kProfileSection, "UST_space_px", profile.spacePixels);
    ini.writeString(kProfileSection, "UST_8_bit_typ", profile.type8);
    ini.writeString(kProfileSection, "UST_16_bit_typ", profile.type16);
    ini.writeString(kProfileSection, "UST_bitmaps", profile.bitmapsDecl);
    ini.writeString(kProfileSection, "UST_char_info", profile.charInfoDecl);
    ini.writeString(kProfileSection, "UST_font_info", profile.fontInfoDecl);
    // The include section is erased and rewritten whole by writeLineList.
    writeLineList(ini, kIncludeSection, kIncludePrefix, profile.includeBlock);
}

} // namespace

OutputProfile loadProfile(const fs::path& path) { return profileFromIni(IniDocument::load(path)); }

void saveProfile(const fs::path& path, const OutputProfile& profile) {
    // Loading before writing keeps the file's other sections and keys.
    auto ini = IniDocument::load(path);
    profileToIni(ini, profile);
    ini.save(path);
}

// Round trip through an in-memory document, touching no file: whatever the document's writing and
// reading change, and clampNumbers, shows in the result.
OutputProfile storedForm(const OutputProfile& profile) {
    IniDocument ini;
    profileToIni(ini, profile);
    return profileFromIni(ini);
}

std::string profileFileName(const std::string& typed) {
    // For example, "  my font " becomes "my font.ini"; "Font.INI" stays as typed, since the suffix
    // test uses a lower-case copy. Bytes from 128 up are allowed.
    std::string name(trimBlanks(typed));
    if (name.empty() || name == "." || name == "..") throw DotwerkError("A profile needs a file name");
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The throw names the first offending character: a control byte below 32, such as a tab
        // inside the name, or one of the nine listed characters.
        if (byte < 32 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            throw DotwerkError(byte < 32 ? std::string("A profile's file name cannot hold a control character")
                                         : "A profile's file name cannot hold the character " + std::string(1, c));
    }
    const std::string lower = toLowerAscii(name);
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".ini") != 0) name += ".ini";
    return name;
}

void renameProfile(const fs::path& folder, const std::string& from, const std::string& to) {
    std::error_code ec;
    const fs::path target = folder / to;
    // Letter case alone may change; anything else must not replace another profile.
    if (toLowerAscii(from) != toLowerAscii(to) && fs::exists(target, ec))
        throw DotwerkError("The profile " + to + " exists already");
    fs::rename(folder / from, target, ec);
    if (ec) throw DotwerkError("Unable to rename " + from + " to " + to + ": " + ec.message());
}

void deleteProfile(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    // remove returns false without an error for a file that is not there, so a missing profile
    // also throws, without a system message.
    if (!fs::remove(folder / name, ec) || ec)
        throw DotwerkError("Unable to delete " + name + (ec ? ": " + ec.message() : std::string()));
}

} // namespace dotwerk
