// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace dotwerk {

// Windows-1250 is the program's only code page. These doors to UTF-8 (the command line's and the
// terminal's text) need no Qt, so commands that render nothing can start without it.

// The Unicode code point of a Windows-1250 byte; the bytes the code page leaves unused map to the C1
// controls of the same number.
char32_t cp1250ToUnicode(unsigned char byte);
// The Windows-1250 byte of a code point, or -1 when the code page cannot hold it.
int unicodeToCp1250(char32_t codePoint);
// Appends the code point's byte, or '?' and sets *ok to false (when given) where there is none.
void appendCp1250(std::string& out, char32_t codePoint, bool* ok);

// UTF-8 text as Windows-1250 bytes. A character the code page cannot hold, or a byte sequence that
// is no UTF-8, becomes '?' and sets *ok to false (when given).
std::string utf8ToCp1250(std::string_view utf8, bool* ok = nullptr);
std::string cp1250ToUtf8(std::string_view bytes);

// The encoding of generated C text: Windows-1250 as always, or UTF-8 for editors and tools that
// read nothing else. Only comments and strings can differ.
enum class TextEncoding { Cp1250, Utf8 };
// The text, made in Windows-1250, in the encoding.
std::string encodeText(std::string text, TextEncoding encoding);

} // namespace dotwerk
