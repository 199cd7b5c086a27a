// SPDX-License-Identifier: GPL-3.0-or-later
// dotwerk-cli font: the font generator of the "Tekst" tab without windows.

#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FontIo.h"
#include "core/fontgen/MergedRenderer.h"
#include "core/fontgen/CharList.h"
#include "core/fontgen/FontSize.h"
#include "core/fontgen/FontSource.h"
#include "core/fontgen/OutputProfile.h"
#include "core/fontgen/Rasteriser.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace dotwerk::cli {

namespace {

// Declares every option that runFont later reads back by its spelled name, such as "--charset" or
// "--out-h", so renaming an option means changing both places.
void declareFont(CommandLine& cl) {
    cl.group("Characters (added up in command line order; text is UTF-8 and must fit the character set)");
    cl.option("--charset NAME", "the character set of the codes: cp1250 (default), cp1251 ... cp1257, iso8859-1 ... "
                                "iso8859-16, koi8-r, koi8-u, or unicode (codes are code points; codes above 255 "
                                "make a font of blocks, FONT_BLOCK_INFO)");
    cl.option("--chars TEXT", "the characters of TEXT");
    cl.option("--chars-file FILE", "the characters of a UTF-8 text file, or - for stdin");
    cl.option("--range N|RANGES", "a built-in range: 0 33-126, 1 digits, 2 A-z, 3 a-z, 4 A-Z, 5 Polish letters, "
                                  "6 small Polish letters, 7 capital Polish letters, 8 33-255; or codes of the "
                                  "character set: 0x20-0x7E,0xB0,U+2190-U+2193,160");
    cl.group("Font");
    cl.option("--font FAMILY", "installed font family (default Arial or its substitute)");
    cl.option("--font-file FILE", "a font file instead: TrueType, OpenType, PCF (.pcf, .pcf.gz) or BDF (.bdf, its "
                                  "bitmaps as they are, at its own size); the output then depends on no installed font");
    cl.option("--merge FONT:RANGES", "the characters of RANGES (codes as --range takes them) drawn by a second "
                                     "font, an installed family or a font file, at the same size and on the same "
                                     "baseline: icons or arrows beside the letters");
    cl.option("--size PT", "size in points at 96 dpi, 12 pt = 16 px (default 12; 10.5 has a fraction)");
    cl.option("--px N", "size in pixels instead: --px 12 draws as --size 9");
    cl.option("--style S", "regular, bold, italic or bolditalic (default regular)");
    cl.group("Output");
    cl.option("--width fixed|tight", "glyph widths: one common width or each glyph's own (default: the profile's)");
    cl.option("--orientation horizontal|vertical", "byte packing (default horizontal)");
    cl.option("--top-bit 7|0", "vertical bytes: the top pixel in bit 7 (default) or in bit 0, as display pages "
                               "have it (bitOrientation 0), so glyphs copy straight into a page");
    cl.option("--layout table|compact", "table: FONT_INFO (default); compact: one byte array, glyphs cropped to "
                                        "their ink and packed without padding, the smallest flash");
    cl.option("--rle", "compact: glyphs as run lengths where that is shorter");
    cl.option("--format dotwerk|gfx", "gfx: an Adafruit GFX font (GFXfont, GFXglyph) in one header (--out-h)");
    cl.option("--text-encoding cp1250|utf-8", "the generated text's comments and strings (default cp1250)");
    cl.option("--bpp 1|2|4|8", "bits a pixel: 1 without smoothing (default); 2, 4, 8 smoothed grey levels, packed in "
                               "rows, first pixel in the top bits");
    cl.option("--profile FILE.ini", "output profile (default: the start values)");
    cl.option("--down-space N", "FONT_INFO down space (default 1)");
    cl.option("--interspace N", "pixels between characters (default: the profile's)");
    cl.option("--space N", "width of the space character (default: the profile's)");
    cl.option("--sd-pointer", "FontFileName points into the SD-card file name table");
    cl.option("--sd-card FILE.bin", "SD-card variant: write the glyph data to FILE.bin");
    cl.option("--out-c FILE", "the font source (default: stdout)");
    cl.option("--name NAME", "the C name of the font's tables (default: family, size and style, DejaVuSans12pt; "
                             "--px gives DejaVuSans16px)");
    cl.option("--out-h FILE", "the header (default name lx_fonts.h); the source includes it by this name, and "
                              "each font's header can be included beside the others'");
    cl.option("--out-companion FILE", "the SD-card variant's companion source lx_fonts.c");
    cl.option("--stats", "print the bytes the font takes in flash on stderr");
    cl.footer("SOURCE_DATE_EPOCH, when set, is the time written into the files.\n");
}

// Used for the installed family name and the header include path, which end up in the generated
// text; any character with no Windows-1250 byte fails the command with the option named in what,
// instead of being written wrongly.
std::string toWindows1250(const std::string& utf8, const std::string& what) {
    bool ok = true;
    const std::string bytes = utf8ToCp1250(utf8, &ok);
    if (!ok) throw DotwerkError(what + " holds characters that Windows-1250 cannot represent");
    return bytes;
}

// Characters given as text must be characters of the set.
std::u32string charactersIn(const std::string& utf8, const CharacterSet& set, const std::string& what) {
    // Each character missing from the set is collected once, in first-seen order, so a text
    // holding the same missing character many times names it only once; carriage returns and line
    // feeds are let through so a text file's line breaks do not fail the check.
    const std::u32string text = utf8ToCodePoints(utf8);
    std::u32string missing;
    for (const char32_t c : text)
        if (!set.fromUnicode(c) && c != '\r' && c != '\n' && missing.find(c) == std::u32string::npos) missing += c;
    // All missing characters are reported in one error rather than stopping at the first.
    if (!missing.empty()) throw DotwerkError(what + ": " + cannotRepresentMessage(set, missing));
    return text;
}

// Matches only these four exact, lower-case words; "Bold" or "bold-italic" is a usage error.
FontStyle parseStyle(const std::string& text) {
    if (text == "regular") return FontStyle::Regular;
    if (text == "bold") return FontStyle::Bold;
    if (text == "italic") return FontStyle::Italic;
    if (text == "bolditalic") return FontStyle::BoldItalic;
    throw UsageError("--style takes regular, bold, italic or bolditalic, not \"" + text + "\"");
}

} // namespace

