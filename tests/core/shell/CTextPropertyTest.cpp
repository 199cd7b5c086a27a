// SPDX-License-Identifier: GPL-3.0-or-later
// Every C text the writers make, from whatever names and profiles the user may type, either compiles
// (avr-gcc as C, the host g++ as C++, both -Wall -Wextra -Werror) or was refused with a message.
// Seeded random inputs: the font writer (profiles with "{0}" anywhere, font names, the SD-card
// variant), the graphics tab's table, the RGB array and the ZOR export.
#include "core/fontgen/FontDeclarations.h"
#include "core/fontgen/FontSource.h"
#include "core/mono/MonoOutput.h"
#include "core/rgb/RgbFormat.h"
#include "core/shell/CName.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "core/zor/ZorExport.h"
#include "core/zor/ZorFont.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

using namespace dotwerk;

namespace {

using Rng = std::mt19937;

// Uniform over 0 to count - 1 with both ends included; count must be at least 1.
int pick(Rng& rng, int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }
// True for the picks 0 to percent - 1, so chance(rng, 30) is true for 30 of the 100 values.
bool chance(Rng& rng, int percent) { return pick(rng, 100) < percent; }
template <typename T, std::size_t N>
const T& pickOf(Rng& rng, const T (&items)[N]) {
    // Taking the array by reference keeps N as a compile-time count, so every element can be
    // picked.
    return items[std::size_t(pick(rng, int(N)))];
}

// The name starts with a letter and has 3 to 11 more characters, so it is 4 to 12 characters long.
std::string plainName(Rng& rng) {
    static const char kFirst[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char kRest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    // sizeof counts the terminating NUL, so subtracting 1 keeps it from being picked.
    std::string name(1, kFirst[pick(rng, int(sizeof kFirst) - 1)]);
    for (int n = 3 + pick(rng, 9); n > 0; --n) name += kRest[pick(rng, int(sizeof kRest) - 1)];
    return name;
}

// A name as a user may type it: most are sound, the rest hold what no C name may.
std::string randomName(Rng& rng) {
    static const char* const kKeywords[] = {"int", "for", "class", "typeof", "auto", "static", "new", "char", "if"};
    static const char* const kForeign[] = {"\xB9", "\xE6", "\xEA", "\xB3", "\xF1", "\xF3", "\x9C", "\x9F", "\xBF",
                                           "\xA3", "\xDF", "\xA7"};
    static const char* const kPunctuation[] = {" ", "-", ".", "$", "'", "\"", "\\", "/", "*", "{0}", "\t"};
    std::string name = plainName(rng);
    // Cases 0 to 5 each come up 1 time in 10 and spoil the name; picks 6 to 9 leave the plain name
    // as it is.
    switch (pick(rng, 10)) {
    // The insert position runs from 0 to size - 1, so the inserted byte may come first.
    case 0: name.insert(std::size_t(pick(rng, int(name.size()))), pickOf(rng, kForeign)); break;
    case 1: name.insert(0, std::to_string(pick(rng, 10))); break;
    case 2: name = pickOf(rng, kKeywords); break;
    case 3: name.clear(); break;
    // The position starts at 1, so the punctuation never comes first. "{0}" is in the list so that
    // a placeholder can turn up inside a name.
    case 4: name.insert(std::size_t(1 + pick(rng, int(name.size()) - 1)), pickOf(rng, kPunctuation)); break;
    // Half the time the name gets a "__" prefix, otherwise a "_Q" prefix.
    case 5: name = (chance(rng, 50) ? "__" : "_Q") + name; break;
    default: break;
    }
    return name;
}

// A declaration format: mostly one that may stand (the standard one, "{0}" elsewhere in the name,
// a name of the user's own), else one of the ways a typed format goes wrong.
std::string randomDeclaration(Rng& rng, DeclarationRole role) {
    // kDefaults is indexed by int(role), so its order must match the enumerator values of
    // DeclarationRole.
    static const char* const kDefaults[] = {"const uint8_t {0}Bitmaps[] PROGMEM",
                                            "const FONT_CHAR_INFO {0}Descriptors[] PROGMEM", "const FONT_INFO {0} PROGMEM"};
    // Only the FontInfo declaration is a single record; the other two need the "[]" of an array.
    const bool array = role != DeclarationRole::FontInfo;
    const std::string type = role == DeclarationRole::Bitmaps    ? (chance(rng, 80) ? "uint8_t" : "unsigned char")
                             : role == DeclarationRole::CharInfo ? "FONT_CHAR_INFO"
                                                                 : "FONT_INFO";
    static const char* const kSoundNames[] = {"{0}Bitmaps", "{0}_bm", "bm_{0}", "{0}", "{0}Descriptors", "x{0}y", "{0}_info"};
    static const char* const kSoundPrefixes[] = {"const ", "const ", "PROGMEM const "};
    static const char* const kArraySuffixes[] = {"[] PROGMEM", "[]", "[]PROGMEM", "[]\tPROGMEM"};
    if (chance(rng, 86)) {
        if (chance(rng, 30)) return kDefaults[int(role)];
        const std::string name = chance(rng, 75) ? pickOf(rng, kSoundNames) : plainName(rng) + "{0}";
        // For example "PROGMEM const " + "FONT_CHAR_INFO" + " " + "bm_{0}" + "[]" gives "PROGMEM
        // const FONT_CHAR_INFO bm_{0}[]".
        return pickOf(rng, kSoundPrefixes) + type + " " + name + (array ? pickOf(rng, kArraySuffixes) : " PROGMEM");
    }
    // Picks 4 and 5 both fall to the default branch, so "the shape" comes up 2 times in 6.
    switch (pick(rng, 6)) {
    case 0: { // "{0}" dropped in anywhere
        std::string text = kDefaults[int(role)];
        // The "{0}" is taken out first and then put back at any of size + 1 places, including the
        // very end. It may land inside a word or after PROGMEM.
        text.erase(text.find("{0}"), 3);
        text.insert(std::size_t(pick(rng, int(text.size()) + 1)), "{0}");
        return text;
    }
    case 1: { // a wrong type
        // The empty entry leaves no type at all: "const  {0}x".
        static const char* const kWrong[] = {"uint16_t", "char", "int8_t", "FONT_INFO", "{0}", "uint8", ""};
        return "const " + std::string(pickOf(rng, kWrong)) + " {0}x" + (array ? "[] PROGMEM" : " PROGMEM");
    }
    case 2: { // a name as typed
        return "const " + type + " " + randomName(rng) + (array ? "[] PROGMEM" : " PROGMEM");
    }
    case 3: { // qualifiers and attributes
        static const char* const kPrefixes[] = {"static const ", "const const ", "volatile const ", "", "extern const "};
        return pickOf(rng, kPrefixes) + type + " {0}z" + (array ? "[] PROGMEM" : " PROGMEM");
    }
    default: { // the shape
        // These give array sizes, a bare record, a spelled-out attribute, a trailing semicolon,
        // misplaced brackets and the start of an initializer.
        static const char* const kArray[] = {"[10] PROGMEM", " PROGMEM", "[] __attribute__((progmem))", "[] PROGMEM;",
                                             " PROGMEM []", "[] = {"};
        static const char* const kRecord[] = {"[] PROGMEM", " PROGMEM =", " PROGMEM;", "*"};
        return "const " + type + " {0}w" + (array ? pickOf(rng, kArray) : pickOf(rng, kRecord));
    }
    }
}

std::vector<std::string> randomIncludeBlock(Rng& rng) {
    // Half the time the start block is used; 40 in 100 of the rest (20 overall) use the default
    // block. The remaining 30 are made of 0 to 6 random lines.
    if (chance(rng, 50)) return startIncludeBlock();
    if (chance(rng, 40)) return defaultIncludeBlock();
    // The lines include comment openers and closers that do not pair, the {filename} and {data}
    // placeholders, and a line comment ending in a backslash that would continue onto the next
    // line.
    static const char* const kLines[] = {"/*", " * {filename}", " * Created on: {data}", " */", "// {data}",
                                         "// own \xB3\xF3\x64\x9F", "#include <avr/io.h>", "#include <stdint.h>",
                                         "", "// {filename}", "{data}", "*/", "/* one line */",
                                         "// ends in \\", "#include \"{filename}\"", "/* {data} */"};
    std::vector<std::string> lines;
    for (int n = pick(rng, 7); n > 0; --n) lines.push_back(pickOf(rng, kLines));
    return lines;
}

std::string randomFontName(Rng& rng) {
    static const char* const kFonts[] = {"DejaVu Sans", "Liberation Sans", "3270 Nerd Font", "\xA3\xF3\x64\x9F Serif",
                                         "Noto-Sans Mono", "Font Awesome 6 Free", "int", "__builtin"};
    // 60 in 100 come from the list; the rest come from randomName.
    return chance(rng, 60) ? pickOf(rng, kFonts) : randomName(rng);
}

// One compile unit holds every case: each case's names are renamed by macros to names of its own,
// so that equal names of two cases do not meet, and the font header's guard is opened again.
class CompileBatch {
public:
    // Adds the files of one case (written into a folder of their own) and the names they declare.
    void add(const std::vector<std::pair<std::string, std::string>>& files, const std::vector<std::string>& includes,
             std::vector<std::string> names) {
        // The id is different on every call, so each case gets its own folder and its own macro
        // prefix.
        const std::string id = "case" + std::to_string(cases_++);
        std::filesystem::create_directories(folder_.path() / id);
        for (const auto& [name, text] : files) test::writeBytes(folder_.path() / id / name, text);
        // The font header's type names and FontNames are renamed too, because every case's header
        // declares them again.
        names.insert(names.end(), {"FONT_INFO", "FONT_CHAR_INFO", "FONT_BLOCK_INFO", "FONT_CHAR_BLOCK", "FontNames"});
        // Undefining the guards lets the next case's lx_fonts.h be read again instead of being
        // skipped.
        unit_ += "#undef LX_FONTX_H_\n#undef LX_FONT_BLOCK_TYPES_\n";
        // For example, case id "case7" and the name "picture" give "#define picture
        // case7_picture".
        for (const auto& name : names) unit_ += "#define " + name + " " + id + "_" + name + "\n";
        // The path is relative to all.c, which sits in the folder root above the case folders.
        for (const auto& include : includes) unit_ += "#include \"" + id + "/" + include + "\"\n";
        // Undefining the names after the includes keeps a later case's #define of the same name
        // from redefining it with another body.
        for (const auto& name : names) unit_ += "#undef " + name + "\n";
    }
    int cases() const { return cases_; }

    // Compiles the unit with both compilers; an empty text when both are content, else their words.
    std::string compile() const {
        const std::string unit = (folder_.path() / "all.c").string();
        // The AVR headers come first. The host compile finds them through the avr-stub folder
        // given with -I.
        test::writeBytes(unit, "#include <avr/io.h>\n#include <avr/pgmspace.h>\n#include <stdint.h>\n" + unit_);
        std::string failures;
        // The same text is checked as C++17 by g++ and, below, as C by avr-gcc, with syntax
        // checking only and with warnings as errors.
        const auto host = test::runProgram("g++", {"-x", "c++", "-std=c++17", "-fsyntax-only", "-Wall", "-Wextra", "-Werror",
                                                   "-I", test::testDataPath("avr-stub"), unit});
        if (host.exitCode != 0) failures += "g++:\n" + host.err;
        const std::string avrGcc = test::findProgram("avr-gcc");
        // When avr-gcc is not found, only the host result is returned.
        if (avrGcc.empty()) return failures; // the host compile still says something; the AVR one is skipped
        const auto avr = test::runProgram(avrGcc, {"-x", "c", "-mmcu=atmega328p", "-fsyntax-only", "-Wall", "-Wextra",
                                                   "-Werror", unit});
        if (avr.exitCode != 0) failures += "avr-gcc:\n" + avr.err;
        return failures;
    }

private:
    // Holds all.c and every case folder, for the lifetime of the batch.
    test::TempFolder folder_;
    // The text of the single compile unit, built up by each add call.
    std::string unit_;
    // Counts the add calls and gives each case its id.
    int cases_ = 0;
};

// Counts, for one writer, the texts that were written and each refusal message.
struct Tally {
    int written = 0;
    std::map<std::string, int> refusals; // message -> count
    void refused(const DotwerkError& e) {
        // A failing ASSERT returns from refused, so an empty message is not counted.
        ASSERT_FALSE(std::string(e.what()).empty());
        ++refusals[e.what()];
    }
    int refusedCount() const {
        int n = 0;
        for (const auto& [message, count] : refusals) n += count;
        return n;
    }
};

void fontCase(Rng& rng, CompileBatch& batch, Tally& tally) {
    FontCodeInput in;
    // 20 in 100 sizes get a leading blank; the number runs from 5 to 40.
    const std::string sizeText = (chance(rng, 20) ? " " : "") + std::to_string(5 + pick(rng, 36));
    in.names = makeNameParts(randomFontName(rng), sizeText, FontStyle(pick(rng, 4)));
    in.profile = OutputProfile::startValues();
    static const char* const kTypes8[] = {"uint8_t", "uint8_t", "unsigned char", "uint16_t", "unsigned  int", "int",
                                          "char", "uint_fast8_t", "uint9_t", "", "const uint8_t", "float"};
    static const char* const kTypes16[] = {"uint16_t", "uint16_t", "uint32_t", "unsigned int", "unsigned long",
                                           "uint8_t", "int", "long", "double", "uint16"};
    // 80 in 100 keep the standard type; the rest come from lists that hold sound types, wrong
    // types and types that do not exist.
    in.profile.type8 = chance(rng, 80) ? "uint8_t" : pickOf(rng, kTypes8);
    in.profile.type16 = chance(rng, 80) ? "uint16_t" : pickOf(rng, kTypes16);
    in.profile.bitmapsDecl = randomDeclaration(rng, DeclarationRole::Bitmaps);
    in.profile.charInfoDecl = randomDeclaration(rng, DeclarationRole::CharInfo);
    in.profile.fontInfoDecl = randomDeclaration(rng, DeclarationRole::FontInfo);
    in.profile.includeBlock = randomIncludeBlock(rng);
    in.profile.interspacePixels = pick(rng, 256);
    in.profile.spacePixels = pick(rng, 256);

    std::vector<bool> present(256);
    // One to six codes from 33 to 255. A code that is picked twice only sets the same flag again,
    // so the codes are distinct.
    for (int n = 1 + pick(rng, 6); n > 0; --n) present[std::size_t(33 + pick(rng, 223))] = true;
    // The backslash is added more often than the random picks would add it.
    if (chance(rng, 10)) present[92] = true;  // the backslash
    if (chance(rng, 10)) present[39] = true;  // the quote as the start character
    // Walking the flags in order pushes the byte codes in ascending order.
    for (int c = 0; c < 256; ++c)
        if (present[std::size_t(c)]) in.codes.push_back(CharCode(c));
    // The wide codes are pushed after the byte codes, each with a 70 in 100 chance, and only when
    // unicodeSet is the charset.
    if (chance(rng, 15)) { // letters beyond one byte: the font of blocks
        in.charset = &unicodeSet();
        for (const CharCode wide : {CharCode(0x0107), CharCode(0x0108), CharCode(0x20AC)})
            if (chance(rng, 70)) in.codes.push_back(wide);
    }
    in.glyphHeight = 1 + pick(rng, 10);
    std::vector<BitImage> glyphs;
    for (std::size_t i = 0; i < in.codes.size(); ++i) {
        // 3 in 100 glyphs are 300 pixels wide; the rest are 0 to 10 wide, so a width of zero is
        // possible.
        const int width = chance(rng, 3) ? 300 : pick(rng, 11);
        in.widths.push_back(width);
        BitImage glyph(width, in.glyphHeight);
        for (int y = 0; y < in.glyphHeight; ++y)
            for (int x = 0; x < width; ++x) glyph.setPixel(x, y, chance(rng, 40));
        glyphs.push_back(std::move(glyph));
    }
    // The lambda holds glyphs by reference, and glyphs stays alive until GenerujKodCTexts returns.
    in.glyphBits = [&glyphs](std::size_t i) { return glyphs[i].view(); };
    // The list holds values out of range, text that is not a number and an empty text, next to the
    // plain "1".
    static const char* const kDownSpace[] = {"1", "0", "255", "256", "-1", "abc", " 3", "", "1"};
    in.downSpaceText = chance(rng, 85) ? "1" : pickOf(rng, kDownSpace);
    in.packing = chance(rng, 50) ? GlyphPacking::Horizontal : GlyphPacking::Vertical;
    in.sdPointer = chance(rng, 50);
    in.binaryMode = chance(rng, 30);
    static const char* const kBinNames[] = {"Liber12.bin", "sd.bin", "MS Go8.bin", "verylongname.bin", "g\xEA\x9C.bin",
                                            "a\"b.bin", "c\\d.bin"};
    in.binFileName = chance(rng, 60) ? "Liber12.bin" : pickOf(rng, kBinNames);
    // A fixed timestamp keeps the same input giving the same output from one run to the next.
    in.timestamp = "01.02.2026 10:20:30";

    FontCodeTexts out;
    try {
        out = GenerujKodCTexts(in);
    } catch (const DotwerkError& e) {
        tally.refused(e);
        return;
    }
    ++tally.written;
    // These are the names the three declaration formats produce for this font, which are then
    // renamed for the batch.
    const DeclaredNames names = checkDeclaredNames(in.profile, in.names.fontId, in.names.infoId);
    std::vector<std::pair<std::string, std::string>> files = {{"font.c", out.source}, {"lx_fonts.h", out.header}};
    std::vector<std::string> includes = {"font.c"};
    // Only binary mode writes the companion file, and only then is it included.
    if (in.binaryMode) {
        files.emplace_back("lx_fonts.c", out.companion);
        includes.push_back("lx_fonts.c");
    }
    batch.add(files, includes,
              {names.bitmaps, names.charInfo, names.fontInfo, "_" + in.names.fontId, in.names.fontId + "Blocks"});
}

void monoCase(Rng& rng, CompileBatch& batch, Tally& tally) {
    BitImage picture(1 + pick(rng, 24), 1 + pick(rng, 24));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, chance(rng, 30));
    MonoOutputSettings settings;
    settings.orientation = ByteOrientation(pick(rng, 4));
    settings.inverted = chance(rng, 50);
    settings.includeHeader = chance(rng, 50);
    settings.rle = chance(rng, 50);
    settings.widthText = std::to_string(picture.width());
    settings.heightText = std::to_string(picture.height());
    // 10 in 100 names are only blanks. Of the others, 10 in 100 get a leading blank before a
    // random name.
    settings.tableName = chance(rng, 10) ? "  " : (chance(rng, 10) ? " " : "") + randomName(rng);
    std::vector<std::string> lines;
    try {
        lines = buildCTable(picture.view(), settings);
    } catch (const DotwerkError& e) {
        tally.refused(e);
        return;
    }
    ++tally.written;
    batch.add({{"picture.c", joinCrlf(lines)}}, {"picture.c"},
              {std::string(trimBlanks(tableNameOrDefault(settings.tableName)))});
}

void rgbCase(Rng& rng, CompileBatch& batch, Tally& tally) {
    RgbPicture picture(1 + pick(rng, 9), 1 + pick(rng, 9));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, Rgb(rng() & 0xFFFFFF));
    static const char* const kComments[] = {"", "abc", "g\xEA\x9C \"quoted\" \\", "*/ /*"};
    static const char* const kPaths[] = {"", "dir/", "C:\\pics\\"};
    static const char* const kEndings[] = {"", ".png", ".rg5", " "};
    // For example "dir/" + "abc" + ".png" gives "dir/abc.png", from which rgbArrayName derives the
    // array name.
    const std::string name = pickOf(rng, kPaths) + randomName(rng) + pickOf(rng, kEndings);
    std::vector<std::string> lines;
    try {
        lines = buildRgbHeaderText(picture, RgbFormat(pick(rng, 2)), RgbByteOrder(pick(rng, 2)), pickOf(rng, kComments),
                                   chance(rng, 50), name);
    } catch (const DotwerkError& e) {
        tally.refused(e);
        return;
    }
    ++tally.written;
    batch.add({{"rgb.c", joinCrlf(lines)}}, {"rgb.c"}, {rgbArrayName(name)});
}

