// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontSource.h"

#include "core/fontgen/CharList.h"
#include "core/fontgen/CompactFont.h"
#include "core/fontgen/FontDeclarations.h"
#include "core/fontgen/FontHeader.h"
#include "core/fontgen/GfxFont.h"
#include "core/shell/CName.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <optional>
#include <type_traits>

namespace dotwerk {

namespace {

const char* const kCredits = "Dotwerk font generator, https://dotwerk.example.org";

const std::array<const char*, 4> kStyleSuffix = {"", "_bold", "_italic", "_bolditalic"};
const std::array<const char*, 4> kStyleLetter = {"", "b", "i", "c"};

// What the header's bitOrientation comment adds when the font is grey.
const char* const kGreyOrientations = "; 0x21, 0x41, 0x81: 2, 4, 8 bits a pixel, rows, first pixel in the top bits";

std::vector<std::string> headerTemplate(const std::string& guard, const TypesGuard& typesGuard) {
    const std::string rule = "// " + std::string(74, '=');
    std::vector<std::string> lines = {
        "",
        "#ifndef " + guard,
        "#define " + guard,
        "",
        "",
        rule,
        "// structure definition",
        rule,
        // The one pointer to the byte layouts; a comment, so the compiled tables stay the same.
        "// What each field holds and how the bytes are laid out: docs/formats.md of Dotwerk",
        "",
        "// This structure describes a single character's display information",
        "typedef struct",
        "{",
        "\tconst {typ8bit} widthBits;\t\t\t\t\t// width, in bits (or pixels), of the character",
        "\tconst {typ16bit} offset;\t\t\t\t\t// offset of the character's bitmap, in bytes, into the the "
        "FONT_INFO's data array",
        "",
        "} FONT_CHAR_INFO;",
        "",
        "// Describes a single font",
        "typedef struct",
        "{",
        "\tuint8_t DownSpace;\t// Downs Space in pixels",
        "\tuint8_t heightPixels;\t// height, in pages (8 pixels), of the font's characters",
        "\tuint8_t startChar;\t// the first character in the font (e.g. in charInfo and data)",
        "\tuint8_t interspacePixels;\t// number of pixels of interspace between characters ",
        "\tuint8_t spacePixels;\t// number of pixels of space character ",
        "\tconst FONT_CHAR_INFO * charInfo;\t// pointer to array of char information",
        "\tconst uint8_t* data;\t\t// pointer to generated array of character visual representation",
        // const: in the SD-card variant it points into the file name table in program memory.
        "        const char * FontFileName;    // (Pointer) Font filename saved on SD card or 0 (null) otherwise ",
        "        uint8_t bitOrientation;  // bits and byte orientation 0-T2B, 1-L2R",
        "} FONT_INFO;"};
    // Around the types, from the blank line before them.
    const auto typesAt = std::find(lines.begin(), lines.end(),
                                   "// This structure describes a single character's display information") -
                         lines.begin() - 1;
    lines.insert(lines.end(), typesGuard.close.begin(), typesGuard.close.end());
    lines.insert(lines.begin() + typesAt, typesGuard.open.begin(), typesGuard.open.end());
    return lines;
}

// The types of a font whose codes go beyond one byte, after FONT_INFO in the header.
std::vector<std::string> blockHeaderTemplate() {
    return {
        "",
        "// A run of consecutive characters of a font whose codes go beyond one byte",
        "typedef struct",
        "{",
        "\tuint32_t firstChar;\t\t// the run's first character (its Unicode code point)",
        "\tuint16_t charCount;\t\t// how many characters follow each other from firstChar",
        "\tuint16_t charInfoIndex;\t// firstChar's entry in charInfo; the run's other characters follow it",
        "} FONT_CHAR_BLOCK;",
        "",
        "// Describes a font whose codes go beyond one byte: a character is found through its run",
        "typedef struct",
        "{",
        "\tuint8_t DownSpace;\t// Downs Space in pixels",
        "\tuint8_t heightPixels;\t// height of the font's characters in pixels",
        "\tuint16_t blockCount;\t// number of runs in blocks",
        "\tuint8_t interspacePixels;\t// number of pixels of interspace between characters ",
        "\tuint8_t spacePixels;\t// number of pixels of space character ",
        "\tconst FONT_CHAR_BLOCK * blocks;\t// the runs, sorted by firstChar",
        "\tconst FONT_CHAR_INFO * charInfo;\t// one entry a character, run after run",
        "\tconst uint8_t* data;\t\t// pointer to generated array of character visual representation",
        "        char * FontFileName;    // (Pointer) Font filename saved on SD card or 0 (null) otherwise ",
        "        uint8_t bitOrientation;  // bits and byte orientation, as in FONT_INFO",
        "} FONT_BLOCK_INFO;"};
}

// The declarations of a font of blocks, after the profile's: its own types, PROGMEM where the
// profile puts the descriptors and the record.
std::string blocksDeclaration(const OutputProfile& profile) {
    return std::string("const FONT_CHAR_BLOCK {0}Blocks[]") +
           (profile.charInfoDecl.find("PROGMEM") != std::string::npos ? " PROGMEM" : "");
}
std::string blockInfoDeclaration(const OutputProfile& profile) {
    std::string decl = profile.fontInfoDecl;
    const auto at = decl.find("FONT_INFO");
    if (at != std::string::npos) return decl.replace(at, 9, "FONT_BLOCK_INFO");
    return std::string("const FONT_BLOCK_INFO {0}") + (decl.find("PROGMEM") != std::string::npos ? " PROGMEM" : "");
}

std::string hexCode(CharCode code) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", unsigned(code));
    return text;
}

// What a glyph's comment shows of its code: the byte in a code page (the text is then in that code
// page), a code point of Unicode beyond ASCII as U+XXXX.
std::string glyphCommentText(CharCode code, const CharacterSet& set) {
    if (set.isWide() && code >= 127) return codePointText(code);
    return std::string(1, char(code));
}

// What a descriptor's comment shows: the character where it is printable, else a blank. Windows-1250
// shows ASCII and the Polish letters, as it always has.
std::string descriptorCommentText(CharCode code, const CharacterSet& set) {
    if (code == '\\') return "//";
    if (code < 127) return std::string(1, char(code));
    if (set.isWide()) return codePointText(code);
    if (set == cp1250Set()) return isPolishLetter(std::uint8_t(code)) ? std::string(1, char(code)) : " ";
    const auto c = set.toUnicode(code);
    return c && *c >= 0xA0 && *c != 0xAD ? std::string(1, char(code)) : " ";
}

std::string styleIndexText(const std::array<const char*, 4>& table, FontStyle style) {
    return table[std::size_t(int(style))];
}

bool isInk(Rgb c) {
    return (c & 0xFFFFFF) != kWhite;
}

std::string includeText(const OutputProfile& profile) {
    std::string text;
    for (const auto& line : profile.includeBlock)
        text += line + "\r\n";
    return text;
}

// The start character for a uint8_t field: a character literal for printable ASCII (quote and
// backslash escaped), else its code: a char above 127 is negative and narrows (an error in C++),
// and in UTF-8 text it would be several bytes.
std::string startCharText(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) return std::to_string(byte);
    if (c == '\'') return "'\\''";
    if (c == '\\') return "'\\\\'";
    return "'" + std::string(1, c) + "'";
}

