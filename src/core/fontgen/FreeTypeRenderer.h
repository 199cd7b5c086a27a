// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/GlyphInk.h"
#include "core/fontgen/TextRenderer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;

namespace dotwerk {

// The names of the installed font families (UTF-8), the further names some faces bear too, sorted,
// each once.
std::vector<std::string> installedFontFamilies();

// The pixel size of a choice: its pixelSize, or points at 96 dpi rounded like the classic
// MulDiv(size, 96, 72).
int pixelSizeOf(const FontChoice& choice);

// The face the system's font configuration picks for a choice, and how it asks for it to be drawn.
struct FontFace {
    std::string path;
    int index = 0;          // the face in the file; a variable font's named instance in the upper 16 bits
    std::string family;     // its first family name (UTF-8)
    bool embolden = false;  // bold made up from a lighter face
    bool transform = false; // slanted (or otherwise transformed) by `matrix`, e.g. italic made up
    double matrix[4] = {1, 0, 0, 1}; // xx, xy, yx, yy
    bool hinting = true;
    bool autohint = false; // FreeType's auto-hinter instead of the font's own instructions
};

// What a font file holds, for a font given by its path rather than its family: the first face's
// family name (UTF-8) and, for a font of bitmaps only, the pixel heights of its strikes. Throws
// DotwerkError when FreeType cannot read the file.
struct FontFileFacts {
    std::string family;
    std::vector<int> strikes; // empty for outlines
};
FontFileFacts fontFileFacts(const std::string& path);

// The configuration's face for the choice at the given pixel size: the family when it is installed
// (under any of its names, any letter case), else the configuration's substitute for it, as for an
// empty name (the default font). Nothing only when no font can be found at all.
// The answer is remembered across runs (FaceCache) while the configuration stays as it was.
std::optional<FontFace> matchFontFace(const FontChoice& choice, int pixelSize);

// The same, always asked of the configuration itself.
std::optional<FontFace> askFontFace(const FontChoice& choice, int pixelSize);

// Whether an earlier run found the family (a name as the user gave it) installed, while the
// configuration stays as it was; and remembering that it did.
bool isKnownInstalledFamily(const std::string& name);
void rememberInstalledFamily(const std::string& name);

// The program's font renderer: fontconfig picks the face, FreeType draws it, for every installed
// font, size and style, in the windows and on the command line alike.
//
// - Outline faces (TrueType, CFF, Type 1) are hinted as the configuration says and drawn without
//   smoothing; faces with bitmaps only are drawn from the strike nearest the size. Bold and italic
//   that the family lacks are made up where the configuration asks for it (emboldened, slanted).
// - A character the face has no glyph for is drawn from the first font the configuration sorts
//   after it that has one; with none, and for control characters, it is the face's missing-glyph
//   sign. The soft hyphen, CR, LF, form feed and the line and paragraph separators are neither
//   drawn nor advance; a tab advances to the next multiple of 80 pixels from the start of the text.
// - Smoothed (bitsPerPixel 2, 4, 8): FreeType's 8-bit coverage of the outline, lightly hinted
//   (FT_LOAD_TARGET_LIGHT), quantised linearly: level = (coverage x (2^bits - 1) + 127) / 255.
//   Advances and the line's height are those of the unsmoothed font.
// - The pen advances by each glyph's unhinted advance, kept to 1/64 pixel; kerning is off.
// - The line's height is the face's ascent and descent: for faces with OpenType metrics the OS/2
//   table's (its typographic ones where the font asks for them) or else the horizontal header's,
//   each scaled and rounded to whole pixels.
class FreeTypeRenderer : public TextRenderer {
  public:
    FreeTypeRenderer();
    ~FreeTypeRenderer() override;

    // A renderer with the choice set; nothing when no font can be loaded at all.
    static std::unique_ptr<FreeTypeRenderer> open(const FontChoice& choice);

    // Throws DotwerkError when the font libraries or every font are missing.
    void setFont(const FontChoice& font) override;
    // From now on the font is this file's first face (TrueType, OpenType, PCF, ...) instead of an
    // installed family: the choice's size and bits a pixel still count, its name and style do not,
    // and characters the file lacks are drawn as its missing-glyph sign, never from other fonts.
    // An empty path goes back to installed families. Takes effect at the next setFont.
    void setFontFile(const std::string& path);
    // The face drawing the current choice.
    const FontFace& face() const;

    void renderText(Picture& picture, int x, int y, std::u32string_view text) override;
    void renderInk(InkMap& map, int x, int y, std::u32string_view text) override;
    int textWidth(std::u32string_view text) override;
    int textHeight() override;
    int ascent() override;
    std::optional<CharacterInk> characterInk(char32_t c) override;
    int maxInkLevel() override { return (1 << choice_.bitsPerPixel) - 1; }

  private:
    struct Glyph {
        bool ready = false;
        long advance = 0; // in 1/64 pixel
        GlyphInk shape;
    };
    struct Face;
    struct Fallbacks;
    static std::unique_ptr<Face> loadFace(FT_LibraryRec_* library, const FontFace& config, int pixels);
    const Glyph& glyph(char32_t c);
    // The pen positions (1/64 pixel) of the text's characters, and where it ends.
    long textAdvance(std::u32string_view text, std::vector<long>* pens = nullptr);
    Face* fallbackFor(char32_t c);

    std::unique_ptr<Face> face_;
    std::unique_ptr<Fallbacks> fallbacks_;
    FontChoice choice_;
    bool haveChoice_ = false;
    std::string fontFile_;
    int ascent_ = 0;
    int descent_ = 0;
    // The characters drawn so far: those of the first code points in an array, the rest by number.
    static constexpr char32_t kArrayGlyphs = 0x300;
    std::array<Glyph, kArrayGlyphs> glyphs_;
    std::unordered_map<char32_t, Glyph> moreGlyphs_;
};

} // namespace dotwerk
