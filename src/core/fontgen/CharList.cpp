// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/CharList.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

#include <array>
#include <system_error>

namespace dotwerk {

namespace {

bool isEdgeBlank(char c) {
    return std::uint8_t(c) <= 32;
}

std::string codeRange(int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c)
        out += char(c);
    return out;
}

} // namespace

std::string withCrlfBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isBlankText(std::string_view text) {
    for (char c : text)
        if (!isEdgeBlank(c)) return false;
    return true;
}

std::string normaliseChars(std::string_view text) {
    std::array<bool, 256> present{};
    // Only the ends lose every control character; inside, a tab counts as a character.
    std::size_t begin = 0, end = text.size();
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
    for (int c = 0; c < 256; ++c)
        if (present[std::size_t(c)]) list += char(c);
    return list;
}

const std::string& polishLetters() {
    static const std::string letters =
        "\xA5\xCA\xC6\xA3\xD1\xD3\x8C\xAF\x8F\xB9\xEA\xE6\xB3\xF1\xF3\x9C\xBF\x9F";
    return letters;
}

bool isPolishLetter(std::uint8_t code) {
    return polishLetters().find(char(code)) != std::string::npos;
}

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
        return polishLetters().substr(9);
    case 7:
        return polishLetters().substr(0, 9);
    case 8:
        return codeRange(33, 255);
    default:
        return {};
    }
}

std::string addRangeText(std::string_view text, int position, const std::vector<std::string>& entries,
                         bool nationalChars) {
    if (nationalChars) {
        if (position < 0 || std::size_t(position) >= entries.size()) return std::string(text);
        return entries[std::size_t(position)];
    }
    return std::string(text) + rangeCharacters(position);
}

std::vector<std::string> loadNationalList(const std::filesystem::path& file,
                                          const std::vector<std::string>& entries) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        writeFileAtomically(file, joinCrlf(entries));
        return entries;
    }
    // A list of character groups: a megabyte is far more than any real file.
    const auto text = readFileText(file, 1024 * 1024);
    if (!text) throw DotwerkError("Unable to read " + file.string());
    return splitLines(*text);
}

} // namespace dotwerk