// Checks what goes into the text before a line is written, so that the text compiles or the run
// says why not. Returns the names the declarations declare.
DeclaredNames checkFontInput(const FontCodeInput& in, const std::vector<int>& widths) {
    const OutputProfile& profile = in.profile;
    if (auto problem = integerTypeProblem(profile.type8, "8-bit typ")) throw DotwerkError(*problem);
    if (auto problem = integerTypeProblem(profile.type16, "16-bit typ")) throw DotwerkError(*problem);
    if (auto problem = includeBlockProblem(profile.includeBlock)) throw DotwerkError(*problem);
    DeclaredNames names = checkDeclaredNames(profile, in.names.fontId, in.names.infoId);

    const auto downSpace = parseInt32(in.downSpaceText);
    if (!downSpace || *downSpace < 0 || *downSpace > 255)
        throw DotwerkError("down space in pixels: \"" + cp1250ToUtf8(in.downSpaceText) +
                           "\" is no whole number from 0 to 255");
    if (in.glyphHeight < 0 || in.glyphHeight > 255)
        throw DotwerkError("The characters are " + std::to_string(in.glyphHeight) +
                           " pixels high; the font record holds heights up to 255 pixels");
    if (!in.binaryMode) {
        const IntegerRange range8 = *integerTypeRange(profile.type8);
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (widths[i] < range8.min || widths[i] > range8.max)
                throw DotwerkError("The glyph of character " + std::to_string(in.codes[i]) + " is " +
                                   std::to_string(widths[i]) + " pixels wide; the 8-bit typ " +
                                   cp1250ToUtf8(profile.type8) + " holds up to " + std::to_string(range8.max));
    } else {
        const std::string& file = in.binFileName;
        if (file.empty() || file.size() > 12)
            throw DotwerkError("The SD-card file name \"" + cp1250ToUtf8(file) +
                               "\" does not fit the file name table, which holds 8.3 names of up to 12 characters");
        for (const char c : file) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 32 || byte > 126 || c == '"' || c == '\\')
                throw DotwerkError("The SD-card file name \"" + cp1250ToUtf8(file) + "\" holds " + shownCharacter(c) +
                                   ", which the file name table cannot hold; choose a name of ASCII letters and digits");
        }
    }
    return names;
}

// Where the generator's lines go: a list of lines...
class LineList {
  public:
    explicit LineList(std::vector<std::string>& lines) : lines_(lines) {}
    void push_back(std::string_view line) { lines_.emplace_back(line); }
    void pop_back() { lines_.pop_back(); }
    // `count` lines of `length` characters each, line i written by fill(i, its first character).
    template <class Fill>
    void emitLines(int count, std::size_t length, Fill fill) {
        for (int i = 0; i < count; ++i) {
            std::string line(length, ' ');
            fill(i, line.data());
            lines_.push_back(std::move(line));
        }
    }

  private:
    std::vector<std::string>& lines_;
};

// ...or one text, each line ended by CR LF.
class LineText {
  public:
    explicit LineText(std::string& text) : text_(text) {}
    void push_back(std::string_view line) {
        last_ = text_.size();
        text_ += line;
        text_ += "\r\n";
    }
    void pop_back() { text_.resize(last_); } // only ever right after a push_back
    template <class Fill>
    void emitLines(int count, std::size_t length, Fill fill) {
        if (count <= 0) return;
        // Written straight into the text, all the lines of a glyph at once.
        const std::size_t start = text_.size(), stride = length + 2;
        text_.resize(start + std::size_t(count) * stride);
        char* out = text_.data() + start;
        for (int i = 0; i < count; ++i, out += stride) {
            fill(i, out);
            out[length] = '\r';
            out[length + 1] = '\n';
        }
        last_ = text_.size() - stride;
    }

  private:
    std::string& text_;
    std::size_t last_ = 0;
};

