#pragma once

#include "core/fontgen/OutputProfile.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/Picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// How glyph pixels go into bytes; the first pixel of each group of 8 lands in bit 7.
enum class GlyphPacking {
    Horizontal, // rows top to bottom, pixels left to right
    Vertical,   // columns left to right, pixels top to bottom
};

// The names a run derives from the font choice (texts as typed, Windows-1250).
struct FontNameParts {
    std::string baseName;     // font name without blanks, "-" turned into "_"
    std::string fontSizeText; // size as typed
    std::string styleSuffix;  // "", "_bold", "_italic", "_bolditalic"
    std::string styleLetter;  // "", "b", "i", "c"
    std::string fontId;       // names the arrays
    std::string infoId;       // names the FONT_INFO record (no style)
    std::string description;  // "Times New Roman 12pt_bold"
};
FontNameParts makeNameParts(std::string_view fontName, std::string_view sizeText, FontStyle style);

// The 8.3 name of the SD-card file: "Times12b.bin".
std::string binFileName(std::string_view fontName, std::string_view sizeText, FontStyle style);

// The format with its first "{0}" replaced by the name.
std::string fillNamePlaceholder(std::string_view format, std::string_view name);
// The text with its first "{filename}" replaced by the file line, then its first "{data}" by the data line.
std::string expandIncludeBlock(std::string_view text, std::string_view fileLine, std::string_view dataLine);
// A declaration for an extern: "PROGMEM" after the first character goes, with the character before it.
std::string removeProgmem(std::string_view declaration);

struct PackedGlyph {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> lines; // one per row (horizontal) or column (vertical)
};
// Ink is any pixel that is not pure white.
PackedGlyph packGlyphBytes(const Picture& picture, GlyphPacking packing);

// "//" + time stamp + two blanks + credits + CR LF.
std::string makeDataLine(std::string_view timestamp);

struct FontCodeInput {
    FontNameParts names;
    std::string charList;              // ascending, at least one code
    std::vector<int> widths;           // measured box width per character of the list
    const GlyphStrip* strip = nullptr; // the pictures, read by position
    // Instead of the strip: the glyph of list position i, asked for once, in order. Lets a caller
    // cut each glyph just before it is packed instead of holding them all.
    std::function<MonoBitmap(std::size_t)> glyphBits;
    int glyphHeight = 0;
    std::string downSpaceText; // "down space in pixels" as typed
    OutputProfile profile;
    GlyphPacking packing = GlyphPacking::Horizontal;
    bool sdPointer = false;  // "Pointer for SD Card"
    bool binaryMode = false; // the SD-card variant
    std::string binFileName; // for the SD-card variant's file name table
    std::string timestamp;   // local date and time as written
};

struct FontCodeOutput {
    std::vector<std::string> source;
    std::vector<std::string> header;
    std::vector<std::string> companion;   // SD-card variant only
    std::vector<std::uint8_t> binaryFile; // SD-card variant only
};

// The C texts of a font (and, in the SD-card variant, the binary file's bytes). Throws DotwerkError
// when the strip holds fewer glyphs than the list or the SD-card file cannot hold the font.
FontCodeOutput GenerujKodC(const FontCodeInput& input);

// The same, each text whole with every line ended by CR LF (what joinCrlf makes of the lines),
// written straight into one string: a large font's source runs to megabytes.
struct FontCodeTexts {
    std::string source;
    std::string header;
    std::string companion;
    std::vector<std::uint8_t> binaryFile;
};
FontCodeTexts GenerujKodCTexts(const FontCodeInput& input);

} // namespace dotwerk
