#include "core/fontgen/FreeTypeRenderer.h"

#include "core/shell/Cp1250.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace dotwerk {

namespace {

#define DOTWERK_FONT_FUNCTIONS(X) \
    X(FcConfigSubstitute) \
    X(FcDefaultSubstitute) \
    X(FcFontList) \
    X(FcFontMatch) \
    X(FcFontSetDestroy) \
    X(FcInit) \
    X(FcObjectSetBuild) \
    X(FcObjectSetDestroy) \
    X(FcPatternAddDouble) \
    X(FcPatternAddInteger) \
    X(FcPatternAddString) \
    X(FcPatternCreate) \
    X(FcPatternDestroy) \
    X(FcPatternGetBool) \
    X(FcPatternGetInteger) \
    X(FcPatternGetString) \
    X(FT_Done_Face) \
    X(FT_Done_FreeType) \
    X(FT_Get_Char_Index) \
    X(FT_Get_Sfnt_Table) \
    X(FT_Init_FreeType) \
    X(FT_Load_Glyph) \
    X(FT_New_Face) \
    X(FT_Render_Glyph) \
    X(FT_Select_Charmap) \
    X(FT_Set_Char_Size) \
    X(hb_blob_create_from_file) \
    X(hb_blob_destroy) \
    X(hb_buffer_add) \
    X(hb_buffer_create) \
    X(hb_buffer_destroy) \
    X(hb_buffer_get_direction) \
    X(hb_buffer_get_glyph_infos) \
    X(hb_buffer_get_glyph_positions) \
    X(hb_buffer_guess_segment_properties) \
    X(hb_buffer_set_content_type) \
    X(hb_face_create) \
    X(hb_face_destroy) \
    X(hb_face_get_glyph_count) \
    X(hb_font_create) \
    X(hb_font_destroy) \
    X(hb_font_get_face) \
    X(hb_font_get_glyph_h_advance) \
    X(hb_font_get_nominal_glyph) \
    X(hb_shape)

// FreeType, fontconfig and HarfBuzz are opened when a font is first drawn here, not when the program
// starts: the quick front runs most of its commands without them, and loading them costs every
// start a few milliseconds.
struct FontLibraries {
    bool loaded = false;
#define DOTWERK_FONT_FUNCTION(name) decltype(&::name) name = nullptr;
    DOTWERK_FONT_FUNCTIONS(DOTWERK_FONT_FUNCTION)
#undef DOTWERK_FONT_FUNCTION
};

const FontLibraries& lib() {
    static const FontLibraries libraries = [] {
        FontLibraries l;
        void* handles[] = {dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL),
                           dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL),
                           dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_LOCAL)};
        bool all = true;
        auto find = [&](auto& function, const char* name) {
            for (void* handle : handles)
                if (void* symbol = handle ? dlsym(handle, name) : nullptr) {
                    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
                    return;
                }
            all = false;
        };
#define DOTWERK_FONT_FUNCTION(name) find(l.name, #name);
        DOTWERK_FONT_FUNCTIONS(DOTWERK_FONT_FUNCTION)
#undef DOTWERK_FONT_FUNCTION
        l.loaded = all;
        return l;
    }();
    return libraries;
}

int pixelSizeOf(const FontChoice& choice) {
    // Points at 96 dpi, rounded like the classic MulDiv(size, 96, 72).
    return std::max(1, int(std::lround(double(choice.sizePoints) * 96.0 / 72.0)));
}

bool isBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldItalic;
}
bool isItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldItalic;
}