// Lines nobody keeps: the SD-card variant wants the glyph bytes alone.
struct NoLines {};

template <class Sink>
void appendLines(Sink& lines, std::string_view text) {
    for (auto& line : splitLines(text))
        lines.push_back(line);
}

// The ink of a glyph, from a colour picture or from one byte a pixel.
struct PictureInk {
    const Picture& p;
    int width() const { return p.width(); }
    int height() const { return p.height(); }
    bool ink(int x, int y) const { return isInk(p.pixel(x, y)); }
    // A grey glyph's pixels: the darker, the more ink (black full, white none), linearly.
    int level(int x, int y, int maxLevel) const { return inkLevelOf(p.pixel(x, y), maxLevel); }
};
struct BitsInk {
    MonoBitmap b;
    int width() const { return b.width(); }
    int height() const { return b.height(); }
    bool ink(int x, int y) const { return b.pixel(x, y); }
    int level(int x, int y, int) const { return b.row(y)[x]; } // the renderer's own levels
    const std::uint8_t* row(int y) const { return b.row(y); }
};

std::uint8_t reverseBits(std::uint8_t b) {
    b = std::uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = std::uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return std::uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Up to eight pixels of one byte each (0 no ink, anything else ink) as one byte, the first pixel in
// bit 7 and missing ones 0.
std::uint8_t packEight(const std::uint8_t* pixels, int n) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t v = 0;
        if (n == 8)
            std::memcpy(&v, pixels, 8);
        else
            std::memcpy(&v, pixels, std::size_t(n));
        // Bit 7 of each byte set where that byte is not 0, then those eight bits gathered into the
        // top byte by one multiplication (pixel k lands in bit 63 - k, no two products overlap).
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        const std::uint64_t ink = ((((v & kLow7) + kLow7) | v) & ~kLow7) >> 7;
        return std::uint8_t((ink * 0x8040201008040201ULL) >> 56);
    } else {
        std::uint8_t byte = 0;
        for (int k = 0; k < n; ++k)
            byte |= std::uint8_t((pixels[k] != 0) << (7 - k));
        return byte;
    }
}

// The bytes of line `line` of a glyph: a row (horizontal packing) or a column (vertical), eight
// pixels a byte, first pixel in bit 7.
template <class Ink>
void packLine(const Ink& glyph, bool horizontal, int line, int length, std::uint8_t* out) {
    if constexpr (requires { glyph.row(0); }) {
        if (horizontal) {
            const std::uint8_t* row = glyph.row(line);
            for (int i = 0; i < length; i += 8)
                *out++ = packEight(row + i, std::min(8, length - i));
            return;
        }
        for (int i = 0; i < length; i += 8) {
            const int n = std::min(8, length - i);
            std::uint8_t byte = 0;
            for (int k = 0; k < n; ++k)
                byte |= std::uint8_t((glyph.row(i + k)[line] != 0) << (7 - k));
            *out++ = byte;
        }
    } else {
        for (int i = 0; i < length; i += 8) {
            const int n = std::min(8, length - i);
            std::uint8_t byte = 0;
            for (int k = 0; k < n; ++k) {
                const bool ink = horizontal ? glyph.ink(i + k, line) : glyph.ink(line, i + k);
                byte |= std::uint8_t(ink << (7 - k));
            }
            *out++ = byte;
        }
    }
}

// The text of every byte value, "0xHH, " and two spare characters, and its eight pixel characters,
// first pixel from bit 7.
struct ByteTexts {
    std::array<std::array<char, 8>, 256> hex;
    std::array<std::array<char, 8>, 256> pixels;
};
const ByteTexts& byteTexts() {
    static const ByteTexts texts = [] {
        constexpr char digits[] = "0123456789ABCDEF";
        ByteTexts t{};
        for (int byte = 0; byte < 256; ++byte) {
            t.hex[std::size_t(byte)] = {'0', 'x', digits[byte >> 4], digits[byte & 15], ',', ' ', ' ', ' '};
            for (int bit = 0; bit < 8; ++bit)
                t.pixels[std::size_t(byte)][std::size_t(bit)] = (byte & (0x80 >> bit)) ? '#' : '.';
        }
        return t;
    }();
    return texts;
}

// One line per row (horizontal) or column (vertical): "     0x80, 0x40,  //   #........#    //".
// The bytes go to `bytes` when it is given; returns how many there are.
template <class Ink, class Sink>
std::size_t packGlyph(const Ink& glyph, GlyphPacking packing, Sink& sink, std::vector<std::uint8_t>* bytes) {
    const bool horizontal = packing == GlyphPacking::Horizontal;
    const int lines = std::max(0, horizontal ? glyph.height() : glyph.width());
    const int length = std::max(0, horizontal ? glyph.width() : glyph.height());
    const std::size_t perLine = std::size_t(length + 7) / 8;
    std::vector<std::uint8_t> lineBytes(perLine);
    // Page bytes: the top pixel in bit 0, so each byte packed first pixel in bit 7 is turned round.
    const bool pages = packing == GlyphPacking::VerticalPages;
    std::vector<std::uint8_t> turned(pages ? perLine : 0);
    const std::uint8_t* written = pages ? turned.data() : lineBytes.data();
    auto pack = [&](int line) {
        packLine(glyph, horizontal, line, length, lineBytes.data());
        if (pages)
            for (std::size_t b = 0; b < perLine; ++b) turned[b] = reverseBits(lineBytes[b]);
        if (bytes) bytes->insert(bytes->end(), written, written + perLine);
    };
    if constexpr (std::is_same_v<Sink, NoLines>) {
        for (int line = 0; line < lines; ++line) pack(line);
    } else {
        const std::size_t hexEnd = 5 + 6 * perLine;
        const std::size_t pixelsAt = hexEnd + 6;
        const std::size_t lineLength = pixelsAt + std::size_t(length) + 6;
        const ByteTexts& texts = byteTexts();
        sink.emitLines(lines, lineLength, [&](int line, char* out) {
            pack(line);
            std::memcpy(out, "     ", 5);
            char* hex = out + 5;
            char* pixels = out + pixelsAt;
            // Eight characters a byte each time: the two past a byte's hex text are written over by
            // the next one or by the " //" after them.
            for (std::size_t b = 0; b < perLine; ++b, hex += 6)
                std::memcpy(hex, texts.hex[written[b]].data(), 8);
            const std::size_t full = std::size_t(length) / 8;
            for (std::size_t b = 0; b < full; ++b, pixels += 8)
                std::memcpy(pixels, texts.pixels[lineBytes[b]].data(), 8);
            if (full < perLine)
                std::memcpy(pixels, texts.pixels[lineBytes[full]].data(), std::size_t(length) % 8);
            std::memcpy(out + hexEnd, " //   ", 6);
            std::memcpy(out + pixelsAt + std::size_t(length), "    //", 6);
        });
    }
    return std::size_t(lines) * perLine;
}

