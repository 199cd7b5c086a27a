// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/CharacterSet.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace dotwerk {

namespace {

// high[i] holds the character of byte 0x80 + i, or 0; tableOf matches on iconvName.
struct CodePageTable {
    const char* iconvName;
    std::array<char32_t, 128> high;
};

// The tables, made from iconv when the program was written (scripts/codepage-tables.sh).
const CodePageTable kTables[] = {
#include "core/shell/CodePageTables.inc"
};

// An exact, case-sensitive match; nullptr when no table has the name.
const char32_t* tableOf(std::string_view iconvName) {
    for (const auto& table : kTables)
        if (iconvName == table.iconvName) return table.high.data();
    return nullptr;
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Lower case without "-", "_" and blanks: how names are compared.
std::string nameKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return key;
}

} // namespace

CharacterSet::CharacterSet(std::string name, std::string title, const char32_t* high)
    : name_(std::move(name)), title_(std::move(title)), high_(high) {}

CharacterSet::CharacterSet(std::string name, std::string title) : name_(std::move(name)), title_(std::move(title)) {}

// Wide: any code point except surrogates and codes above U+10FFFF. Code page: ASCII passes, codes
// above 0xFF have none, a non-zero entry wins, and a zero entry gives the code itself in
// 0x80..0x9F, none in 0xA0..0xFF.
std::optional<char32_t> CharacterSet::toUnicode(CharCode code) const {
    if (isWide()) {
        if (code > kMaxUnicode || isSurrogate(code)) return std::nullopt;
        return code;
    }
    if (code < 0x80) return code;
    if (code > 0xFF) return std::nullopt;
    if (const char32_t c = high_[code - 0x80]) return c;
    if (code < 0xA0) return code;
    return std::nullopt;
}

// Scans all 128 entries and the first match wins. A C1 code point maps to itself only when its own
// byte's entry is 0.
std::optional<CharCode> CharacterSet::fromUnicode(char32_t c) const {
    if (isWide()) {
        if (c > kMaxUnicode || isSurrogate(c)) return std::nullopt;
        return c;
    }
    if (c < 0x80) return c;
    for (CharCode i = 0; i < 128; ++i)
        if (high_[i] == c) return 0x80 + i;
    if (c < 0xA0 && high_[c - 0x80] == 0) return c;
    return std::nullopt;
}

// A code with no character is drawn as U+0080.
char32_t CharacterSet::drawnCharacter(CharCode code) const {
    return toUnicode(code).value_or(char32_t(0x80));
}

// Built once: cp1250..cp1257, ISO 8859 parts 1..16 without 12, KOI8-R, KOI8-U, unicode, 26 sets in
// all. cp1250Set and unicodeSet rely on this first and last.
const std::vector<CharacterSet>& characterSets() {
    static const std::vector<CharacterSet> sets = [] {
        std::vector<CharacterSet> s;
        for (int page = 1250; page <= 1257; ++page)
            s.emplace_back("cp" + std::to_string(page), "Windows-" + std::to_string(page),
                           tableOf("CP" + std::to_string(page)));
        for (int part = 1; part <= 16; ++part) {
            if (part == 12) continue; // never published
            const std::string n = std::to_string(part);
            s.emplace_back("iso8859-" + n, "ISO 8859-" + n, tableOf("ISO-8859-" + n));
        }
        s.emplace_back("koi8-r", "KOI8-R", tableOf("KOI8-R"));
        s.emplace_back("koi8-u", "KOI8-U", tableOf("KOI8-U"));
        s.emplace_back("unicode", "Unicode");
        return s;
    }();
    return sets;
}

const CharacterSet& cp1250Set() {
    return characterSets().front();
}

const CharacterSet& unicodeSet() {
    return characterSets().back();
}

// "Windows-1251" gives "cp1251", "ISO_8859_5" gives "iso8859-5", "KOI8-R" gives "koi8-r". The
// pointer points into the static list.
const CharacterSet* findCharacterSet(std::string_view name) {
    std::string key = nameKey(name);
    if (key.starts_with("windows")) key = "cp" + key.substr(7);
    if (key.starts_with("iso8859")) key = "iso8859-" + key.substr(7);
    if (key.starts_with("koi8")) key = "koi8-" + key.substr(4);
    for (const auto& set : characterSets())
        if (set.name() == key) return &set;
    return nullptr;
}

std::string characterSetNames() {
    std::string names;
    for (const auto& set : characterSets()) names += (names.empty() ? "" : ", ") + set.name();
    return names;
}

// A code one above the last block's end extends that block; any other code opens a new one. So
// 65,66,67,70 gives 65..67 and 70..70, and a repeated code opens a block of its own.
std::vector<CodeBlock> codeBlocks(const CodeList& codes) {
    std::vector<CodeBlock> blocks;
    for (const CharCode code : codes) {
        if (!blocks.empty() && blocks.back().last + 1 == code)
            blocks.back().last = code;
        else
            blocks.push_back({code, code});
    }
    return blocks;
}

// Looks only at the last code, the largest in an ascending list.
bool needsBlocks(const CodeList& codes) {
    return !codes.empty() && codes.back() > 0xFF;
}

std::string codePointText(char32_t c) {
    char text[16];
    // %04X pads to four upper-case digits and grows beyond them: 0x41 gives "U+0041", 0x1F600
    // gives "U+1F600".
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

// Picks 1 to 4 bytes by the value's range; 0x107 gives 0xC4 (0xC0 | 4) then 0x87 (0x80 | 7).
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// i must be below text.size(). A stray continuation byte (0x80..0xBF) gets length 0, and leads
// above 0xF4 are refused; each gives U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (length == 0 || i + std::size_t(length) > text.size() || b0 > 0xF4) {
        ++i;
        return 0xFFFD;
    }
    // 0x7F >> length keeps the lead's payload bits: 5 for two bytes, 4 for three, 3 for four.
    char32_t c = b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + std::size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The minimum for each length catches overlong forms. 0xC0 0x80 decodes to 0, below 0x80, so
    // it gives U+FFFD and moves one byte; the 0x80 after it then gives U+FFFD again.
    constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || isSurrogate(c)) {
        ++i;
        return 0xFFFD;
    }
    i += std::size_t(length);
    return c;
}

std::u32string utf8ToCodePoints(std::string_view utf8) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count bounds the result.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out += nextCodePoint(utf8, i);
    return out;
}

std::string codePointsToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) appendUtf8(out, c);
    return out;
}

std::string codePageTextToUtf8(std::string_view text, const CharacterSet& set) {
    // Text of the wide set is read as Windows-1250 bytes, and a byte without a character becomes
    // U+FFFD.
    const CharacterSet& bytes = set.isWide() ? cp1250Set() : set;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) appendUtf8(out, bytes.toUnicode(static_cast<unsigned char>(c)).value_or(0xFFFD));
    return out;
}

} // namespace dotwerk
