// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Character sets and character codes of fonts.
//
// The shapes, in short (the font writers, the ZOR and the command line all use these):
//
// - `CharCode`: a character's code in its font's character set, wide enough for Unicode. In a
//   code page it is the byte (0..255); in the set "unicode" it is the code point.
// - `CodeList`: the codes of a font, distinct and ascending (the generator's character list).
// - `CharacterSet`: a name ("cp1250", "cp1251", "iso8859-5", "koi8-r", "unicode", ...) and the
//   mapping code <-> Unicode. `cp1250Set()` is the default and is exactly the program's old
//   behaviour (Cp1250.h). `isWide()` tells whether codes can go beyond one byte.
// - `CodeBlock` / `codeBlocks`: a code list cut into runs of consecutive codes. How a font's
//   characters are written: a list whose codes all fit one byte keeps the single-block FONT_INFO
//   record (one descriptor per code from the first to the last, gaps as { 0,0 }), byte for byte as
//   before; a list with a code above 255 is written as FONT_BLOCK_INFO, whose FONT_CHAR_BLOCK table
//   holds one entry per run { first code, count, index of its first descriptor }, sorted, and whose
//   descriptors are those of the present characters only, run after run (docs/formats.md).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

using CharCode = char32_t;
using CodeList = std::vector<CharCode>;

inline constexpr CharCode kMaxUnicode = 0x10FFFF;

class CharacterSet {
  public:
    // A code page: the Unicode characters of its bytes 0x80..0xFF, 0 where it has none (bytes
    // below 0x80 are ASCII).
    CharacterSet(std::string name, std::string title, const char32_t* high);
    // The set "unicode": codes are code points.
    CharacterSet(std::string name, std::string title);

    const std::string& name() const { return name_; }   // "cp1251": what --charset takes
    const std::string& title() const { return title_; } // "Windows-1251"
    bool isWide() const { return high_ == nullptr; }
    CharCode maxCode() const { return isWide() ? kMaxUnicode : 255; }

    // The character of a code. In a code page, a byte without a character in 0x80..0x9F stands for
    // the C1 control of its number (both ways), as Windows-1250's unused bytes always have; other
    // bytes without a character, surrogates and codes beyond the set have none.
    std::optional<char32_t> toUnicode(CharCode code) const;
    std::optional<CharCode> fromUnicode(char32_t c) const;
    // The character a font draws for a code: its own, or a control (the font's missing-glyph sign).
    char32_t drawnCharacter(CharCode code) const;

    friend bool operator==(const CharacterSet& a, const CharacterSet& b) { return a.name_ == b.name_; }

  private:
    std::string name_;
    std::string title_;
    const char32_t* high_ = nullptr;
};

// Every set --charset offers, the default first, then the other Windows code pages, ISO 8859, KOI8
// and "unicode".
const std::vector<CharacterSet>& characterSets();
const CharacterSet& cp1250Set();
const CharacterSet& unicodeSet();
// By name, in any letter case, with or without "-", "_" and blanks: "cp1251", "windows-1251",
// "ISO-8859-5", "iso8859_5", "KOI8-R", "unicode". Nothing for a name it does not know.
const CharacterSet* findCharacterSet(std::string_view name);
// "cp1250, cp1251, ..., unicode": for messages.
std::string characterSetNames();

// A run of consecutive codes, first..last.
struct CodeBlock {
    CharCode first = 0;
    CharCode last = 0;
    std::size_t count() const { return std::size_t(last - first) + 1; }
    friend bool operator==(const CodeBlock&, const CodeBlock&) = default;
};
// The runs of an ascending code list, each as long as it goes.
std::vector<CodeBlock> codeBlocks(const CodeList& codes);
// True when a list's codes need the block form (a code above 255).
bool needsBlocks(const CodeList& codes);

// Generated text whose bytes above 127 are characters of a code page (the comments of a font in that
// set) in UTF-8; text of the set "unicode", whose comments name code points, as Windows-1250 text.
std::string codePageTextToUtf8(std::string_view text, const CharacterSet& set);

// "U+2190" (at least four hexadecimal digits).
std::string codePointText(char32_t c);
// UTF-8 <-> code points. Invalid UTF-8 becomes U+FFFD.
std::u32string utf8ToCodePoints(std::string_view utf8);
std::string codePointsToUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t c);
// The code point at byte i of UTF-8 text, moving i past it; an invalid sequence (cut short,
// overlong, a surrogate, beyond U+10FFFF) gives U+FFFD and moves one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

} // namespace dotwerk