// Grey glyphs: each pixel's level in `bpp` bits, rows top to bottom, pixels left to right, the first
// pixel of a byte in its highest bits; a row's last byte filled with 0 bits. The comment shows each
// pixel as a hexadecimal digit of its share of full ink ("F" full, "." none).
template <class Ink, class Sink>
std::size_t packGreyGlyph(const Ink& glyph, int bpp, Sink& sink, std::vector<std::uint8_t>* bytes) {
    const int maxLevel = (1 << bpp) - 1;
    const int perByte = 8 / bpp;
    const int width = std::max(0, glyph.width()), height = std::max(0, glyph.height());
    const std::size_t perLine = std::size_t((width + perByte - 1) / perByte);
    std::vector<std::uint8_t> line(perLine);
    std::string text;
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), std::uint8_t(0));
        std::string pixels;
        for (int x = 0; x < width; ++x) {
            const int level = std::min(maxLevel, glyph.level(x, y, maxLevel));
            line[std::size_t(x / perByte)] |= std::uint8_t(level << (8 - bpp * (x % perByte + 1)));
            pixels += level == 0 ? '.' : "0123456789ABCDEF"[(level * 15 + maxLevel / 2) / maxLevel];
        }
        if (bytes) bytes->insert(bytes->end(), line.begin(), line.end());
        if constexpr (!std::is_same_v<Sink, NoLines>) {
            const ByteTexts& texts = byteTexts();
            text = "     ";
            for (const std::uint8_t b : line) text.append(texts.hex[b].data(), 6);
            sink.push_back(text + " //   " + pixels + "    //");
        }
    }
    return std::size_t(height) * perLine;
}

void putLe16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

} // namespace

FontNameParts makeNameParts(std::string_view fontName, std::string_view sizeText, FontStyle style, bool pixels) {
    FontNameParts n;
    for (char c : fontName) {
        if (c == ' ') continue;
        n.baseName += (c == '-') ? '_' : c;
    }
    // The names go into C: a character no C name may hold gives way (letters lose their marks,
    // the rest, a fraction's point or comma too, becomes '_'), a first digit gets '_' in front.
    n.baseName = toCNameCharacters(n.baseName);
    n.fontSizeText = std::string(sizeText);
    n.unit = pixels ? "px" : "pt";
    n.styleSuffix = styleIndexText(kStyleSuffix, style);
    n.styleLetter = styleIndexText(kStyleLetter, style);
    n.infoId = toCName(n.baseName + toCNameCharacters(trimBlanks(sizeText)) + n.unit);
    n.fontId = n.infoId + n.styleSuffix;
    n.description = std::string(fontName) + " " + n.fontSizeText + n.unit + n.styleSuffix;
    return n;
}

void setSymbolName(FontNameParts& names, std::string_view name) {
    names.fontId = names.infoId = std::string(name);
}

std::string binFileName(std::string_view fontName, std::string_view sizeText, FontStyle style) {
    const std::string_view name = trimBlanks(fontName);
    const std::string_view head = trimBlanks(name.substr(0, std::min<std::size_t>(5, name.size())));
    return std::string(head) + std::string(trimBlanks(sizeText)) + styleIndexText(kStyleLetter, style) +
           ".bin";
}

std::string fillNamePlaceholder(std::string_view format, std::string_view name) {
    std::string out(format);
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, name);
    return out;
}

std::string expandIncludeBlock(std::string_view text, std::string_view fileLine, std::string_view dataLine) {
    std::string out(text);
    auto at = out.find("{filename}");
    if (at != std::string::npos) out.replace(at, 10, fileLine);
    at = out.find("{data}");
    if (at != std::string::npos) out.replace(at, 6, dataLine);
    return out;
}

std::string removeProgmem(std::string_view declaration) {
    std::string out(declaration);
    // The word PROGMEM, not a part of a longer name; the character before it goes only when it
    // is a blank, so that "x[]PROGMEM" keeps its bracket.
    for (std::size_t at = out.find("PROGMEM"); at != std::string::npos; at = out.find("PROGMEM", at + 1)) {
        const bool wordStart = at == 0 || !isCNameByte(out[at - 1]);
        const bool wordEnd = at + 7 >= out.size() || !isCNameByte(out[at + 7]);
        if (!wordStart || !wordEnd) continue;
        if (at == 0) break;
        const bool blank = out[at - 1] == ' ' || out[at - 1] == '\t';
        out.erase(blank ? at - 1 : at, blank ? 8 : 7);
        break;
    }
    return out;
}