// Runs in this order: parse, collect the characters, choose font and size, apply the profile and
// packing options, reject conflicting options, check glyphs and memory, draw, generate the texts,
// and write all files. Problems are thrown as UsageError or DotwerkError; the return value is 0 on
// success.
int runFont(const std::vector<std::string>& args) {
    keepFreedMemory();
    CommandLine parser("dotwerk-cli font [OPTIONS]",
                       "Renders the characters in an installed font and writes the C font source (FONT_INFO, "
                       "descriptors, bitmaps) and the header lx_fonts.h, or an SD-card font file with its "
                       "companion source.");
    declareFont(parser);
    // When parse returns false the command ends with status 0 and generates nothing.
    if (!parser.parse(args)) return 0;

    // The character set is settled first because every character source below is checked against
    // it.
    const CharacterSet& charset = parseCharacterSet(parser.value("--charset"));
    // Characters, in order.
    std::u32string text;
    // The three sources are taken in command-line order, so "--range 1 --chars AB" puts the digits
    // before A and B in the text.
    for (const auto& [name, value] : parser.ordered({"--chars", "--chars-file", "--range"})) {
        if (name == "--chars") {
            text += charactersIn(value, charset, "--chars");
        } else if (name == "--chars-file") {
            // While a text is read it is held several times over (as read, as code points, appended;
            // a code point takes four bytes): it counts against the limit before it is read, or, from
            // stdin, as soon as its length is known.
            auto requireText = [&](std::uint64_t bytes) {
                // Nine bytes are counted for each byte of text. For example, a 10 MB file read
                // while 1000 code points are already held asks for (4000 + 10485760) * 9 bytes,
                // about 90 MB.
                requireMemory(bytes * 9u, "a character text of " + std::to_string(bytes / (1024 * 1024)) + " MB");
            };
            if (value != "-") {
                std::error_code error;
                // A file's size is checked before it is read, so an oversized file is refused
                // without loading it; if the size cannot be found, this check is skipped and the
                // read below goes ahead.
                const auto size = std::filesystem::file_size(value, error);
                if (!error) requireText(text.size() * 4u + size);
            }
            std::string read = readInput(value);
            // Checked again with the real length, which is the only check for stdin, whose size is
            // not known in advance.
            requireText(text.size() * 4u + read.size());
            text += charactersIn(read, charset, value);
            // Swapping with an empty string releases the read buffer before the next option is
            // handled.
            std::string().swap(read);
        } else {
            try {
                text += rangeValueCharacters(value, charset);
            } catch (const DotwerkError& e) {
                // Range errors are re-thrown as usage errors, prefixed with the option that caused
                // them.
                throw UsageError("--range: " + std::string(e.what()));
            }
        }
    }
    // --merge FONT:RANGES: the font before the last ":" (a path may hold one), its characters after it.
    std::optional<std::string> mergeFont;
    std::u32string merged;
    if (const auto merge = parser.value("--merge")) {
        // rfind takes the last colon, so "fonts/a:b.ttf:0x41" gives the font "fonts/a:b.ttf" and
        // the ranges "0x41". A colon first or last would leave the font or the ranges empty, and
        // is rejected.
        const auto colon = merge->rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == merge->size())
            throw UsageError("--merge takes FONT:RANGES, such as \"DejaVu Sans:0x2190-0x2193\", not \"" + *merge + "\"");
        mergeFont = merge->substr(0, colon);
        try {
            merged = rangeValueCharacters(merge->substr(colon + 1), charset);
        } catch (const DotwerkError& e) {
            throw UsageError("--merge: " + std::string(e.what()));
        }
        // Merged characters are added to the main text so they get codes; merged is also kept on
        // its own, for the BDF check and for MergedRenderer to know which characters the second
        // font draws.
        text += merged;
    }

    const auto fontOption = parser.value("--font");
    const auto fontFileOption = parser.value("--font-file");
    if (fontOption && fontFileOption) throw UsageError("--font and --font-file both name the font: choose one");
    const std::optional<FontFile> fontFile =
        fontFileOption ? std::optional<FontFile>(openFontFile(*fontFileOption)) : std::nullopt;
    // A font file's family is converted without the representability check; an installed family,
    // Arial by default, must fit Windows-1250.
    const std::string fontName = fontFile ? utf8ToCp1250(fontFile->family)
                                          : toWindows1250(fontOption.value_or("Arial"), "--font");
    const auto sizeOption = parser.value("--size");
    const auto pxOption = parser.value("--px");
    if (sizeOption && pxOption) throw UsageError("--size and --px both give the size: choose one");
    // A font of bitmaps has its own size: a BDF only that one, others the strike nearest the size asked for.
    const int ownPixels = fontFile ? fontFile->ownPixels() : 0;
    // For a BDF, --size is always refused, and --px only passes when its text is exactly the own
    // size: with a 16 px BDF, "--px 16" passes but "--px 016" does not, because strings are
    // compared.
    if (fontFile && fontFile->bdf && (sizeOption || (pxOption && *pxOption != std::to_string(ownPixels))))
        throw UsageError("a BDF font is drawn at its own size, " + std::to_string(ownPixels) +
                         " px: leave out --size and --px");
    // Pixels are used when --px is given, or when the font has its own size and no --size
    // overrides it. With no options and no font file, sizeText becomes "12" in points; a font with
    // a 13 px strike and no size options gives "13" in pixels.
    const bool inPixels = pxOption.has_value() || (ownPixels > 0 && !sizeOption);
    const std::string sizeText =
        pxOption ? *pxOption : sizeOption ? *sizeOption : ownPixels > 0 ? std::to_string(ownPixels) : "12";
    const auto size = parseFontSize(sizeText, inPixels);
    // Both units share one pixel cap: 1000 pt at 96 dpi is about 1333 px, which matches the point
    // limit in the message.
    if (!size || pixelsOf(*size) > 1334)
        throw UsageError(inPixels ? "--px takes a whole number of pixels from 1 to 1334, not \"" + sizeText + "\""
                                  : "--size takes points from 0.75 to 1000, such as 12 or 10.5, not \"" + sizeText + "\"");
    const int sizePixels = pixelsOf(*size);
    const auto symbolName = parser.value("--name");
    // The --name value is checked here, before any drawing starts.
    if (symbolName) cSymbolArg("--name", *symbolName);
    const FontStyle style = parseStyle(parser.value("--style").value_or("regular"));

    OutputProfile profile = OutputProfile::startValues();
    if (const auto path = parser.value("--profile")) {
        // An unreadable profile is reported as such before loadProfile parses it.
        if (!readFileText(*path)) throw DotwerkError("Unable to read " + *path);
        noteInput(*path);
        profile = loadProfile(*path);
    }
    // Fixed width sets widthMode 0 and tight sets 1; without the option the profile's value
    // stands.
    if (const auto width = parser.value("--width")) {
        if (*width == "fixed")
            profile.widthMode = 0;
        else if (*width == "tight")
            profile.widthMode = 1;
        else
            throw UsageError("--width takes fixed or tight, not \"" + *width + "\"");
    }
    if (const auto v = parser.intValue("--interspace", 0, 255)) profile.interspacePixels = *v;
    if (const auto v = parser.intValue("--space", 0, 255)) profile.spacePixels = *v;
    // Down space defaults to 1 and is not part of the profile.
    const int downSpace = parser.intValue("--down-space", 0, 255).value_or(1);

    GlyphPacking packing = GlyphPacking::Horizontal;
    if (const auto o = parser.value("--orientation")) {
        if (*o == "vertical")
            packing = GlyphPacking::Vertical;
        else if (*o != "horizontal")
            throw UsageError("--orientation takes horizontal or vertical, not \"" + *o + "\"");
    }
    // --orientation is parsed first because this check needs it: 7 keeps Vertical, 0 switches to
    // VerticalPages, and either value without vertical packing is refused.
    if (const auto top = parser.value("--top-bit")) {
        if (*top != "0" && *top != "7") throw UsageError("--top-bit takes 0 or 7, not \"" + *top + "\"");
        if (packing != GlyphPacking::Vertical) throw UsageError("--top-bit goes with --orientation vertical");
        if (*top == "0") packing = GlyphPacking::VerticalPages;
    }
    const FontLayout layout = layoutArg(parser);
    const bool rle = parser.flag("--rle");
    if (rle && layout != FontLayout::Compact) throw UsageError("--rle goes with --layout compact");
    // This compares against Horizontal, so VerticalPages from --top-bit 0 is refused as well.
    if (layout != FontLayout::Table && packing != GlyphPacking::Horizontal)
        throw UsageError("--layout compact and --format gfx keep glyphs in rows: leave out --orientation vertical");
    const TextEncoding textEncoding = textEncodingArg(parser.value("--text-encoding"));
    // The 1..8 range still lets 3, 5, 6 and 7 through; isBitsPerPixel narrows the choice to 1, 2,
    // 4 or 8.
    const int bitsPerPixel = parser.intValue("--bpp", 1, 8).value_or(1);
    if (!isBitsPerPixel(bitsPerPixel)) throw UsageError("--bpp takes 1, 2, 4 or 8, not " + std::to_string(bitsPerPixel));
    if (bitsPerPixel > 1 && packing == GlyphPacking::Vertical)
        throw UsageError("--bpp " + std::to_string(bitsPerPixel) + " packs rows: it goes with --orientation horizontal");
    const bool stats = parser.flag("--stats");
    const bool sdPointer = parser.flag("--sd-pointer");
    const auto sdCard = parser.value("--sd-card");
    const std::optional<std::string> outCOption = parser.value("--out-c");
    // Without --out-c the path is empty, which writeOutputs receives as the stdout target.
    const std::string outC = outCOption.value_or("");
    const auto outH = parser.value("--out-h");
    const auto outCompanion = parser.value("--out-companion");
    // All option combinations are rejected here, before the slow drawing below.
    if (outCompanion && !sdCard) throw UsageError("--out-companion comes with --sd-card");
    if (layout != FontLayout::Table && sdCard)
        throw UsageError("--sd-card writes the FONT_INFO tables: it does not go with --layout compact or --format gfx");
    if (layout == FontLayout::Gfx && outCOption)
        throw UsageError("--format gfx writes one header: give --out-h (or nothing for stdout), not --out-c");
    if (!parser.positionals().empty())
        throw UsageError("unexpected argument " + parser.positionals().front());

    // Empty input, such as a range that maps to no codes in the set, stops here rather than
    // writing an empty font.
    const CodeList charList = textCodes(text, charset);
    if (charList.empty()) throw DotwerkError("No characters to generate: give --chars, --chars-file or --range");
    // Characters in the merged ranges are skipped because the second font draws them; codes with
    // no Unicode character count as missing.
    if (fontFile && fontFile->bdf) {
        // A BDF draws nothing for a character it lacks: say which ones rather than write empty glyphs.
        const BdfRenderer lookup(*fontFile->bdf);
        std::u32string missing;
        for (const CharCode code : charList)
            if (const auto c = charset.toUnicode(code); !c || (merged.find(*c) == std::u32string::npos && !lookup.glyphFor(*c)))
                missing += charset.drawnCharacter(code);
        if (!missing.empty()) {
            std::string list;
            // At most 20 characters are listed, each with its code point; with 23 missing, the
            // message ends with "and 3 more".
            for (std::size_t i = 0; i < missing.size() && i < 20; ++i)
                list += (i ? ", \"" : "\"") + codePointsToUtf8(missing.substr(i, 1)) + "\" (" + codePointText(missing[i]) + ")";
            throw DotwerkError(displayPath(fontFile->path) + " has no glyph for " + list +
                               (missing.size() > 20 ? " and " + std::to_string(missing.size() - 20) + " more" : ""));
        }
    }
    {
        // A glyph's cell is about 1.5 x 1.2 em; its grey map, its picture and its share of the C text
        // take some 6 bytes a pixel.
        const double em = sizePixels;
        // At 16 px a cell is 16*1.5*16*1.2 = 460.8, truncated to 460, plus 1 = 461; 200 characters
        // then need 200*461*6 = 553200 bytes plus the text length.
        const auto cell = std::uint64_t(em * 1.5 * em * 1.2) + 1;
        requireMemory(std::uint64_t(charList.size()) * cell * 6u + text.size(),
                      "a font of " + std::to_string(charList.size()) + " characters at " +
                          std::string(trimBlanks(sizeText)) + (inPixels ? " px" : " pt"));
    }

    FontChoice choice{fontName, 12, style};
    // setChoiceSize replaces the 12 with the parsed size, in points or pixels.
    setChoiceSize(choice, *size);
    choice.bitsPerPixel = bitsPerPixel;
    std::unique_ptr<TextRenderer> renderer =
        fontFile ? fontFileRenderer(*fontFile, choice) : openFontRenderer(choice, fontOption.has_value());
    if (mergeFont) {
        // A path names a file; anything else an installed family.
        std::unique_ptr<TextRenderer> second;
        std::string secondName;
        // An existing regular file is opened as a font file; any other text is an installed
        // family, and only that case fills secondName.
        if (std::filesystem::is_regular_file(*mergeFont)) {
            second = fontFileRenderer(openFontFile(*mergeFont), choice);
        } else {
            secondName = toWindows1250(*mergeFont, "--merge");
            FontChoice secondChoice = choice;
            secondChoice.name = secondName;
            second = openFontRenderer(secondChoice, true);
        }
        renderer = std::make_unique<MergedRenderer>(std::move(renderer), std::move(second), merged, secondName);
        // The combined renderer gets the same choice as the first font, so both are drawn at one
        // size and style.
        renderer->setFont(choice);
    }
    RasterOptions options;
    options.widthMode = profile.widthMode;
    options.charset = &charset;
    // The band is measured over all codes before any glyph is cut, so every glyph shares its top
    // and height; baseline is later derived from band.top.
    const Band band = measureBand(*renderer, charList, options);
    // Each glyph is cut just before it is packed, into the same storage: a large font's glyphs
    // are never all held at once.
    GlyphMeasurer measurer(*renderer, text, charList, options);

    FontCodeInput input;
    input.names = makeNameParts(fontName, sizeText, style, inPixels);
    if (symbolName) setSymbolName(input.names, *symbolName);
    input.codes = charList;
    input.charset = &charset;
    // Nobody edits the glyphs here, so each width is that of its glyph as cut.
    for (const CharCode c : charList)
        input.widths.push_back(std::max(0, measurer.box(c).width()));
    // Bits are produced on demand by index; the lambda captures measurer, band and charList by
    // reference, and all three outlive GenerujKodCTexts.
    input.glyphBits = [&](std::size_t i) { return measurer.glyphBits(charList[i], band); };
    input.glyphHeight = band.glyphHeight();
    input.downSpaceText = std::to_string(downSpace);
    input.profile = profile;
    input.packing = packing;
    input.bitsPerPixel = bitsPerPixel;
    input.sdPointer = sdPointer;
    input.binaryMode = sdCard.has_value();
    // The companion's table names the file that is written.
    input.binFileName = sdCard ? std::filesystem::path(*sdCard).filename().string() : binFileName(fontName, sizeText, style);
    input.timestamp = fontTimestamp();
    // The include path is derived from where both the source and the header are written, then
    // converted for the generated text.
    if (outH) input.headerName = toWindows1250(headerIncludePath(outC, *outH), "--out-h");
    input.layout = layout;
    input.rle = rle;
    // The baseline is the renderer's ascent measured from the band's top row.
    input.baseline = renderer->ascent() - band.top;
    input.textEncoding = textEncoding;
    FontCodeTexts out = GenerujKodCTexts(input);
    // Statistics go to stderr so they never mix with a font written to stdout.
    if (stats) {
        std::vector<std::pair<int, int>> sizes;
        for (const int width : input.widths) sizes.emplace_back(width, input.glyphHeight);
        const FontFlashCost cost = fontFlashCost(sizes, charList, packing, bitsPerPixel, profile, input.binaryMode);
        std::fprintf(stderr, "flash: %s\n", flashCostText(cost).c_str());
    }

    // All files or none: a failure never leaves a new .bin beside an old .c.
    std::vector<std::pair<std::string, std::string>> outputs;
    // The binary data is copied into a string so it can travel with the text outputs.
    if (sdCard) outputs.emplace_back(*sdCard, std::string(out.binaryFile.begin(), out.binaryFile.end()));
    if (outH) outputs.emplace_back(*outH, std::move(out.header));
    if (outCompanion) outputs.emplace_back(*outCompanion, std::move(out.companion));
    // The gfx format has no separate source: its header goes to --out-h, or to stdout under the
    // empty path; every other layout writes the source to outC.
    if (layout == FontLayout::Gfx) {
        // The one header goes where --out-h says, or to stdout.
        if (!outH) outputs.emplace_back("", std::move(out.header));
    } else {
        outputs.emplace_back(outC, std::move(out.source));
    }
    // Every file is handed over in one call, after all of them have been generated.
    writeOutputs(std::move(outputs));
    return 0;
}

} // namespace dotwerk::cli
