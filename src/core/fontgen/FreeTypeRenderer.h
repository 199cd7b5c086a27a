#pragma once

#include "core/fontgen/GlyphInk.h"
#include "core/fontgen/TextRenderer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dotwerk {

// An installed font file as the system's font configuration lists it.
struct FontFile {
    std::string path;
    int index = 0;
    bool hinting = true;   // the configuration's hinting for this font and size
    bool autohint = false; // FreeType's auto-hinter instead of the font's own instructions
};

// The names of the installed font families (UTF-8), the further names some faces bear too, sorted,
// each once.
std::vector<std::string> installedFontFamilies();

// The one face of the family that draws the style as it is, without any slanting or emboldening made
// up, for a font of the given pixel size; nothing when the family is not installed under exactly that
// name, has several faces that could stand for the style, or none.
std::optional<FontFile> findFontFile(const std::string& familyUtf8, FontStyle style, int pixelSize);

// Draws an installed font with FreeType alone, pixel for pixel as the GUI's text renderer draws it
// with smoothing off, for the fonts and texts where that is certain: an outline font of at most 64
// pixels whose every character of the text is drawn from its own glyph, with no shaping that moves or
// joins glyphs. `open` and `covers` say whether that holds; a caller renders anything else the
// GUI's way.
class FreeTypeRenderer : public TextRenderer {
  public:
    ~FreeTypeRenderer() override;

    // The renderer for the choice (its name is Windows-1250), or nothing when the font is not one
    // it draws exactly.
    static std::unique_ptr<FreeTypeRenderer> open(const FontChoice& choice);
    // Whether every character of the text (Windows-1250) has a glyph of its own that this renderer
    // draws and places exactly; the rasteriser's texts must all be covered.
    bool covers(std::string_view text);

    void setFont(const FontChoice& font) override; // only the choice it was opened with
    void renderText(Picture& picture, int x, int y, std::string_view text) override;
    void renderInk(InkMap& map, int x, int y, std::string_view text) override;
    int textWidth(std::string_view text) override;
    int textHeight() override;
    std::optional<CharacterInk> characterInk(std::uint8_t code) override;

  private:
    struct Glyph {
        bool ready = false;
        bool drawn = false;  // drawn exactly as the layout would: otherwise not this renderer's
        long advance = 0;    // in 1/64 pixel, as the layout adds it up
        GlyphInk shape;
    };
    struct Face;
    FreeTypeRenderer() = default;
    const Glyph& glyph(std::uint8_t code);
    // The advance of the text in 1/64 pixel.
    long textAdvance(std::string_view text);
    bool shapesPlainly(std::string_view text);

    std::unique_ptr<Face> face_;
    FontChoice choice_;
    int ascent_ = 0;
    int descent_ = 0;
    std::array<Glyph, 256> glyphs_;
};

} // namespace dotwerk
