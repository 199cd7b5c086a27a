// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/CName.h"

#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"

#include <algorithm>
#include <array>

namespace dotwerk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The Windows-1250 letters with marks and the ASCII letter each keeps without them.
const std::array<char, 256>& plainLetters() {
    // The table is built once, on the first call.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        // Pairs of bytes: a Windows-1250 byte, then its plain letter. A hex escape swallows every
        // hex digit after it, so a plain letter from A to F starts a literal of its own.
        const char* const pairs =
            "\x8AS\x8CS\x8DT\x8EZ\x8FZ\x9As\x9Cs\x9Dt\x9Ez\x9Fz\xA3L\xA5" "A\xAAS\xAFZ\xB3l\xB9"
            "a\xBAs\xBCL\xBEl\xBFz\xC0R\xC1" "A\xC2" "A\xC3" "A\xC4" "A\xC5L\xC6" "C\xC7" "C\xC8" "C\xC9"
            "E\xCA" "E\xCB" "E\xCC" "E\xCDI\xCEI\xCF" "D\xD0" "D\xD1N\xD2N\xD3O\xD4O\xD5O\xD6O\xD8R\xD9U"
            "\xDAU\xDBU\xDCU\xDDY\xDET\xDFs\xE0r\xE1" "a\xE2" "a\xE3" "a\xE4" "a\xE5l\xE6" "c\xE7" "c\xE8"
            "c\xE9" "e\xEA" "e\xEB" "e\xEC" "e\xEDi\xEEi\xEF" "d\xF0" "d\xF1n\xF2n\xF3o\xF4o\xF5o\xF6o\xF8r"
            "\xF9u\xFAu\xFBu\xFCu\xFDy\xFEt";
        // The loop ends at the closing NUL. The cast makes bytes above 127 index 128..255 instead
        // of going negative. Bytes in no pair stay 0, meaning no plain letter.
        for (const char* p = pairs; p[0] && p[1]; p += 2) t[static_cast<unsigned char>(p[0])] = p[1];
        return t;
    }();
    return table;
}

// Names the headers every C text includes (avr/io.h, avr/pgmspace.h and what they bring: stdint.h,
// stddef.h) declare already.
bool isHeaderName(std::string_view name) {
    // Macros (NULL, offsetof, PROGMEM, PSTR) are listed with the types, since a name equal to a
    // macro would be replaced by it.
    static constexpr std::string_view kNames[] = {
        "int8_t", "uint8_t", "int16_t", "uint16_t", "int32_t", "uint32_t", "int64_t", "uint64_t", "intptr_t",
        "uintptr_t", "intmax_t", "uintmax_t", "int_least8_t", "uint_least8_t", "int_least16_t", "uint_least16_t",
        "int_least32_t", "uint_least32_t", "int_least64_t", "uint_least64_t", "int_fast8_t", "uint_fast8_t",
        "int_fast16_t", "uint_fast16_t", "int_fast32_t", "uint_fast32_t", "int_fast64_t", "uint_fast64_t", "size_t",
        "ptrdiff_t", "NULL", "offsetof", "PROGMEM", "PGM_P", "PGM_VOID_P", "PSTR"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// True for "__x" and "_Foo", false for "_foo". The size check makes "_" alone false and keeps
// name[1] in range.
bool isKeptName(std::string_view name) {
    return name.size() >= 2 && name[0] == '_' && (name[1] == '_' || isUpper(name[1]));
}

} // namespace

// ASCII only: every byte above 127, marked letters included, fails these ranges whether char is
// signed or not.
bool isCNameByte(char c) { return (c >= 'a' && c <= 'z') || isUpper(c) || isDigit(c) || c == '_'; }

bool isCKeyword(std::string_view word) {
    static constexpr std::string_view kKeywords[] = {
        "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn",
        "_Static_assert", "_Thread_local", "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand",
        "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class", "compl",
        "concept", "const", "const_cast", "consteval", "constexpr", "constinit", "continue", "co_await",
        "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
        "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
        "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
        "private", "protected", "public", "register", "reinterpret_cast", "requires", "restrict", "return",
        "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template",
        "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "typeof", "typeof_unqual",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
    return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

// A blank is named by word, bytes 0..31 and 127 by number (a tab gives "the control character 9"),
// and any other byte is shown as Windows-1250 turned into UTF-8 between quotation marks.
std::string shownCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ') return "a blank";
    if (byte < 32 || byte == 127) return "the control character " + std::to_string(byte);
    return "\xE2\x80\x9E" + cp1250ToUtf8(std::string_view(&c, 1)) + "\xE2\x80\x9D";
}

std::string cNameCharacterMessage(char c) {
    return "a C name cannot hold " + shownCharacter(c) + " (only the letters A-Z and a-z, the digits and _)";
}

// Every byte is checked before the other tests, so "2 x" reports the blank, not the digit. name[0]
// is safe because an empty name returned first. "for" fails as a keyword, "size_t" as a header
// name, "__x" as kept.
std::optional<std::string> cNameProblem(std::string_view name) {
    if (name.empty()) return std::string("a C name cannot be empty");
    for (const char c : name)
        if (!isCNameByte(c)) return cNameCharacterMessage(c);
    const std::string shown(name);
    if (isDigit(name[0])) return "the C name " + shown + " begins with a digit";
    if (isCKeyword(name)) return shown + " is a keyword of C or C++ and cannot name anything";
    if (isHeaderName(name)) return shown + " is declared by the headers the C text includes";
    if (isKeptName(name))
        return "the C name " + shown + " begins with " + std::string(name.substr(0, 2)) +
               ", which the compilers keep for their own names";
    return std::nullopt;
}

// With what "table name" and name "int", the message reads "table name: int is a keyword of C or
// C++ and cannot name anything".
void requireCName(std::string_view name, std::string_view what) {
    if (const auto problem = cNameProblem(name)) throw DotwerkError(std::string(what) + ": " + *problem);
}

// One byte out per byte in: a name byte stays, a byte with a plain letter becomes it, and any
// other becomes '_', so "a-b" gives "a_b".
std::string toCNameCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char plain = plainLetters()[static_cast<unsigned char>(c)];
        out += isCNameByte(c) ? c : plain ? plain : '_';
    }
    return out;
}

// Only an empty text gives fallback. "9pt" becomes "_9pt", "__x" becomes "x__x", "int" becomes
// "int_", "size_t" becomes "size_t_".
std::string toCName(std::string_view text, std::string_view fallback) {
    if (text.empty()) return std::string(fallback);
    std::string out = toCNameCharacters(text);
    // out[0] exists because the output keeps the non-empty text's length. A '_' put before a digit
    // cannot make a kept name, since the second character is then the digit.
    if (isDigit(out[0]))
        out.insert(0, "_");
    else if (isKeptName(out))
        out.insert(0, "x");
    // Runs on the prefixed name; no entry in either list ends in '_', so the appended '_' never
    // recreates one.
    if (isCKeyword(out) || isHeaderName(out)) out += '_';
    return out;
}

} // namespace dotwerk