int bitOrientationValue(GlyphPacking packing, int bitsPerPixel) {
    if (bitsPerPixel > 1) return (bitsPerPixel << 4) | 1;
    switch (packing) {
    case GlyphPacking::Horizontal:
        return 1;
    case GlyphPacking::Vertical:
        return 2;
    case GlyphPacking::VerticalPages:
        return 0;
    }
    return 1;
}

PackedGlyph packGlyphBytes(const Picture& picture, GlyphPacking packing) {
    PackedGlyph packed;
    LineList lines(packed.lines);
    packGlyph(PictureInk{picture}, packing, lines, &packed.bytes);
    return packed;
}

std::string makeDataLine(std::string_view timestamp) {
    return "//" + std::string(timestamp) + "  " + kCredits + "\r\n";
}

namespace {

// The generator behind both forms of the output: the lines go into the sinks, the SD-card file's
// bytes into `binaryFile`.
template <class Sink>
void generateFontCode(const FontCodeInput& in, Sink& src, Sink& hdr, Sink& companion,
                      std::vector<std::uint8_t>& binaryFile) {
    const FontNameParts& n = in.names;
    const OutputProfile& profile = in.profile;
    const CodeList& list = in.codes;
    const CharacterSet& set = *in.charset;
    if (list.empty()) throw DotwerkError("No characters to generate");
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] > set.maxCode() || (i > 0 && list[i] <= list[i - 1]))
            throw DotwerkError("The character codes are not distinct, ascending codes of " + set.title());
    // A list with a code above one byte is found through blocks of consecutive codes.
    const bool blocks = needsBlocks(list);
    if (blocks && in.binaryMode)
        throw DotwerkError("The SD-card file holds characters whose codes fit one byte; characters beyond "
                           "code 255 are written as C tables only");
    if (in.widths.size() != list.size()) throw DotwerkError("Glyph widths do not match the character list");
    if (!isBitsPerPixel(in.bitsPerPixel)) throw DotwerkError("Bits a pixel are 1, 2, 4 or 8");
    if (in.bitsPerPixel > 1 && in.packing != GlyphPacking::Horizontal)
        throw DotwerkError("Grey glyphs (2, 4 or 8 bits a pixel) are packed in rows: choose horizontal");
    const std::size_t stripSize = in.strip ? in.strip->size() : 0;
    if (!in.glyphBits && stripSize < list.size())
        throw DotwerkError("List index out of bounds (" + std::to_string(stripSize) + ")");

    const DeclaredNames declared = checkFontInput(in, in.widths);
    const std::string dataLine = makeDataLine(in.timestamp);
    const std::string includeBlock = includeText(profile);

    // The head.
    const std::string head =
        expandIncludeBlock(includeBlock + "\r\n" + "#include <avr/io.h>\r\n" +
                               "#include <avr/pgmspace.h>\r\n" + "\r\n" + includeLine(in.headerName) + "\r\n",
                           "//" + n.fontId + ".c" + "\r\n", dataLine);
    // Any set but the default says which one it is.
    const std::string setLine = set == cp1250Set() ? "" : "//  Character set: " + set.title() + "\r\n";
    if (in.binaryMode) {
        appendLines(src, head + setLine);
    } else {
        appendLines(src, head + "\r\n" + "//  Font data for " + n.description + "  \r\n" + setLine + "\r\n" +
                             "// Character bitmaps for " + n.description + "  \r\n" +
                             fillNamePlaceholder(profile.bitmapsDecl, n.fontId) + " = \r\n{");
    }

    // Glyph bitmaps.
    struct Record {
        int width;
        long offset;
    };
    // By code for a one-byte list; in list order for a list of blocks.
    std::array<std::optional<Record>, 256> records{};
    std::vector<Record> listRecords;
    std::vector<std::uint8_t> bitmapData;
    long offset = 0;
    std::size_t previousBytes = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CharCode code = list[i];
        const int width = in.widths[i];
        offset += long(previousBytes);
        auto pack = [&](auto& lines, std::vector<std::uint8_t>* bytes) {
            if (in.bitsPerPixel > 1) {
                if (in.glyphBits) return packGreyGlyph(BitsInk{in.glyphBits(i)}, in.bitsPerPixel, lines, bytes);
                return packGreyGlyph(PictureInk{(*in.strip)[i].picture}, in.bitsPerPixel, lines, bytes);
            }
            if (in.glyphBits) return packGlyph(BitsInk{in.glyphBits(i)}, in.packing, lines, bytes);
            return packGlyph(PictureInk{(*in.strip)[i].picture}, in.packing, lines, bytes);
        };
        if (!in.binaryMode) {
            src.push_back("     // @" + std::to_string(offset) + "   [" + glyphCommentText(code, set) + "]   (" +
                          std::to_string(width) + " px wide) ");
            previousBytes = pack(src, nullptr);
            src.push_back(" ");
        } else {
            NoLines none;
            previousBytes = pack(none, &bitmapData);
        }
        if (blocks)
            listRecords.push_back(Record{width, offset});
        else
            records[code] = Record{width, offset};
    }

    if (!in.binaryMode && offset > integerTypeRange(profile.type16)->max)
        throw DotwerkError("The last glyph starts at byte " + std::to_string(offset) + " of the bitmaps; the 16-bit typ " +
                           cp1250ToUtf8(profile.type16) + " holds offsets up to " +
                           std::to_string(integerTypeRange(profile.type16)->max));
    const CharCode first = list.front();
    const CharCode last = blocks ? 0 : list.back();
    std::vector<std::uint8_t> descriptors;
    if (!in.binaryMode) {
        src.pop_back();
        src.push_back("};");
        src.push_back(" ");
        src.push_back("// Character descriptors for " + n.description + " ");
        src.push_back("// { [Char width in bits], [Offset into " + n.infoId + "CharBitmaps in bytes] } ");
        src.push_back(fillNamePlaceholder(profile.charInfoDecl, n.fontId) + " =");
        src.push_back("{");
    }
    for (std::size_t i = 0; blocks && i < list.size(); ++i)
        src.push_back("    { " + std::to_string(listRecords[i].width) + "," + std::to_string(listRecords[i].offset) +
                      " },\t\t// " + descriptorCommentText(list[i], set) + "  (" + std::to_string(list[i]) + ") ");
    for (CharCode k = first; k <= last && !blocks; ++k) {
        const std::string comment = descriptorCommentText(k, set);
        const auto& record = records[std::size_t(k)];
        if (in.binaryMode) {
            // The file's fields are 8 and 16 bits wide: refuse what would wrap.
            if (record && record->width > 255)
                throw DotwerkError("The glyph of character " + std::to_string(k) + " is " +
                                   std::to_string(record->width) +
                                   " pixels wide; the SD-card file holds widths up to 255 pixels");
            descriptors.push_back(record ? std::uint8_t(record->width) : 0);
            putLe16(descriptors, record ? unsigned(record->offset) : 0u);
        } else if (record) {
            src.push_back("    { " + std::to_string(record->width) + "," + std::to_string(record->offset) +
                          " },\t\t// " + comment + "  (" + std::to_string(k) + ") ");
        } else {
            src.push_back("    { 0,0 },\t\t// " + comment + " ");
        }
    }
    if (in.binaryMode) {
        if (bitmapData.size() >= 65536)
            throw DotwerkError("The font's bitmap data is " + std::to_string(bitmapData.size()) +
                               " bytes long; the SD-card file holds less than 65536 bytes");
    }

    const std::vector<CodeBlock> runs = blocks ? codeBlocks(list) : std::vector<CodeBlock>{};
    if (runs.size() > 65535)
        throw DotwerkError("The characters make " + std::to_string(runs.size()) +
                           " blocks of consecutive codes; a font holds up to 65535");
    if (blocks && list.size() > 65535)
        throw DotwerkError("A font holds up to 65535 characters, not " + std::to_string(list.size()));
    if (!in.binaryMode) {
        src.push_back("};");
        src.push_back(" ");
    }
    if (blocks) {
        src.push_back("// Character blocks for " + n.description + ": runs of consecutive characters, sorted ");
        src.push_back("// { [First character], [Number of characters], [Its entry in " + n.fontId + "Descriptors] } ");
        src.push_back(fillNamePlaceholder(blocksDeclaration(profile), n.fontId) + " =");
        src.push_back("{");
        std::size_t index = 0;
        for (const CodeBlock& run : runs) {
            src.push_back("    { 0x" + hexCode(run.first) + ", " + std::to_string(run.count()) + ", " +
                          std::to_string(index) + " },\t\t// " + codePointText(run.first) + ".." +
                          codePointText(run.last) + " ");
            index += run.count();
        }
        src.push_back("};");
        src.push_back(" ");
    }
    if (in.binaryMode) {
        src.push_back(" ");
        appendLines(companion, expandIncludeBlock(includeBlock + "\r\n" + includeLine(in.headerName) + "\r\n",
                                                      "lx_fonts.c", in.timestamp) +
                                       "\r\n");
        // Nothing outside the output is included: the table is there unless a build says no Petit FAT,
        // and const, as program memory needs.
        companion.push_back(" ");
        companion.push_back(" ");
        companion.push_back("#if !defined(USE_PETIT_FAT) || USE_PETIT_FAT == 1");
        companion.push_back("// array of short file names for Petit Fat ");
        companion.push_back("const char FontNames[][13] PROGMEM = {");
        companion.push_back("    {\"" + in.binFileName + "\"},");
        companion.push_back("};");
        companion.push_back("#endif");
    }

    // The font information record.
    const std::string infoDecl = blocks ? blockInfoDeclaration(profile) : profile.fontInfoDecl;
    src.push_back("// Font information for " + n.description + " ");
    src.push_back(fillNamePlaceholder(infoDecl, n.infoId) + " =");
    src.push_back("{");
    src.push_back("    " + in.downSpaceText + ",  // Down Space in pixels ");
    src.push_back("    " + std::to_string(in.glyphHeight) + ",  // Character height ");
    if (blocks)
        src.push_back("    " + std::to_string(runs.size()) + ",  //  number of character blocks ");
    else
        src.push_back("    " + startCharText(char(first)) + ",  //  Start character ");
    src.push_back("    " + std::to_string(profile.interspacePixels) +
                  ",  //  number of pixels of interspace between characters ");
    src.push_back("    " + std::to_string(profile.spacePixels) +
                  ",  // number of pixels of space character ");
    if (blocks) src.push_back("    " + n.fontId + "Blocks, // Character block array ");
    if (in.binaryMode) {
        src.push_back("    0, // Character descriptor array ");
        src.push_back("    0, // Character bitmap array ");
    } else {
        // The arrays by the names their declarations give them.
        src.push_back("    " + declared.charInfo + ", // Character descriptor array ");
        src.push_back("    " + declared.bitmaps + ", // Character bitmap array ");
    }
    const std::string pointer = !in.sdPointer   ? "0"
                                : in.binaryMode ? "&FontNames[_" + n.fontId + "][0]"
                                                : "0";
    src.push_back("    " + pointer + ", // (Pointer) Font filename saved on SD card or 0 (null) otherwise ");
    src.push_back("    " + std::to_string(bitOrientationValue(in.packing, in.bitsPerPixel)) + "," +
                  "// bits and byte orientation 0-T2B, 1-L2R");
    src.push_back("};");

    // The header.
    const std::string headerFile = in.headerName.substr(in.headerName.find_last_of('/') + 1);
    const std::string guard = fontHeaderGuard(headerFile, n.fontId);
    std::string headerText = expandIncludeBlock(includeBlock + "\r\n", "//  " + headerFile + "\r\n", dataLine);
    auto tmpl = headerTemplate(guard, fontTypesGuard(headerFile, profile.type8, profile.type16));
    if (in.bitsPerPixel > 1)
        for (auto& line : tmpl)
            if (line.find("uint8_t bitOrientation;") != std::string::npos) line += kGreyOrientations;
    if (blocks) {
        // Under a guard of their own: a header of a one-byte font may have declared the other types.
        const auto more = blockHeaderTemplate();
        tmpl.insert(tmpl.end(), {"", "#ifndef LX_FONT_BLOCK_TYPES_", "#define LX_FONT_BLOCK_TYPES_"});
        tmpl.insert(tmpl.end(), more.begin(), more.end());
        tmpl.push_back("#endif /* LX_FONT_BLOCK_TYPES_ */");
    }
    for (std::size_t i = 0; i < tmpl.size(); ++i)
        headerText += (i ? "\r\n" : "") + tmpl[i];
    replaceAll(headerText, "{typ8bit}", profile.type8);
    replaceAll(headerText, "{typ16bit}", profile.type16);
    appendLines(hdr, headerText);
    hdr.push_back(" ");
    hdr.push_back("// Font data for " + n.description + " ");
    if (!in.binaryMode) {
        hdr.push_back("extern " + fillNamePlaceholder(removeProgmem(profile.bitmapsDecl), n.fontId) + ";");
        hdr.push_back("extern " + fillNamePlaceholder(removeProgmem(profile.charInfoDecl), n.fontId) + ";");
    }
    if (blocks) hdr.push_back("extern " + fillNamePlaceholder(removeProgmem(blocksDeclaration(profile)), n.fontId) + ";");
    hdr.push_back("extern " + fillNamePlaceholder(removeProgmem(infoDecl), n.infoId) + ";");
    if (in.binaryMode) {
        hdr.push_back("extern const char FontNames[][13];");
        hdr.push_back(" ");
        hdr.push_back("enum {");
        hdr.push_back("    _" + n.fontId + ",");
        hdr.push_back("};");
    }
    hdr.push_back("#endif /* " + guard + " */");

    if (in.binaryMode) {
        auto& file = binaryFile;
        putLe16(file, unsigned(descriptors.size() + 2));
        file.insert(file.end(), descriptors.begin(), descriptors.end());
        file.insert(file.end(), bitmapData.begin(), bitmapData.end());
    }
}

} // namespace

