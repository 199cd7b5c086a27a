// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FreeTypeRenderer.h"

#include "core/fontgen/FaceCache.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <type_traits>
#include <utility>

namespace dotwerk {

namespace {

// Draws text with FreeType, choosing faces through fontconfig; both libraries are opened at run
// time with dlopen and reached only through lib(). A font choice becomes a FontFace in one of two
// ways: it is read from the FaceCache, keyed by fontconfig version, name, style and pixel size and
// watched against the configuration's files and folders, or fontconfig is asked and the answer is
// remembered. setFont loads that face into an FT_Library owned by Fallbacks, works out ascent and
// descent, and empties the glyph caches. glyph() then loads, renders and caches each character,
// turning to fontconfig's sorted fonts when the face lacks it. Advances are summed in 1/64 pixel
// by textAdvance, and the shapes are stamped into an InkMap or a Picture.
#define DOTWERK_FONT_FUNCTIONS(X) \
    X(FcCharSetHasChar) \
    X(FcConfigGetConfigDirs) \
    X(FcConfigGetConfigFiles) \
    X(FcConfigGetFontDirs) \
    X(FcConfigSubstitute) \
    X(FcDefaultSubstitute) \
    X(FcFontList) \
    X(FcFontMatch) \
    X(FcFontSetDestroy) \
    X(FcFontSort) \
    X(FcGetVersion) \
    X(FcInit) \
    X(FcObjectSetBuild) \
    X(FcObjectSetDestroy) \
    X(FcPatternAddDouble) \
    X(FcPatternAddInteger) \
    X(FcPatternAddString) \
    X(FcPatternCreate) \
    X(FcPatternDestroy) \
    X(FcPatternDuplicate) \
    X(FcPatternGetBool) \
    X(FcPatternGetCharSet) \
    X(FcPatternGetInteger) \
    X(FcPatternGetMatrix) \
    X(FcPatternGetString) \
    X(FcStrListDone) \
    X(FcStrListNext) \
    X(FT_Done_Face) \
    X(FT_Done_FreeType) \
    X(FT_Get_Char_Index) \
    X(FT_Get_Sfnt_Table) \
    X(FT_GlyphSlot_Embolden) \
    X(FT_Init_FreeType) \
    X(FT_Load_Glyph) \
    X(FT_New_Face) \
    X(FT_Render_Glyph) \
    X(FT_Select_Charmap) \
    X(FT_Select_Size) \
    X(FT_Set_Char_Size) \
    X(FT_Set_Transform)

// FreeType and fontconfig are opened when a font is first drawn, not when the program starts: the
// command line runs most of its commands without them, and loading them costs every start a few
// milliseconds.
struct FontLibraries {
    // True only when every function named in the list was found; callers check it before using any
    // pointer.
    bool loaded = false;
// Each entry becomes a pointer field typed exactly like the library function of the same name, so
// calls through it keep their signatures.
#define DOTWERK_FONT_FUNCTION(name) decltype(&::name) name = nullptr;
    DOTWERK_FONT_FUNCTIONS(DOTWERK_FONT_FUNCTION)
#undef DOTWERK_FONT_FUNCTION
};

const FontLibraries& lib() {
    // Built once, on the first call, by a static lambda; later calls return the same result
    // without calling dlopen again.
    static const FontLibraries libraries = [] {
        FontLibraries l;
        // A handle is null when its library is missing; find skips null handles.
        void* handles[] = {dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL),
                           dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL)};
        bool all = true;
        // Looks the name up in fontconfig first, then FreeType, and stores the first hit; one
        // unresolved name clears all.
        auto find = [&](auto& function, const char* name) {
            for (void* handle : handles)
                if (void* symbol = handle ? dlsym(handle, name) : nullptr) {
                    // dlsym gives a void pointer; it is cast to the field's own function-pointer
                    // type, taken from the reference the lambda was given.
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

bool isBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldItalic;
}
bool isItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldItalic;
}

// Returns the n-th string of the object, or an empty string when it is absent; callers use the
// empty string as the end of a list.
std::string patternString(FcPattern* pattern, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (lib().FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

int patternInt(FcPattern* pattern, const char* object, int fallback) {
    int value = 0;
    return lib().FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

bool patternBool(FcPattern* pattern, const char* object, bool fallback) {
    FcBool value = FcFalse;
    return lib().FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch ? value != FcFalse : fallback;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { lib().FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* s) const { lib().FcFontSetDestroy(s); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

bool librariesReady() {
    // FcInit runs only when every function was found, since && stops at the first false.
    return lib().loaded && lib().FcInit();
}

// The remembered answers of the font configuration (see FaceCache), read once a process.
FaceCache& knownFaces() {
    // The file is opened on the first call and shared by every later lookup in the process.
    static FaceCache cache(FaceCache::defaultFile());
    return cache;
}

// Everything an answer of the configuration depends on: its files and their folders, the font
// folders, and the places where a user's own settings and fonts would appear.
std::vector<std::string> configurationPaths() {
    std::vector<std::string> paths;
    // Takes all strings of a fontconfig list and then frees the list; a null list adds nothing.
    auto add = [&](FcStrList* list) {
        if (!list) return;
        while (FcChar8* path = lib().FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(path));
        lib().FcStrListDone(list);
    };
    add(lib().FcConfigGetConfigFiles(nullptr));
    // Only the configuration files counted here get their parent folder added, before the folder
    // lists are appended.
    const std::size_t files = paths.size();
    for (std::size_t i = 0; i < files; ++i) paths.push_back(std::filesystem::path(paths[i]).parent_path().string());
    add(lib().FcConfigGetConfigDirs(nullptr));
    add(lib().FcConfigGetFontDirs(nullptr));
    std::string config, data;
    // The XDG variables win when set and not empty; otherwise the HOME defaults below fill in what
    // is missing.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) config = xdg;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) data = xdg;
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string h = home;
        if (config.empty()) config = h + "/.config";
        if (data.empty()) data = h + "/.local/share";
        for (const char* name : {"/.fonts.conf", "/.fonts.conf.d", "/.fonts"}) paths.push_back(h + name);
    }
    if (!config.empty())
        for (const char* name : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"}) paths.push_back(config + name);
    if (!data.empty())
        paths.push_back(data + "/fonts");
    // Sorted and without duplicates, so the list is the same for the same places whichever order
    // they were found in.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::string versionKey() {
    // Putting the version first in every key means a different fontconfig version never finds the
    // entries of another.
    return "fontconfig " + std::to_string(lib().FcGetVersion()) + "\x1f";
}

// Example: "Arial", style 1 and 16 pixels give the version, then "face", "Arial", "1" and "16",
// each followed by or joined with 0x1F.
std::string faceKey(const FontChoice& choice, int pixelSize) {
    return versionKey() + "face\x1f" + choice.name + "\x1f" + std::to_string(int(choice.style)) + "\x1f" +
           std::to_string(pixelSize);
}

std::string faceText(const FontFace& face) {
    std::ostringstream out;
    // 17 digits keep each double exact through faceFromText.
    out.precision(17);
    // The four flags print as 0 or 1 with no separator between them, so the second field is always
    // four characters.
    out << face.index << '\x1f' << face.embolden << face.transform << face.hinting << face.autohint << '\x1f'
        << face.matrix[0] << ' ' << face.matrix[1] << ' ' << face.matrix[2] << ' ' << face.matrix[3] << '\x1f'
        << face.path << '\x1f' << face.family;
    return out.str();
}

// Splits on 0x1F; a family holding that character would add fields and be refused by the count
// check.
std::optional<FontFace> faceFromText(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\x1f', start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    // Five fields, four flag digits and a path are required; anything else is treated as unknown
    // and fontconfig is asked again.
    if (parts.size() != 5 || parts[1].size() != 4 || parts[3].empty()) return std::nullopt;
    FontFace face;
    std::istringstream numbers(parts[0] + ' ' + parts[2]);
    if (!(numbers >> face.index >> face.matrix[0] >> face.matrix[1] >> face.matrix[2] >> face.matrix[3])) return std::nullopt;
    face.embolden = parts[1][0] == '1', face.transform = parts[1][1] == '1';
    face.hinting = parts[1][2] == '1', face.autohint = parts[1][3] == '1';
    face.path = parts[3];
    face.family = parts[4];
    struct stat st {};
    if (::stat(face.path.c_str(), &st) != 0) return std::nullopt; // gone: ask the configuration again
    return face;
}

// The query for a choice, with the configuration's substitutions made: what both the face and the
// fonts standing in for missing characters are looked up with.
PatternPtr choicePattern(const FontChoice& choice, int pixelSize) {
    PatternPtr pattern(lib().FcPatternCreate());
    // Font names are held in CP1250 and fontconfig wants UTF-8; an empty name adds no family,
    // leaving fontconfig's defaults.
    const std::string family = cp1250ToUtf8(choice.name);
    if (!family.empty())
        lib().FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    lib().FcPatternAddInteger(pattern.get(), FC_WEIGHT, isBold(choice.style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    lib().FcPatternAddInteger(pattern.get(), FC_SLANT, isItalic(choice.style) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    lib().FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, double(pixelSize));
    // The configuration's rules and then the defaults are applied, in that order, as FcFontMatch
    // and FcFontSort expect of a query.
    lib().FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    lib().FcDefaultSubstitute(pattern.get());
    return pattern;
}

// Characters that are laid out but never drawn and take no room in a line.
bool isInvisible(char32_t c) {
    return c == 0x0A || c == 0x0D || c == 0x0C || c == 0xAD || c == 0x2028 || c == 0x2029;
}
constexpr char32_t kTab = 0x09;
// 80 pixels in 1/64 pixel, i.e. 5120.
constexpr long kTabStop = 80 * 64; // 1/64 pixel

// Controls are drawn as the font's missing-glyph sign.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Example: a = 2048 and b = 0x8000 (one half) give (67108864 + 32768) >> 16 = 1024.
long multiplyFixed(long a, long b) {
    // FreeType's FT_MulFix: (a * b) / 0x10000, rounded half away from zero.
    const long long product = (long long)a * b;
    // Negative products are rounded on their magnitude so that, e.g., -1.5 rounds to -2 rather
    // than -1.
    return long(product >= 0 ? (product + 0x8000) >> 16 : -((-product + 0x8000) >> 16));
}

} // namespace

int pixelSizeOf(const FontChoice& choice) {
    if (choice.pixelSize > 0) return choice.pixelSize;
    // Points become pixels at 96 per inch: 12 points give 12 * 96 / 72 = 16 pixels; results below
    // 1 are raised to 1.
    return std::max(1, int(std::lround(double(choice.sizePoints) * 96.0 / 72.0)));
}

std::vector<std::string> installedFontFamilies() {
    std::vector<std::string> names;
    if (!librariesReady()) return names;
    PatternPtr all(lib().FcPatternCreate());
    // The object list is variadic and ends at a null pointer, which must be passed as a char
    // pointer.
    FcObjectSet* objects = lib().FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FontSetPtr faces(lib().FcFontList(nullptr, all.get(), objects));
    lib().FcObjectSetDestroy(objects);
    if (!faces) return names;
    for (int i = 0; i < faces->nfont; ++i)
        for (int n = 0;; ++n) {
            std::string name = patternString(faces->fonts[i], FC_FAMILY, n);
            if (name.empty()) break;
            names.push_back(std::move(name));
        }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<FontFace> matchFontFace(const FontChoice& choice, int pixelSize) {
    // Only the pointers are needed here: a hit in the cache never starts fontconfig, and
    // askFontFace starts it when the cache has no answer.
    if (!lib().loaded) return std::nullopt;
    const std::string key = faceKey(choice, pixelSize);
    // A cached answer whose text cannot be parsed or whose file is gone falls through to a fresh
    // query.
    if (const auto known = knownFaces().find(key))
        if (auto face = faceFromText(*known)) return face;
    auto face = askFontFace(choice, pixelSize);
    if (face) {
        // The answer stays valid as long as none of these paths nor the font file itself changes.
        std::vector<std::string> watched = configurationPaths();
        watched.push_back(face->path);
        knownFaces().remember(key, faceText(*face), watched);
    }
    return face;
}

bool isKnownInstalledFamily(const std::string& name) {
    if (!lib().loaded) return false;
    // Answers from the cache alone; the value stored is never read, only its presence.
    return knownFaces().find(versionKey() + "installed\x1f" + name).has_value();
}

void rememberInstalledFamily(const std::string& name) {
    // librariesReady starts fontconfig, which configurationPaths needs to list its files and
    // folders.
    if (!lib().loaded || !librariesReady()) return;
    knownFaces().remember(versionKey() + "installed\x1f" + name, "1", configurationPaths());
}

std::optional<FontFace> askFontFace(const FontChoice& choice, int pixelSize) {
    if (!librariesReady()) return std::nullopt;
    PatternPtr pattern = choicePattern(choice, pixelSize);
    FcResult result = FcResultNoMatch;
    // The result code is not looked at; a null pattern or one without a file path is what counts
    // as failure.
    PatternPtr match(lib().FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) return std::nullopt;
    FontFace face;
    face.path = patternString(match.get(), FC_FILE);
    if (face.path.empty()) return std::nullopt;
    face.index = patternInt(match.get(), FC_INDEX, 0);
    face.family = patternString(match.get(), FC_FAMILY);
    face.embolden = patternBool(match.get(), FC_EMBOLDEN, false);
    // Hinting is on unless fontconfig turns it off or asks for hint style none; a missing hint
    // style counts as slight.
    face.hinting = patternBool(match.get(), FC_HINTING, true) && patternInt(match.get(), FC_HINT_STYLE, FC_HINT_SLIGHT) != FC_HINT_NONE;
    face.autohint = patternBool(match.get(), FC_AUTOHINT, false);
    FcMatrix* matrix = nullptr;
    // An identity matrix leaves transform false, so plain faces load without FT_Set_Transform.
    if (lib().FcPatternGetMatrix(match.get(), FC_MATRIX, 0, &matrix) == FcResultMatch && matrix &&
        (matrix->xx != 1 || matrix->xy != 0 || matrix->yx != 0 || matrix->yy != 1)) {
        face.transform = true;
        face.matrix[0] = matrix->xx, face.matrix[1] = matrix->xy, face.matrix[2] = matrix->yx, face.matrix[3] = matrix->yy;
    }
    return face;
}

// One loaded face, set to the pixel size.
struct FreeTypeRenderer::Face {
    FT_Face face = nullptr;
    FT_Int32 loadFlags = 0;
    // glyphIndex retries symbol characters here, e.g. 'A' (0x41) as 0xF041.
    bool symbolMap = false; // a symbol font's own map: characters sit at U+F000 and up
    // Stays zero unless the face is emboldened and scalable.
    long emboldenBy = 0;    // 1/64 pixel added to each advance by emboldening
    FontFace config;
    // Must run before FT_Done_FreeType on the library the face was loaded with.
    ~Face() {
        if (face) lib().FT_Done_Face(face);
    }

    unsigned glyphIndex(char32_t c) const {
        unsigned index = lib().FT_Get_Char_Index(face, FT_ULong(c));
        // The second lookup is made only for the first 256 characters and only when the first
        // found nothing.
        if (index == 0 && symbolMap && c < 0x100) index = lib().FT_Get_Char_Index(face, FT_ULong(0xF000 + c));
        return index;
    }
};

// The library all faces of a renderer are loaded by, and the fonts sorted for missing characters.
struct FreeTypeRenderer::Fallbacks {
    FT_Library library = nullptr;
    // Null when the sort was not made or failed; sortedDone keeps a failed sort from being
    // retried.
    FontSetPtr sorted; // the configuration's fonts for the choice, best first; made on first need
    bool sortedDone = false;
    // Keyed by file path and face index; a null entry remembers a file that could not be loaded.
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
    // Holds a null pointer for characters no fallback had, so each character is searched at most
    // once.
    std::map<char32_t, Face*> byCharacter;
    ~Fallbacks() {
        // Faces are released before the library they belong to.
        faces.clear();
        if (library) lib().FT_Done_FreeType(library);
    }
};

namespace {

} // namespace

// Loads the face and sets it to the size; nothing when FreeType cannot.
std::unique_ptr<FreeTypeRenderer::Face> FreeTypeRenderer::loadFace(FT_Library library, const FontFace& config, int pixels) {
    auto face = std::make_unique<FreeTypeRenderer::Face>();
    face->config = config;
    // Zeroed so the Face destructor does not release a face that was never made.
    if (lib().FT_New_Face(library, config.path.c_str(), config.index, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    FT_Face f = face->face;
    // Unicode first, then a symbol map; when neither exists but the face has some charmap,
    // FreeType's current one is kept.
    if (lib().FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
        if (lib().FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0)
            face->symbolMap = true;
        else if (f->num_charmaps == 0)
            return nullptr;
    }
    // Monochrome hinting by default; glyph() swaps the target for light hinting when drawing grey.
    face->loadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
    if (FT_IS_SCALABLE(f)) {
        // A size in 26.6 points at 72 dpi makes one point one pixel, e.g. 16 pixels become 1024.
        if (lib().FT_Set_Char_Size(f, 0, FT_F26Dot6(pixels) * 64, 72, 72) != 0) return nullptr;
        // Scalable faces are drawn from their outlines, never from bitmaps they carry for some sizes.
        face->loadFlags |= FT_LOAD_NO_BITMAP;
    } else {
        // A bitmap font: the strike nearest the size.
        if (f->num_fixed_sizes <= 0) return nullptr;
        // Strike sizes are in 26.6 pixels, so they are compared with pixels * 64; on a tie the
        // earlier strike stays.
        int best = 0;
        for (int i = 1; i < f->num_fixed_sizes; ++i)
            if (std::abs(f->available_sizes[i].y_ppem - pixels * 64) < std::abs(f->available_sizes[best].y_ppem - pixels * 64))
                best = i;
        if (lib().FT_Select_Size(f, best) != 0) return nullptr;
    }
    if (!config.hinting) face->loadFlags |= FT_LOAD_NO_HINTING;
    if (config.autohint) face->loadFlags |= FT_LOAD_FORCE_AUTOHINT;
    if (config.transform) {
        FT_Matrix m;
        // The matrix is turned into 16.16 fixed point, e.g. 0.2 becomes 13107.
        m.xx = FT_Fixed(std::lround(config.matrix[0] * 65536.0));
        m.xy = FT_Fixed(std::lround(config.matrix[1] * 65536.0));
        m.yx = FT_Fixed(std::lround(config.matrix[2] * 65536.0));
        m.yy = FT_Fixed(std::lround(config.matrix[3] * 65536.0));
        lib().FT_Set_Transform(f, &m, nullptr);
    }
    // The em in 1/64 pixel, divided by 24: at 16 pixels the em is 1024, giving 42, about two
    // thirds of a pixel.
    if (config.embolden && FT_IS_SCALABLE(f)) face->emboldenBy = multiplyFixed(f->units_per_EM, f->size->metrics.y_scale) / 24;
    return face;
}

namespace {

// A glyph's drawing as one bit a pixel: FreeType's own for monochrome bitmaps, grey ones cut at half.
GlyphInk inkOf(FT_GlyphSlot slot, int ascent) {
    // Only monochrome and grey bitmaps are handled; other modes give an empty shape.
    const FT_Bitmap& bitmap = slot->bitmap;
    std::vector<std::uint8_t> packed;
    OneBitPicture drawing{bitmap.buffer, bitmap.pitch, int(bitmap.width), int(bitmap.rows)};
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0) {
        // One bit per pixel, rows rounded up to whole bytes: a width of 10 gives a pitch of 2.
        const int pitch = (int(bitmap.width) + 7) / 8;
        packed.assign(std::size_t(pitch) * bitmap.rows, 0);
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x)
                if (bitmap.buffer[std::ptrdiff_t(y) * bitmap.pitch + x] >= 128)
                    packed[y * unsigned(pitch) + x / 8] |= std::uint8_t(0x80 >> (x % 8));
        // packed must outlive drawing; both live until this function returns.
        drawing = {packed.data(), pitch, int(bitmap.width), int(bitmap.rows)};
    } else if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return {};
    }
    const auto box = findInkBox(drawing);
    if (!box) return {}; // a glyph without ink, a space
    // The ink box is placed relative to the pen and the top of the line, the ascent minus the
    // bitmap's top giving its row.
    return cutGlyphInk(drawing, *box, slot->bitmap_left + box->left, ascent - slot->bitmap_top + box->top);
}

// A smoothed glyph's drawing as levels of ink, cut to the pixels that hold any.
GlyphInk levelsOf(FT_GlyphSlot slot, int ascent, int maxLevel) {
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = int(bitmap.width), height = int(bitmap.rows);
    auto levelAt = [&](int x, int y) -> int {
        const std::uint8_t* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        // Monochrome bits give either full ink or none; grey bytes are scaled to 0..maxLevel,
        // rounded: with maxLevel 3, 200 gives (600 + 127) / 255 = 2.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] >> (7 - (x & 7))) & 1 ? maxLevel : 0;
        return (row[x] * maxLevel + 127) / 255;
    };
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return {};
    // Start values beyond the bitmap, so right stays -1 when no pixel has ink.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (levelAt(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // A glyph without ink, such as a space, returns an empty shape.
    if (right < 0) return {};
    GlyphInk glyph;
    glyph.left = slot->bitmap_left + left;
    glyph.top = ascent - slot->bitmap_top + top;
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    glyph.ink.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.ink[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)] = std::uint8_t(levelAt(left + x, top + y));
    return glyph;
}

} // namespace

FreeTypeRenderer::FreeTypeRenderer() = default;
FreeTypeRenderer::~FreeTypeRenderer() {
    // The face goes first because fallbacks_ owns the FreeType library it was loaded with.
    face_.reset();
    fallbacks_.reset();
}

std::unique_ptr<FreeTypeRenderer> FreeTypeRenderer::open(const FontChoice& choice) {
    auto renderer = std::make_unique<FreeTypeRenderer>();
    try {
        // Any DotwerkError from setFont, such as an unloadable library or font file, becomes a
        // null result.
        renderer->setFont(choice);
    } catch (const DotwerkError&) {
        return nullptr;
    }
    return renderer;
}

const FontFace& FreeTypeRenderer::face() const {
    // Returned when no face is loaded, so callers always get a reference.
    static const FontFace none;
    return face_ ? face_->config : none;
}

void FreeTypeRenderer::setFont(const FontChoice& choice) {
    // "odśwież" sets the same font again and again: keep the characters drawn for it.
    if (haveChoice_ && face_ && choice.name == choice_.name && pixelSizeOf(choice) == pixelSizeOf(choice_) &&
        choice.style == choice_.style && choice.bitsPerPixel == choice_.bitsPerPixel)
        return;
    // Checked before the libraries, so a bad bit count is reported even where FreeType is missing.
    if (!isBitsPerPixel(choice.bitsPerPixel)) throw DotwerkError("Bits a pixel are 1, 2, 4 or 8");
    // fontconfig is started only when the face is not known from an earlier run (matchFontFace).
    if (!lib().loaded) throw DotwerkError("The font libraries (FreeType, fontconfig) cannot be loaded");
    const int pixels = pixelSizeOf(choice);
    std::optional<FontFace> config;
    // A set font file skips fontconfig and the cache entirely, and loads face 0 of that file with
    // default flags.
    if (fontFile_.empty()) {
        config = matchFontFace(choice, pixels);
    } else {
        config = FontFace{};
        config->path = fontFile_;
    }
    if (!config) throw DotwerkError("No font is installed");
    // Released before fallbacks_ is replaced, since the old library owns this face.
    face_.reset();
    fallbacks_ = std::make_unique<Fallbacks>();
    // Each setFont makes a new library, dropping every fallback face and sort of the previous
    // font.
    if (lib().FT_Init_FreeType(&fallbacks_->library) != 0) throw DotwerkError("FreeType cannot be started");
    face_ = loadFace(fallbacks_->library, *config, pixels);
    if (!face_) throw DotwerkError("The font file " + config->path + " cannot be read");
    choice_ = choice;
    haveChoice_ = true;
    // Cached glyphs depend on face, size and bits per pixel, so all are dropped.
    glyphs_ = {};
    moreGlyphs_.clear();

    // The line's height, as the layout works it out: the font's own vertical metrics (the OS/2 table's
    // where it has usable ones, else the horizontal header's) scaled to 1/64 pixel, then each rounded
    // to whole pixels. Faces without such tables give FreeType's metrics of the size.
    FT_Face f = face_->face;
    long ascentUnits = 0, descentUnits = 0;
    bool haveUnits = false;
    // The horizontal header gives the first guess; a usable OS/2 table replaces it below.
    if (const auto* hhea = static_cast<const TT_HoriHeader*>(lib().FT_Get_Sfnt_Table(f, FT_SFNT_HHEA))) {
        ascentUnits = hhea->Ascender, descentUnits = -hhea->Descender;
        haveUnits = true;
    }
    if (const auto* os2 = static_cast<const TT_OS2*>(lib().FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        // Bit 7 of fsSelection asks for the typographic metrics; they are used only when not both
        // zero, else the hhea values stay.
        if (os2->fsSelection & 0x80) {
            if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0) {
                ascentUnits = os2->sTypoAscender, descentUnits = -os2->sTypoDescender;
                haveUnits = true;
            }
        } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
            // Windows metrics are stored as positive distances, so descent is taken without a sign
            // change.
            ascentUnits = os2->usWinAscent, descentUnits = os2->usWinDescent;
            haveUnits = true;
        }
    }
    if (haveUnits && FT_IS_SCALABLE(f) && f->units_per_EM != 0) {
        const long long em = f->units_per_EM;
        auto toPixels = [&](long units) {
            // Round half away from zero at both steps, as the layout's fixed-point numbers do.
            const long long scaled = (long long)units * pixels * 64;
            // Units become 1/64 pixel, rounded: 1900 units at 16 pixels in a 2048 em give 1945600
            // * 2 + 2048 over 4096, i.e. 950.
            const long long fixed = scaled >= 0 ? (2 * scaled + em) / (2 * em) : -((-2 * scaled + em) / (2 * em));
            // 950 in 1/64 pixel becomes (950 + 32) / 64 = 15 pixels.
            return int(fixed >= 0 ? (fixed + 32) / 64 : -((-fixed + 32) / 64));
        };
        ascent_ = toPixels(ascentUnits);
        descent_ = toPixels(descentUnits);
    } else {
        // FreeType's 26.6 metrics are rounded up to whole pixels; the descender is negative, hence
        // the sign change.
        ascent_ = int((f->size->metrics.ascender + 63) >> 6);
        descent_ = int((-f->size->metrics.descender + 63) >> 6);
    }
}

void FreeTypeRenderer::setFontFile(const std::string& path) {
    if (path == fontFile_) return;
    fontFile_ = path;
    // Clearing haveChoice_ makes the next setFont reload even when the choice itself is unchanged.
    haveChoice_ = false;
}

FontFileFacts fontFileFacts(const std::string& path) {
    if (!librariesReady()) throw DotwerkError("The font libraries (FreeType, fontconfig) cannot be loaded");
    FT_Library library = nullptr;
    if (lib().FT_Init_FreeType(&library) != 0) throw DotwerkError("FreeType cannot be started");
    FT_Face face = nullptr;
    // Face 0 of the file; on failure the library made just above is released before throwing.
    if (lib().FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        lib().FT_Done_FreeType(library);
        throw DotwerkError("FreeType cannot read " + path + " as a font");
    }
    FontFileFacts facts;
    if (face->family_name) facts.family = face->family_name;
    if (!FT_IS_SCALABLE(face))
        for (int i = 0; i < face->num_fixed_sizes; ++i)
            facts.strikes.push_back(int((face->available_sizes[i].y_ppem + 32) >> 6));
    lib().FT_Done_Face(face);
    lib().FT_Done_FreeType(library);
    return facts;
}

FreeTypeRenderer::Face* FreeTypeRenderer::fallbackFor(char32_t c) {
    // A font file stands alone: output made in CI must not depend on the fonts of the machine.
    if (!fontFile_.empty()) return nullptr;
    // Relies on setFont having succeeded, so fallbacks_ and face_ exist.
    Fallbacks& fb = *fallbacks_;
    if (const auto found = fb.byCharacter.find(c); found != fb.byCharacter.end()) return found->second;
    Face* chosen = nullptr;
    if (!fb.sortedDone) {
        // Marked done before trying, so a failed start or sort is not tried again for this font.
        fb.sortedDone = true;
        if (!librariesReady()) return nullptr;
        PatternPtr pattern = choicePattern(choice_, pixelSizeOf(choice_));
        FcResult result = FcResultNoMatch;
        // Sorted with trimming, best match for the choice first; the character sets are read from
        // these patterns below.
        fb.sorted.reset(lib().FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
    }
    for (int i = 0; fb.sorted && i < fb.sorted->nfont && !chosen; ++i) {
        FcPattern* candidate = fb.sorted->fonts[i];
        FcCharSet* characters = nullptr;
        if (lib().FcPatternGetCharSet(candidate, FC_CHARSET, 0, &characters) != FcResultMatch ||
            !lib().FcCharSetHasChar(characters, FcChar32(c)))
            continue;
        // Copies the primary face's hinting and matrix, but never emboldens or transforms a
        // fallback.
        FontFace config = face_->config;
        config.path = patternString(candidate, FC_FILE);
        config.index = patternInt(candidate, FC_INDEX, 0);
        config.family = patternString(candidate, FC_FAMILY);
        config.embolden = config.transform = false;
        // The primary face already lacks the character, so it is skipped.
        if (config.path == face_->config.path && config.index == face_->config.index) continue;
        auto& slot = fb.faces[{config.path, config.index}];
        // Each file is loaded at most once per font; a failed load stays null and is never tried
        // again.
        if (!slot) slot = loadFace(fb.library, config, pixelSizeOf(choice_));
        // The font's character set may claim the character while its charmap gives no glyph; such
        // fonts are passed over.
        if (slot && slot->glyphIndex(c) != 0) chosen = slot.get();
    }
    fb.byCharacter[c] = chosen;
    return chosen;
}

const FreeTypeRenderer::Glyph& FreeTypeRenderer::glyph(char32_t c) {
    // Characters below kArrayGlyphs use the fixed array, all others the map.
    Glyph& g = c < kArrayGlyphs ? glyphs_[c] : moreGlyphs_[c];
    if (g.ready) return g;
    // Marked ready first, so every early return below is cached as an empty glyph.
    g.ready = true;
    if (!face_) return g;
    if (isInvisible(c) || c == kTab) return g; // nothing to draw; a tab's room depends on where it is
    Face* face = face_.get();
    unsigned index = 0;
    // Controls keep index 0 and draw as the missing-glyph sign; so do characters that no fallback
    // has.
    if (!isControl(c)) {
        index = face->glyphIndex(c);
        if (index == 0) {
            if (Face* other = fallbackFor(c)) {
                face = other;
                index = other->glyphIndex(c);
            }
        }
    }
    FT_Face f = face->face;
    const bool grey = choice_.bitsPerPixel > 1;
    // The target bits are cleared and replaced with light hinting for grey output; monochrome
    // keeps the face's flags.
    const FT_Int32 flags = grey ? ((face->loadFlags & ~FT_LOAD_TARGET_(15)) | FT_LOAD_TARGET_LIGHT) : face->loadFlags;
    if (lib().FT_Load_Glyph(f, index, flags) != 0) return g;
    // Slightly hinted layouts add up the unhinted advances, cut to 1/64 pixel.
    g.advance = FT_IS_SCALABLE(f) ? long(f->glyph->linearHoriAdvance >> 10) : long(f->glyph->advance.x);
    if (face->config.embolden) {
        lib().FT_GlyphSlot_Embolden(f->glyph);
        g.advance += face->emboldenBy;
    }
    // Bitmap glyphs are already drawn; outlines are rendered in grey or monochrome to match the
    // bits per pixel.
    if (f->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
        lib().FT_Render_Glyph(f->glyph, grey ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return g;
    g.shape = grey ? levelsOf(f->glyph, ascent_, maxInkLevel()) : inkOf(f->glyph, ascent_);
    return g;
}

long FreeTypeRenderer::textAdvance(std::u32string_view text, std::vector<long>* pens) {
    long pen = 0;
    if (pens) pens->clear();
    for (const char32_t c : text) {
        if (pens) pens->push_back(pen);
        // The pen jumps to the next stop: at 6000 it goes to 10240, and a pen already on a stop
        // moves a full stop.
        if (c == kTab)
            pen = (pen / kTabStop + 1) * kTabStop;
        else
            pen += glyph(c).advance;
    }
    return pen;
}

int FreeTypeRenderer::textWidth(std::u32string_view text) {
    // Rounded half up, from 1/64 pixel.
    return int((textAdvance(text) + 32) >> 6);
}

int FreeTypeRenderer::textHeight() {
    return ascent_ + descent_;
}

int FreeTypeRenderer::ascent() {
    return ascent_;
}

std::optional<TextRenderer::CharacterInk> FreeTypeRenderer::characterInk(char32_t c) {
    return glyph(c).shape.view();
}

void FreeTypeRenderer::renderInk(InkMap& map, int x, int y, std::u32string_view text) {
    std::vector<long> pens;
    textAdvance(text, &pens);
    for (std::size_t i = 0; i < text.size(); ++i)
        stampGlyphInk(map, x + int(pens[i] >> 6), y, glyph(text[i]).shape);
}

void FreeTypeRenderer::renderText(Picture& picture, int x, int y, std::u32string_view text) {
    InkMap map;
    map.reset(picture.width(), picture.height());
    renderInk(map, x, y, text);
    // Every map value other than 255 becomes a black pixel; the map is the size of the picture.
    for (int row = 0; row < picture.height(); ++row)
        for (int col = 0; col < picture.width(); ++col)
            if (map.row(row)[col] != 255) picture.setPixel(col, row, kBlack);
}

} // namespace dotwerk