void zorCase(Rng& rng, CompileBatch& batch, Tally& tally) {
    const int first = 32 + pick(rng, 200);
    // first runs from 32 to 231, and last is at most 7 above it, capped at 255; for example first
    // 231 and pick 7 give 238.
    const int last = std::min(255, first + pick(rng, 8));
    const int width = 1 + pick(rng, 12), height = 5 + pick(rng, 12);
    zor::ZorModel model;
    model.newFont(first, last, width, height, chance(rng, 70) ? plainName(rng) : randomName(rng));
    for (int code = first; code <= last; ++code) {
        // About 30 in 100 characters are skipped and stay as newFont made them.
        if (chance(rng, 30)) continue;
        // Each character is loaded into the editor, its image replaced, and then written, in that
        // order.
        model.loadCharIntoEditor(code - first);
        BitImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, chance(rng, 40));
        model.replaceEditImage(image);
        model.write();
    }
    zor::ZorExportOptions options;
    options.includeWidth = chance(rng, 50);
    // interspace, space and downSpace each run from 0 to 64.
    options.interspace = pick(rng, 65);
    options.space = pick(rng, 65);
    options.downSpace = pick(rng, 65);
    // "Delphi syntax" ($FF) is asked for by name and is no C: left out here.
    zor::ZorExportTexts texts;
    try {
        texts = zor::buildCExport(model.font(), options, ByteOrientation(pick(rng, 4)), first, last);
    } catch (const DotwerkError& e) {
        tally.refused(e);
        return;
    }
    ++tally.written;
    const std::string id = zor::exportId(model.font());
    std::vector<std::pair<std::string, std::string>> files = {{"single.c", texts.singleSource}};
    std::vector<std::string> includes = {"single.c"};
    batch.add(files, includes, {id});
    // When pairedSource is exactly "// font empty", the paired files are not compiled.
    if (texts.pairedSource != "// font empty") {
        batch.add({{"paired.c", texts.pairedSource}, {"lx_fonts.h", texts.pairedHeader}}, {"paired.c"},
                  {id, id + "Bitmaps", id + "Descriptors"});
    }
}

} // namespace

