// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/CharList.h"

#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

namespace dotwerk {

namespace {

// Every byte from 0 to 32 counts, so control characters as well as the space. The cast to uint8_t
// matters: bytes above 127 would be negative as plain char and would otherwise count as blank.
bool isEdgeBlank(char c) {
    return std::uint8_t(c) <= 32;
}

// Builds the bytes first..last inclusive. For example, codeRange('0', '9') gives ten bytes; a
// first above last gives an empty string.
std::string codeRange(int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c)
        out += char(c);
    return out;
}

} // namespace

// Each CR, each LF and each CR LF pair becomes one CR LF, so "a\rb\nc" becomes "a\r\nb\r\nc". An
// LF followed by a CR is two breaks, because only a CR followed by an LF is merged.
std::string withCrlfBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // Skipping the LF that follows a CR keeps a CR LF pair from turning into two breaks.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// An empty text counts as blank.
bool isBlankText(std::string_view text) {
    for (char c : text)
        if (!isEdgeBlank(c)) return false;
    return true;
}

// A 256-entry presence table removes duplicates and sorts in one pass. For example, " ba\tab " is
// trimmed to "ba\tab", and the result is "\tab", because the tab (9) sorts before 'a'.
std::string normaliseChars(std::string_view text) {
    std::array<bool, 256> present{};
    // Only the ends lose every control character; inside, a tab counts as a character.
    std::size_t begin = 0, end = text.size();
    // Only the ends are trimmed by isEdgeBlank. Inside, just the space, CR and LF are dropped
    // below.
    while (begin < end && isEdgeBlank(text[begin]))
        ++begin;
    while (end > begin && isEdgeBlank(text[end - 1]))
        --end;
    for (std::size_t i = begin; i < end; ++i) {
        const auto c = std::uint8_t(text[i]);
        if (c == ' ' || c == '\r' || c == '\n') continue;
        present[c] = true;
    }
    std::string list;
    // Scanning codes 0 to 255 in order is what makes the list ascending.
    for (int c = 0; c < 256; ++c)
        if (present[std::size_t(c)]) list += char(c);
    return list;
}

// The string is built once, on the first call, and returned by reference. rangeCharacters splits
// it at index 9: the first nine bytes and the last nine.
const std::string& polishLetters() {
    static const std::string letters =
        "\xA5\xCA\xC6\xA3\xD1\xD3\x8C\xAF\x8F\xB9\xEA\xE6\xB3\xF1\xF3\x9C\xBF\x9F";
    return letters;
}

// This is a linear search through the 18 bytes of polishLetters().
bool isPolishLetter(std::uint8_t code) {
    return polishLetters().find(char(code)) != std::string::npos;
}

// Caption i names case i of rangeCharacters. The literals are split after a hex escape because an
// escape followed by a letter a-f would take that letter into its value.
const std::vector<std::string>& rangeCaptions() {
    static const std::vector<std::string> captions = {
        "Wszystkie",
        "Cyfry (0-9)",
        "Litery (A-z)",
        "Ma\xB3"
        "e litery (a-z)",
        "Du\xBF"
        "e litery (A-Z)",
        "Polskie ogonki (\xA5-\x9F) wszystkie",
        "Polskie ogonki (\xB9-\x9F) ma\xB3"
        "e",
        "Polskie ogonki (\xA5-\x8F) du\xBF"
        "e",
        "Wszystkie znaki od 33 do 255",
    };
    return captions;
}

// The positions 0 to 8 match kRangeCount. Case 2 ('A' to 'z') also takes the six ASCII codes that
// lie between 'Z' and 'a'.
std::string rangeCharacters(int position) {
    switch (position) {
    case 0:
        return codeRange(33, 126);
    case 1:
        return codeRange('0', '9');
    case 2:
        return codeRange('A', 'z');
    case 3:
        return codeRange('a', 'z');
    case 4:
        return codeRange('A', 'Z');
    case 5:
        return polishLetters();
    case 6:
        // The last nine bytes of polishLetters().
        return polishLetters().substr(9);
    case 7:
        // The first nine bytes of polishLetters().
        return polishLetters().substr(0, 9);
    case 8:
        // This yields 223 bytes, including the bytes above 127.
        return codeRange(33, 255);
    default:
        // A negative position, or one above 8, gives nothing.
        return {};
    }
}

// With the national list, the chosen entry replaces the text wholesale; a position outside the
// entries (such as -1) returns the text unchanged. Without it, the range is appended as is,
// duplicates included.
std::string addRangeText(std::string_view text, int position, const std::vector<std::string>& entries,
                         bool nationalChars) {
    if (nationalChars) {
        if (position < 0 || std::size_t(position) >= entries.size()) return std::string(text);
        return entries[std::size_t(position)];
    }
    return std::string(text) + rangeCharacters(position);
}

// The trimming mirrors normaliseChars. Each missing character is checked against *missing with a
// linear find, so it is recorded once however often it occurs.
CodeList textCodes(std::u32string_view text, const CharacterSet& set, std::u32string* missing) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] <= 32) ++begin;
    while (end > begin && text[end - 1] <= 32) --end;
    CodeList codes;
    codes.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = text[i];
        if (c == ' ' || c == '\r' || c == '\n') continue;
        if (const auto code = set.fromUnicode(c))
            codes.push_back(*code);
        else if (missing && missing->find(c) == std::u32string::npos)
            *missing += c;
    }
    // Sorting, then unique and erase, leaves each code once, in ascending order.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// At most eight characters are named. With 11 missing, eight are listed and the message ends with