namespace {

// The size of a C integer type on AVR, by its name; two bytes when the name is not known.
std::size_t avrTypeSize(std::string_view type) {
    std::string name;
    for (const std::string_view word : {"const ", "volatile "})
        if (type.substr(0, word.size()) == word) type.remove_prefix(word.size());
    name = std::string(trimBlanks(type));
    static const std::pair<const char*, std::size_t> kSizes[] = {
        {"uint8_t", 1}, {"int8_t", 1},   {"char", 1},          {"unsigned char", 1}, {"signed char", 1},
        {"byte", 1},    {"uint16_t", 2}, {"int16_t", 2},       {"int", 2},           {"unsigned int", 2},
        {"unsigned", 2}, {"short", 2},   {"unsigned short", 2}, {"uint32_t", 4},      {"int32_t", 4},
        {"long", 4},    {"unsigned long", 4}, {"uint64_t", 8},  {"int64_t", 8}};
    for (const auto& [known, size] : kSizes)
        if (name == known) return size;
    return 2;
}

} // namespace

std::size_t packedGlyphSize(int width, int height, GlyphPacking packing, int bitsPerPixel) {
    const std::size_t w = std::size_t(std::max(0, width)), h = std::size_t(std::max(0, height));
    if (bitsPerPixel > 1) {
        const std::size_t perByte = 8 / std::size_t(bitsPerPixel);
        return h * ((w + perByte - 1) / perByte);
    }
    return packing == GlyphPacking::Horizontal ? h * ((w + 7) / 8) : w * ((h + 7) / 8);
}