std::string patternString(FcPattern* pattern, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (lib().FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

int patternInt(FcPattern* pattern, const char* object, int fallback) {
    int value = 0;
    return lib().FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { lib().FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Controls the layout draws as the font's missing-glyph sign, without looking for another font.
bool isDrawnAsMissing(char32_t c) {
    return c >= 0x7F && c < 0xA0;
}
// The soft hyphen: drawn only where a line breaks, so neither ink nor width in a line of its own.
constexpr char32_t kSoftHyphen = 0xAD;

// A code point the layout treats as a character of its own, drawn from the font's glyph for it: no
// controls, nothing invisible or joining, no marks that sit on their neighbour.
bool isPlainCharacter(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false; // controls
    if (c == kSoftHyphen) return false;
    if (c >= 0x0300 && c < 0x0370) return false;            // combining marks
    if (c >= 0x2000 && c < 0x2070 && (c < 0x2010 || c > 0x2027) && (c < 0x2030 || c > 0x205E))
        return false; // spaces of other widths, joiners, marks of direction
    return true;
}

} // namespace

struct FreeTypeRenderer::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Int32 loadFlags = 0;
    hb_font_t* shaper = nullptr; // the same face for the shaping check, in font units
    ~Face() {
        if (shaper) lib().hb_font_destroy(shaper);
        if (face) lib().FT_Done_Face(face);
        if (library) lib().FT_Done_FreeType(library);
    }
};

std::optional<FontFile> findFontFile(const std::string& family, FontStyle style, int pixelSize) {
    if (family.empty() || !lib().loaded || !lib().FcInit()) return std::nullopt;
    PatternPtr query(lib().FcPatternCreate());
    lib().FcPatternAddString(query.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects =
        lib().FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_OUTLINE,
                         FC_VARIABLE, static_cast<char*>(nullptr));
    FcFontSet* faces = lib().FcFontList(nullptr, query.get(), objects);
    lib().FcObjectSetDestroy(objects);
    if (!faces) return std::nullopt;

    const int wantWeight = isBold(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    std::optional<FontFile> found;
    bool certain = true;
    int familyFaces = 0;
    for (int i = 0; i < faces->nfont && certain; ++i) {
        FcPattern* face = faces->fonts[i];
        // The family under its first name only: that is the name the font database lists it by. A face
        // that bears the name as a further one is a subfamily or an alias there, and might be chosen.
        if (patternString(face, FC_FAMILY) != family) {
            certain = false;
            break;
        }
        ++familyFaces;
        const std::string format = patternString(face, FC_FONTFORMAT);
        FcBool outline = FcFalse, variable = FcFalse;
        lib().FcPatternGetBool(face, FC_OUTLINE, 0, &outline);
        lib().FcPatternGetBool(face, FC_VARIABLE, 0, &variable);
        // Any other kind of face in the family could be the one the database picks.
        if ((format != "TrueType" && format != "CFF") || !outline || variable) {
            certain = false;
            break;
        }
        const int weight = patternInt(face, FC_WEIGHT, -1);
        const int slant = patternInt(face, FC_SLANT, -1);
        const int width = patternInt(face, FC_WIDTH, FC_WIDTH_NORMAL);
        const bool slanted = slant == FC_SLANT_ITALIC || slant == FC_SLANT_OBLIQUE;
        if (slant != FC_SLANT_ROMAN && !slanted) certain = false;
        if (weight != wantWeight || slanted != isItalic(style) || width != FC_WIDTH_NORMAL) continue;
        if (found) {
            certain = false; // two faces for the same style
            break;
        }
        FontFile file;
        file.path = patternString(face, FC_FILE);
        file.index = patternInt(face, FC_INDEX, 0);
        found = file;
    }
    lib().FcFontSetDestroy(faces);
    if (!certain || !found || familyFaces == 0) return std::nullopt;

    // The configuration's rendering settings for this file at this size, as the GUI reads them.
    PatternPtr pattern(lib().FcPatternCreate());
    lib().FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    lib().FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(found->path.c_str()));
    lib().FcPatternAddInteger(pattern.get(), FC_INDEX, found->index);
    lib().FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, double(pixelSize));
    lib().FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    lib().FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(lib().FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || patternString(match.get(), FC_FILE) != found->path) return std::nullopt;
    FcBool hinting = FcTrue, autohint = FcFalse;
    lib().FcPatternGetBool(match.get(), FC_HINTING, 0, &hinting);
    lib().FcPatternGetBool(match.get(), FC_AUTOHINT, 0, &autohint);
    // Slight hinting is what the layout's advances and this renderer's are made for.
    if (patternInt(match.get(), FC_HINT_STYLE, -1) != FC_HINT_SLIGHT || !hinting) return std::nullopt;
    found->hinting = hinting;
    found->autohint = autohint;
    return found;
}

std::vector<std::string> installedFontFamilies() {
    std::vector<std::string> names;
    if (!lib().loaded || !lib().FcInit()) return names;
    PatternPtr all(lib().FcPatternCreate());
    FcObjectSet* objects = lib().FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* faces = lib().FcFontList(nullptr, all.get(), objects);
    lib().FcObjectSetDestroy(objects);
    if (!faces) return names;
    for (int i = 0; i < faces->nfont; ++i)
        for (int n = 0;; ++n) {
            std::string name = patternString(faces->fonts[i], FC_FAMILY, n);
            if (name.empty()) break;
            names.push_back(std::move(name));
        }
    lib().FcFontSetDestroy(faces);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

FreeTypeRenderer::~FreeTypeRenderer() = default;

std::unique_ptr<FreeTypeRenderer> FreeTypeRenderer::open(const FontChoice& choice) {
    const int pixels = pixelSizeOf(choice);
    // Larger glyphs the GUI fills as outlines, with a rasteriser of its own.
    if (pixels > 64) return nullptr;
    const auto file = findFontFile(cp1250ToUtf8(choice.name), choice.style, pixels);
    if (!file || file->autohint) return nullptr;

    std::unique_ptr<FreeTypeRenderer> renderer(new FreeTypeRenderer);
    auto face = std::make_unique<Face>();
    if (lib().FT_Init_FreeType(&face->library) != 0) return nullptr;
    if (lib().FT_New_Face(face->library, file->path.c_str(), file->index, &face->face) != 0) return nullptr;
    FT_Face f = face->face;
    // Only what is drawn as it stands: a face that would be slanted or emboldened, bitmaps of its own,
    // or no Unicode map goes the GUI's way.
    if (!FT_IS_SCALABLE(f) || FT_HAS_FIXED_SIZES(f) || FT_HAS_MULTIPLE_MASTERS(f)) return nullptr;
    if (bool(f->style_flags & FT_STYLE_FLAG_ITALIC) != isItalic(choice.style)) return nullptr;
    if (isBold(choice.style) && !(f->style_flags & FT_STYLE_FLAG_BOLD)) return nullptr;
    if (lib().FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) return nullptr;
    if (lib().FT_Set_Char_Size(f, 0, FT_F26Dot6(pixels) * 64, 72, 72) != 0) return nullptr;
    face->loadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
    {
        hb_blob_t* blob = lib().hb_blob_create_from_file(file->path.c_str());
        hb_face_t* shapingFace = lib().hb_face_create(blob, unsigned(file->index));
        lib().hb_blob_destroy(blob);
        face->shaper = lib().hb_font_create(shapingFace);
        lib().hb_face_destroy(shapingFace);
        if (lib().hb_face_get_glyph_count(lib().hb_font_get_face(face->shaper)) == 0) return nullptr;
    }

    // The line's height, as the layout works it out: the font's own vertical metrics (the OS/2 table's
    // where it has usable ones, else the horizontal header's) scaled to 1/64 pixel, then each rounded
    // to whole pixels.
    long ascentUnits = 0, descentUnits = 0;
    bool haveUnits = false;
    if (const auto* hhea = static_cast<const TT_HoriHeader*>(lib().FT_Get_Sfnt_Table(f, FT_SFNT_HHEA))) {
        ascentUnits = hhea->Ascender, descentUnits = -hhea->Descender;
        haveUnits = true;
    }
    if (const auto* os2 = static_cast<const TT_OS2*>(lib().FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        if (os2->fsSelection & 0x80) {
            if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0) {
                ascentUnits = os2->sTypoAscender, descentUnits = -os2->sTypoDescender;
                haveUnits = true;
            }
        } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
            ascentUnits = os2->usWinAscent, descentUnits = os2->usWinDescent;
            haveUnits = true;
        }
    }
    if (!haveUnits || f->units_per_EM == 0) return nullptr;
    const long long em = f->units_per_EM;
    auto toPixels = [&](long units) {
        // Round half away from zero at both steps, as the layout's fixed-point numbers do.
        const long long scaled = (long long)units * pixels * 64;
        const long long fixed = scaled >= 0 ? (2 * scaled + em) / (2 * em) : -((-2 * scaled + em) / (2 * em));
        return int(fixed >= 0 ? (fixed + 32) / 64 : -((-fixed + 32) / 64));
    };
    renderer->ascent_ = toPixels(ascentUnits);
    renderer->descent_ = toPixels(descentUnits);
    renderer->face_ = std::move(face);
    renderer->choice_ = choice;
    return renderer;
}

void FreeTypeRenderer::setFont(const FontChoice& font) {
    (void)font; // the face is the one it was opened with
}

const FreeTypeRenderer::Glyph& FreeTypeRenderer::glyph(std::uint8_t code) {
    Glyph& g = glyphs_[code];
    if (g.ready) return g;
    g.ready = true;
    FT_Face f = face_->face;
    const char32_t c = cp1250ToUnicode(code);
    if (c == kSoftHyphen) {
        g.drawn = true; // nothing to draw, nothing to advance
        return g;
    }
    unsigned index = 0;
    if (isPlainCharacter(c)) {
        index = lib().FT_Get_Char_Index(f, FT_ULong(c));
        if (index == 0) return g; // another font would have to stand in
    } else if (!isDrawnAsMissing(c)) {
        return g;
    }
    if (lib().FT_Load_Glyph(f, index, face_->loadFlags) != 0) return g;
    // Slightly hinted layouts add up the unhinted advances, cut to 1/64 pixel.
    g.advance = long(f->glyph->linearHoriAdvance >> 10);
    if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE || lib().FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO) != 0)
        return g;
    g.drawn = true;
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    const OneBitPicture drawing{bitmap.buffer, bitmap.pitch, int(bitmap.width), int(bitmap.rows)};
    if (const auto box = findInkBox(drawing)) // none: a glyph without ink, a space
        g.shape = cutGlyphInk(drawing, *box, f->glyph->bitmap_left + box->left,
                              ascent_ - f->glyph->bitmap_top + box->top);
    return g;
}

