// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/FontHeader.h"
#include "core/fontgen/InkFont.h"
#include "core/fontgen/OutputProfile.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/CharacterSet.h"
#include "core/shell/Cp1250.h"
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
    // Columns as Vertical, but the top pixel of each group of 8 in bit 0, as display controllers'
    // pages have it, so a glyph's bytes copy straight into a page buffer.
    VerticalPages,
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
    std::string unit = "pt";  // "pt", or "px" for a size in pixels
};
// A size in pixels gives "px" where a size in points gives "pt"; a fraction's point or comma stands
// as '_' in the names ("10_5pt").
FontNameParts makeNameParts(std::string_view fontName, std::string_view sizeText, FontStyle style,
                            bool pixels = false);
// The names of the font's symbols (arrays and record, header guard) given by the user instead.
void setSymbolName(FontNameParts& names, std::string_view name);

// The 8.3 name of the SD-card file: "Times12b.bin".
std::string binFileName(std::string_view fontName, std::string_view sizeText, FontStyle style);

// The format with its first "{0}" replaced by the name.
std::string fillNamePlaceholder(std::string_view format, std::string_view name);
// The text with its first "{filename}" replaced by the file line, then its first "{data}" by the data line.
std::string expandIncludeBlock(std::string_view text, std::string_view fileLine, std::string_view dataLine);
// A declaration for an extern: "PROGMEM" after the first character goes, with the character before it.
std::string removeProgmem(std::string_view declaration);

// The FONT_INFO record's bitOrientation: 1 rows ("horizontal") and 2 columns ("vertical") of one bit a
// pixel, 0 columns with the top pixel in bit 0 (the ZOR's T2B); grey glyphs of 2, 4 and 8 bits a pixel, always in rows, are 0x21, 0x41 and 0x81 (the bits a
// pixel in the high nibble, rows in the low one), values that firmware knowing only 1 and 2 takes for
// neither.
int bitOrientationValue(GlyphPacking packing, int bitsPerPixel);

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
    // The characters' codes: distinct, ascending, at least one, in `charset`. Codes that all fit one
    // byte make the single-block FONT_INFO; a code above 255 makes FONT_BLOCK_INFO (CharacterSet.h).
    CodeList codes;
    const CharacterSet* charset = &cp1250Set();
    std::vector<int> widths;           // measured box width per character of the list
    const GlyphStrip* strip = nullptr; // the pictures, read by position
    // Instead of the strip: the glyph of list position i, asked for once, in order. Lets a caller
    // cut each glyph just before it is packed instead of holding them all.
    std::function<MonoBitmap(std::size_t)> glyphBits;
    int glyphHeight = 0;
    std::string downSpaceText; // "down space in pixels" as typed
    OutputProfile profile;
    GlyphPacking packing = GlyphPacking::Horizontal;
    // 1: a pixel is ink or not. 2, 4, 8: grey levels (horizontal packing only), from the strip's
    // pictures by `inkLevelOf` or from `glyphBits` as levels.
    int bitsPerPixel = 1;
    bool sdPointer = false;  // "Pointer for SD Card"
    bool binaryMode = false; // the SD-card variant
    std::string binFileName; // for the SD-card variant's file name table
    std::string timestamp;   // local date and time as written
    // The header as the source's #include names it (a path from the source's folder); its file
    // name goes into the header's own comment and decides its guard.
    std::string headerName = kDefaultFontHeader;
    FontLayout layout = FontLayout::Table;
    bool rle = false;  // compact layout: glyphs as run lengths where that is shorter
    int baseline = 0;  // rows from the glyph box's top to the baseline (compact, GFX)
    TextEncoding textEncoding = TextEncoding::Cp1250;
};

// Compact layout: the source holds the byte array and the header declares it. GFX: the header
// holds everything and the source is empty.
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

// What a font takes in the firmware's flash, in bytes, as the generated C declares it for AVR GCC
// (1-byte alignment, 2-byte pointers): the glyph bitmaps, the descriptors from the first code to the
// last (a font of blocks: one a character, and its blocks), and the FONT_INFO record. The SD-card
// variant keeps the first two in its file.
struct FontFlashCost {
    std::size_t bitmaps = 0;
    std::size_t descriptors = 0;
    std::size_t blocks = 0; // FONT_CHAR_BLOCK entries of a font with codes above 255
    std::size_t record = 0;
    std::size_t total() const { return bitmaps + descriptors + blocks + record; }
};
// From each glyph's width and height (as packed) and the codes of the character list.
FontFlashCost fontFlashCost(const std::vector<std::pair<int, int>>& glyphSizes, const CodeList& codes,
                            GlyphPacking packing, int bitsPerPixel, const OutputProfile& profile, bool binaryMode);
// The bytes of one glyph as packed.
std::size_t packedGlyphSize(int width, int height, GlyphPacking packing, int bitsPerPixel);
// "1234 bytes (bitmaps 1000, descriptors 222, record 12)"
std::string flashCostText(const FontFlashCost& cost);

} // namespace dotwerk