FontFlashCost fontFlashCost(const std::vector<std::pair<int, int>>& glyphSizes, const CodeList& codes,
                            GlyphPacking packing, int bitsPerPixel, const OutputProfile& profile, bool binaryMode) {
    FontFlashCost cost;
    const bool blocks = needsBlocks(codes);
    // Five bytes, three pointers of two bytes, one byte; a font of blocks has a 16-bit count and
    // a fourth pointer.
    cost.record = blocks ? 4 + 2 + 4 * 2 + 1 : 5 + 3 * 2 + 1;
    if (binaryMode || codes.empty()) return cost;
    for (const auto& [width, height] : glyphSizes) cost.bitmaps += packedGlyphSize(width, height, packing, bitsPerPixel);
    const std::size_t descriptor = avrTypeSize(profile.type8) + avrTypeSize(profile.type16);
    if (blocks) {
        cost.descriptors = codes.size() * descriptor;
        cost.blocks = codeBlocks(codes).size() * (4 + 2 + 2);
    } else {
        cost.descriptors = std::size_t(codes.back() - codes.front() + 1) * descriptor;
    }
    return cost;
}

std::string flashCostText(const FontFlashCost& cost) {
    return std::to_string(cost.total()) + " bytes (bitmaps " + std::to_string(cost.bitmaps) + ", descriptors " +
           std::to_string(cost.descriptors) + (cost.blocks ? ", blocks " + std::to_string(cost.blocks) : "") +
           ", record " + std::to_string(cost.record) + ")";
}