// " and 3 more". A character below 32 is shown by its code point only, with empty quotes.
std::string cannotRepresentMessage(const CharacterSet& set, std::u32string_view missing) {
    std::string list;
    constexpr std::size_t kShown = 8;
    for (std::size_t i = 0; i < missing.size() && i < kShown; ++i) {
        if (i) list += ", ";
        list += '"';
        if (missing[i] >= 32) appendUtf8(list, missing[i]);
        list += "\" (" + codePointText(missing[i]) + ")";
    }
    if (missing.size() > kShown) list += " and " + std::to_string(missing.size() - kShown) + " more";
    return set.title() + " cannot represent " + list + "; choose another character set (--charset)";
}

std::u32string rangeCharacters(int position, const CharacterSet& set) {
    // Positions 5 to 7 are decoded as Windows-1250 bytes whatever the set, so they always give
    // those letters. Every other range maps its byte codes through the set, and codes with no
    // character in the set are dropped.
    if (position >= 5 && position <= 7) {
        std::u32string letters;
        for (const char c : rangeCharacters(position)) letters += cp1250ToUnicode(static_cast<unsigned char>(c));
        return letters;
    }
    std::u32string text;
    for (const char c : rangeCharacters(position))
        if (const auto character = set.toUnicode(static_cast<unsigned char>(c))) text += *character;
    return text;
}

namespace {

// Only spaces and tabs are trimmed, not other blanks.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// "U+2190" becomes 0x2190 (8592), "0x20" becomes 32, and "32" stays decimal. A sign, an inner
// blank or any other character fails.
std::optional<CharCode> parseCode(std::string_view text) {
    text = trimmed(text);
    int base = 10;
    // The prefix needs at least one digit after it. So "0x" alone stays decimal and then fails on
    // the 'x'.
    if (text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X" || text.substr(0, 2) == "U+" ||
                            text.substr(0, 2) == "u+")) {
        base = 16;
        text.remove_prefix(2);
    }
    // At most eight digits are taken. In hex that reaches 0xFFFFFFFF; a decimal number of nine
    // digits, such as 100000000, is refused.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
    }
    if (value > 0xFFFFFFFFu) return std::nullopt;
    return CharCode(value);
}

} // namespace

// For example, "0x20-0x7E, 160" gives {32, 126} and {160, 160}. A trailing comma is allowed after
// at least one range. Empty text, a leading comma or two commas in a row throw.
std::vector<CodeBlock> parseCodeRanges(std::string_view text, CharCode maxCode) {
    std::vector<CodeBlock> ranges;
    std::size_t start = 0;
    // Using <= lets the loop read the item after the last comma. A start past the end leaves the
    // loop.
    while (start <= text.size()) {
        // find returns npos when there is no comma; min clamps it to the end.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = trimmed(text.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) {
            if (comma == text.size() && !ranges.empty()) break;
            throw DotwerkError("An empty item in the code ranges \"" + std::string(text) + "\"");
        }
        // The dash between two codes; "U+" and "0x" hold none.
        const std::size_t dash = item.find('-', 1);
        // With no dash, substr(0, npos) takes the whole item. Because the dash search starts at
        // index 1, a leading '-' stays in the first code, and parseCode rejects it.
        const auto first = parseCode(item.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : parseCode(item.substr(dash + 1));
        if (!first || !last)
            throw DotwerkError("\"" + std::string(item) +
                               "\" is no code range: write codes as 0x20, U+2190 or 32, ranges as 0x20-0x7E");
        if (*first > *last) throw DotwerkError("The code range \"" + std::string(item) + "\" runs backwards");
        // Only the last code needs comparing with maxCode, since first <= last was checked just
        // above.
        if (*last > maxCode)
            throw DotwerkError("The code range \"" + std::string(item) + "\" goes beyond the character set's last code " +
                               std::to_string(maxCode));
        ranges.push_back({*first, *last});
    }
    return ranges;
}

std::u32string codeRangeCharacters(const std::vector<CodeBlock>& ranges, const CharacterSet& set) {
    std::u32string text;
    for (const CodeBlock& range : ranges)
        for (CharCode code = range.first;; ++code) {
            if (const auto c = set.toUnicode(code)) text += *c;
            if (code == range.last) break;
        }
    return text;
}

std::u32string rangeValueCharacters(std::string_view value, const CharacterSet& set) {
    const std::string_view v = trimmed(value);
    // One or two digits name a built-in range ("08" is range 8). Three digits, such as "100", fall
    // through to the code-range parsing and are read as decimal 100.
    if (!v.empty() && v.size() <= 2 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int position = std::stoi(std::string(v));
        // The values "9" to "99" pass the digit test but name no range. The message offers the
        // single-code spellings instead.
        if (position >= kRangeCount)
            throw DotwerkError("There is no built-in range " + std::string(v) + " (0 to " + std::to_string(kRangeCount - 1) +
                               "); write a single code as 0x" + std::string(v) + " or " + std::string(v) + "-" +
                               std::string(v));
        return rangeCharacters(position, set);
    }
    return codeRangeCharacters(parseCodeRanges(v, set.maxCode()), set);
}

std::vector<std::string> loadNationalList(const std::filesystem::path& file,
                                          const std::vector<std::string>& entries) {
    std::error_code ec;
    // An error from exists() is treated like a missing file, and the list is then written. The
    // error from create_directories is left in ec and is not checked.
    if (!std::filesystem::exists(file, ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        writeFileAtomically(file, joinCrlf(entries));
        return entries;
    }
    // A list of character groups: a megabyte is far more than any real file.
    const auto text = readFileText(file, 1024 * 1024);
    // An empty optional from readFileText means the file could not be read within the one-megabyte
    // limit.
    if (!text) throw DotwerkError("Unable to read " + file.string());
    return splitLines(*text);
}

} // namespace dotwerk