TEST(CTextProperty, EveryTextCompilesOrWasRefusedWithAMessage) {
    if (test::findProgram("g++").empty()) GTEST_SKIP() << "no host C++ compiler";
    // A fixed seed makes every run build the same inputs, so a failure can be repeated.
    Rng rng(20260302);
    CompileBatch batch;
    Tally font, mono, rgb, zorTally;
    // 320 rounds over four writers give 1280 cases, all compiled at once in one unit.
    for (int i = 0; i < 320; ++i) {
        fontCase(rng, batch, font);
        monoCase(rng, batch, mono);
        rgbCase(rng, batch, rgb);
        zorCase(rng, batch, zorTally);
    }
    const std::string failures = batch.compile();
    // The output is cut at 6000 characters to keep the failure message readable.
    EXPECT_TRUE(failures.empty()) << failures.substr(0, 6000);
    // Both outcomes are well represented: a writer that refused everything would pass otherwise.
    for (const auto* tally : {&font, &mono, &rgb, &zorTally}) {
        // These minimums make sure both written and refused outcomes occurred for every writer.
        EXPECT_GE(tally->written, 60);
        EXPECT_GE(tally->refusedCount(), 20);
    }
    // Setting this variable prints each writer's written count and how often each refusal message
    // came up.
    if (std::getenv("DOTWERK_SHOW_REFUSALS")) {
        for (const auto* tally : {&font, &mono, &rgb, &zorTally}) {
            std::printf("written %d\n", tally->written);
            for (const auto& [message, count] : tally->refusals) std::printf("%4d  %s\n", count, message.c_str());
        }
    }
}
