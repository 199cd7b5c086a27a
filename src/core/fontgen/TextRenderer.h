#pragma once

#include "core/shell/Picture.h"

#include <optional>
#include <string>
#include <string_view>

namespace dotwerk {

// Position in the style list: regular ("brak"), bold ("pogrubienie"), italic ("kursywa"),
// bold italic ("kursywa+pogrubienie").
enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

FontStyle fontStyleFromIndex(int index); // anything unknown is regular

struct FontChoice {
    std::string name; // Windows-1250 bytes, as typed
    int sizePoints = 12;
    FontStyle style = FontStyle::Regular;
};

// What the rasteriser needs of a font renderer. Texts are Windows-1250 bytes.
class TextRenderer {
  public:
    virtual ~TextRenderer() = default;

    virtual void setFont(const FontChoice& font) = 0;
    // Draws the text in black, without smoothing, with the top-left corner of its first character
    // cell at (x, y); pixels outside the picture are dropped.
    virtual void renderText(Picture& picture, int x, int y, std::string_view text) = 0;
    // Advance width of the text in pixels.
    virtual int textWidth(std::string_view text) = 0;
    // Height of the character cell (ascent + descent), the same for every text.
    virtual int textHeight() = 0;

    // Columns, relative to the pen, between which all ink of the text lies ([left, right)), when the
    // renderer knows them; lets a glyph be rendered into a picture just big enough.
    struct InkReach {
        int left = 0;
        int right = 0;
    };
    virtual std::optional<InkReach> inkReach(std::string_view /*text*/) { return std::nullopt; }
};

} // namespace dotwerk