bool FreeTypeRenderer::covers(std::string_view text) {
    for (const char c : text)
        if (!glyph(std::uint8_t(c)).drawn) return false;
    // Shaping must leave the glyphs as the characters map to them: no substitutions, no kerning or
    // other moves. Whatever the layout would change, this renderer does not draw. Each character
    // alone counts too, since the rasteriser draws them one by one.
    if (!shapesPlainly(text)) return false;
    std::array<bool, 256> seen{};
    for (const char c : text) {
        const auto code = std::uint8_t(c);
        if (seen[code]) continue;
        seen[code] = true;
        if (!shapesPlainly(std::string_view(&c, 1))) return false;
    }
    return true;
}

bool FreeTypeRenderer::shapesPlainly(std::string_view text) {
    hb_font_t* font = face_->shaper;
    hb_buffer_t* buffer = lib().hb_buffer_create();
    for (std::size_t i = 0; i < text.size(); ++i)
        lib().hb_buffer_add(buffer, hb_codepoint_t(cp1250ToUnicode(std::uint8_t(text[i]))), unsigned(i));
    lib().hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    lib().hb_buffer_guess_segment_properties(buffer);
    // Kerning is off in the layout, as in the GUI's fonts.
    static const hb_feature_t noKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    lib().hb_shape(font, buffer, &noKerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = lib().hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = lib().hb_buffer_get_glyph_positions(buffer, nullptr);
    bool plain = count == text.size() && lib().hb_buffer_get_direction(buffer) == HB_DIRECTION_LTR;
    for (unsigned i = 0; plain && i < count; ++i) {
        const char32_t c = cp1250ToUnicode(std::uint8_t(text[i]));
        plain = info[i].cluster == i && pos[i].x_offset == 0 && pos[i].y_offset == 0 && pos[i].y_advance == 0;
        if (!plain || !isPlainCharacter(c)) continue;
        hb_codepoint_t nominal = 0;
        plain = lib().hb_font_get_nominal_glyph(font, c, &nominal) && info[i].codepoint == nominal &&
                pos[i].x_advance == lib().hb_font_get_glyph_h_advance(font, nominal);
    }
    lib().hb_buffer_destroy(buffer);
    return plain;
}

long FreeTypeRenderer::textAdvance(std::string_view text) {
    long sum = 0;
    for (const char c : text) sum += glyph(std::uint8_t(c)).advance;
    return sum;
}

int FreeTypeRenderer::textWidth(std::string_view text) {
    // Rounded half up, from 1/64 pixel.
    return int((textAdvance(text) + 32) >> 6);
}

int FreeTypeRenderer::textHeight() {
    return ascent_ + descent_;
}

std::optional<TextRenderer::CharacterInk> FreeTypeRenderer::characterInk(std::uint8_t code) {
    return glyph(code).shape.view();
}

void FreeTypeRenderer::renderInk(InkMap& map, int x, int y, std::string_view text) {
    long pen = 0;
    for (const char c : text) {
        const Glyph& g = glyph(std::uint8_t(c));
        stampGlyphInk(map, x + int(pen >> 6), y, g.shape);
        pen += g.advance;
    }
}

void FreeTypeRenderer::renderText(Picture& picture, int x, int y, std::string_view text) {
    InkMap map;
    map.reset(picture.width(), picture.height());
    renderInk(map, x, y, text);
    for (int row = 0; row < picture.height(); ++row)
        for (int col = 0; col < picture.width(); ++col)
            if (map.row(row)[col] != 255) picture.setPixel(col, row, kBlack);
}

} // namespace dotwerk