namespace {

// The glyphs cut to their ink, for the layouts that crop.
InkFont inkFontOf(const FontCodeInput& in) {
    if (in.widths.size() != in.codes.size()) throw DotwerkError("Glyph widths do not match the character list");
    if (!in.glyphBits && (!in.strip || in.strip->size() < in.codes.size()))
        throw DotwerkError("List index out of bounds (" + std::to_string(in.strip ? in.strip->size() : 0) + ")");
    InkFont font;
    font.lineHeight = in.glyphHeight;
    font.baseline = in.baseline;
    font.downSpace = parseInt32Or(in.downSpaceText, 0);
    font.interspace = in.profile.interspacePixels;
    font.space = in.profile.spacePixels;
    font.bitsPerPixel = in.bitsPerPixel;
    const int maxLevel = maxInkLevel(in.bitsPerPixel);
    for (std::size_t i = 0; i < in.codes.size(); ++i) {
        const CharCode code = in.codes[i];
        auto crop = [&](const auto& ink) {
            return cropToInk(code, in.widths[i], ink.width(), ink.height(), [&](int x, int y) {
                return maxLevel > 1 ? std::min(maxLevel, ink.level(x, y, maxLevel)) : int(ink.ink(x, y));
            });
        };
        font.glyphs.push_back(in.glyphBits ? crop(BitsInk{in.glyphBits(i)}) : crop(PictureInk{(*in.strip)[i].picture}));
    }
    return font;
}

FontCodeTexts croppedLayoutTexts(const FontCodeInput& in) {
    if (in.codes.empty()) throw DotwerkError("No characters to generate");
    if (in.binaryMode) throw DotwerkError("The SD-card variant writes the FONT_INFO layout: choose the table layout");
    const InkFont font = inkFontOf(in);
    const std::string dataLine = makeDataLine(in.timestamp);
    FontCodeTexts out;
    if (in.layout == FontLayout::Compact) {
        const CompactFont compact = buildCompactFont(font, in.rle);
        CompactTexts texts = compactFontTexts(
            font, compact, {in.names.infoId, in.names.description, in.headerName, includeText(in.profile), dataLine});
        out.source = std::move(texts.source);
        out.header = std::move(texts.header);
    } else {
        // The GFX header includes avr/pgmspace.h itself on the AVR only: the profile's AVR includes
        // would stop it compiling for the library's other boards.
        OutputProfile profile = in.profile;
        std::erase_if(profile.includeBlock,
                      [](const std::string& line) { return trimBlanks(line).starts_with("#include <avr/"); });
        out.header = gfxFontHeader(font, {in.names.infoId, in.names.description, in.headerName,
                                          includeText(profile), dataLine});
    }
    return out;
}

void encodeTexts(FontCodeTexts& texts, TextEncoding encoding, const CharacterSet& set) {
    if (encoding == TextEncoding::Cp1250) return;
    for (std::string* text : {&texts.source, &texts.header, &texts.companion}) *text = codePageTextToUtf8(*text, set);
}

} // namespace

FontCodeOutput GenerujKodC(const FontCodeInput& in) {
    FontCodeOutput out;
    if (in.layout != FontLayout::Table || in.textEncoding != TextEncoding::Cp1250) {
        const FontCodeTexts texts = GenerujKodCTexts(in);
        out.source = splitLines(texts.source);
        out.header = splitLines(texts.header);
        out.companion = splitLines(texts.companion);
        out.binaryFile = texts.binaryFile;
        return out;
    }
    LineList src(out.source), hdr(out.header), companion(out.companion);
    generateFontCode(in, src, hdr, companion, out.binaryFile);
    return out;
}

FontCodeTexts GenerujKodCTexts(const FontCodeInput& in) {
    if (in.layout != FontLayout::Table) {
        FontCodeTexts out = croppedLayoutTexts(in);
        encodeTexts(out, in.textEncoding, *in.charset);
        return out;
    }
    FontCodeTexts out;
    // The glyph lines are nearly all of the source: room for them up front saves growing (and
    // copying) megabytes step by step.
    if (!in.binaryMode && in.widths.size() == in.codes.size()) {
        const bool horizontal = in.packing == GlyphPacking::Horizontal;
        std::size_t bytes = 64 * 1024;
        for (const int width : in.widths) {
            const std::size_t w = std::size_t(std::max(0, width)), h = std::size_t(std::max(0, in.glyphHeight));
            const std::size_t lines = horizontal ? h : w, length = horizontal ? w : h;
            bytes += 64 + lines * (25 + 6 * ((length + 7) / 8) + length);
        }
        out.source.reserve(bytes);
        prefaultForWriting(out.source.data(), out.source.capacity());
    }
    LineText src(out.source), hdr(out.header), companion(out.companion);
    generateFontCode(in, src, hdr, companion, out.binaryFile);
    encodeTexts(out, in.textEncoding, *in.charset);
    return out;
}

} // namespace dotwerk
