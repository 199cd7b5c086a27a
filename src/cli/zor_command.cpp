// SPDX-License-Identifier: GPL-3.0-or-later
// dotwerk-cli zor: pixel fonts (.lxf) from the command line: create, show and export to C.
#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FontIo.h"
#include "core/fontgen/FontHeader.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/zor/ZorAsset.h"
#include "core/zor/ZorBdf.h"
#include "core/zor/ZorExport.h"
#include "core/zor/ZorFile.h"
#include "core/zor/ZorImport.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>

namespace dotwerk::cli {

namespace {

// Every subcommand's parser gets this same text, so each help shows all the synopses.
const char* const kZorUsage = "dotwerk-cli zor new --range A-B --cell WxH [--name NAME] [--charset NAME] -o FILE.lxf\n"
                              "dotwerk-cli zor new --font-file FONT.bdf [--range A-B] [--charset NAME] -o FILE.lxf\n"
                              "dotwerk-cli zor show FILE.lxf [--code N]\n"
                              "dotwerk-cli zor export FILE.lxf [--orientation T2B|B2T|L2R|R2L] [OPTIONS]\n"
                              "dotwerk-cli zor export-bdf FILE.lxf [-o OUT.bdf]\n"
                              "dotwerk-cli zor import FILE.lxf --font NAME|--font-file FILE --size N [--baseline]\n"
                              "                       [-o OUT.lxf]";
const char* const kZorAbout = "Pixel fonts of the ZOR editor. FILE.lxf may be - for stdin where it is read.";

// Only declares the options of zor new; runNew checks which of them may go together.
void declareNew(CommandLine& cl) {
    cl.group("zor new: an empty font of the codes A..B (0..255, at most 255 characters), cells W x H (1..64)");
    cl.option("--range A-B", "the codes of the font");
    cl.option("--cell WxH", "the size of every character's cell");
    cl.option("--name NAME", "the font's name (default Untitled)");
    cl.option("--charset NAME", "what the codes stand for: cp1250 (default), cp1251 ... cp1257, iso8859-1 ... "
                                "iso8859-16, koi8-r, koi8-u, unicode (codes 0..255 are U+0000..U+00FF)");
    cl.option("--font-file FONT.bdf", "a new font of a BDF font's bitmaps as they are: its cell, baseline and "
                                      "advances; the codes of the range (default: all the BDF has in the set) take "
                                      "the glyphs of the characters they stand for (default set: the BDF's own when "
                                      "its codes fit a byte, else cp1250)");
    cl.option("-o FILE.lxf", "the font file to write");
}

void declareShow(CommandLine& cl) {
    cl.group("zor show: the characters as rows of '#' (ink) and '.', each with its code and width");
    cl.option("--code N", "only the character of code N");
}

void declareExport(CommandLine& cl) {
    cl.group("zor export: C source, the single-file table or the paired source and header (lx_fonts.h); without "
             "any output option the single-file source goes to stdout");
    cl.option("--orientation T2B|B2T|L2R|R2L", "byte orientation");
    cl.option("--range A-B", "codes to export (default: the whole font)");
    cl.option("--include-width", "single-file table: each character begins with its width byte");
    cl.option("--dollar-hex", "T2B full bytes written as $XX");
    cl.option("--down-space N", "down space of the font record (0..64, default 0)");
    cl.option("--interspace N", "pixels between characters (0..64, default 2)");
    cl.option("--space N", "pixels of the space character (0..64, default 2)");
    cl.option("--single OUT.c", "write the single-file source");
    cl.option("--paired-c OUT.c", "write the paired source");
    cl.option("--paired-h OUT.h", "write the paired header (the paired source includes it by this name)");
    cl.option("--name NAME", "the C name of the tables (default: the font's name and cell, Untitled8x8)");
    cl.option("--layout table|compact", "the paired texts: FONT_INFO tables (default), or compact: one byte array, "
                                        "characters cropped to their ink, the smallest flash");
    cl.option("--rle", "compact: characters as run lengths where that is shorter");
    cl.option("--format dotwerk|gfx", "gfx: an Adafruit GFX font header (--paired-h, or stdout); the orientation is "
                                      "then only the single-file table's (default T2B)");
    cl.option("--text-encoding cp1250|utf-8", "the generated text's comments (default cp1250)");
    cl.option("--force", "write an empty paired text over a file that holds something");
}

void declareExportBdf(CommandLine& cl) {
    cl.group("zor export-bdf: the defined characters as a BDF 2.1 font, each cropped to its ink, on the font's "
             "baseline, coded in its character set");
    cl.option("-o OUT.bdf", "the file to write (default: stdout)");
}

void declareImport(CommandLine& cl) {
    cl.group("zor import: renders every character of the font from an installed font or a font file, placed at "
             "the top left of its cell, at the size of the first character");
    cl.option("--font NAME", "the installed font family");
    cl.option("--font-file FILE", "a font file instead: BDF (drawn as it is), TrueType, OpenType, PCF");
    cl.option("--size N", "its size in points (3..64; a BDF has its own)");
    cl.option("--baseline", "keep the font's baseline: every character where the font puts it in its cell (on "
                            "the font's baseline when it came from a BDF), not moved to the top left");
    cl.option("-o OUT.lxf", "the font file to write (default: FILE.lxf itself)");
}

// Every subcommand's options in one help.
std::string zorHelp() {
    // A parser with no options gives the usage and about text; everything from its "\nOptions:"
    // heading on is cut off, so that text appears only once, at the top.
    CommandLine all(kZorUsage, kZorAbout);
    std::string text = all.helpText();
    text.erase(text.find("\nOptions:"));
    // Each subcommand gets a fresh parser, so its optionsText holds just its own group and
    // options.
    for (const auto declare : {declareNew, declareShow, declareExport, declareExportBdf, declareImport}) {
        CommandLine cl(kZorUsage, kZorAbout);
        declare(cl);
        text += "\n" + cl.optionsText();
    }
    return text;
}

// Returns the one positional argument; none or more than one is a UsageError naming the
// subcommand.
std::string singlePositional(const CommandLine& parser, const char* what) {
    const auto rest = parser.positionals();
    if (rest.size() != 1) throw UsageError(std::string("zor ") + what + " takes one font file");
    return rest[0];
}

// Loads FILE.lxf into a new model: "-" is read whole from stdin and parsed, a path goes through
// noteInput and readFontFile; either error kind is thrown again with the shown name, and a
// ZorFileError also keeps its reason.
zor::ZorModel openFont(const std::string& path) {
    zor::ZorModel model;
    const std::string shown = path == "-" ? std::string("stdin") : displayPath(path);
    try {
        // The comma runs noteInput before readFontFile in the same statement.
        if (path == "-")
            model.replaceFont(zor::parseFontFile(readInput(path)));
        else
            noteInput(path), zor::readFontFile(model, path);
    } catch (const zor::ZorFileError& e) {
        throw DotwerkError(std::string(e.what()) + "(" + shown + "): " + e.reason());
    } catch (const DotwerkError& e) {
        throw DotwerkError(std::string(e.what()) + "(" + shown + ")");
    }
    return model;
}

// The texts of the description; a range outside the font is bad usage, as the command line had it.
zor::ZorExportTexts assetFromFont(const zor::ZorModel& model, const zor::ZorAsset& asset) {
    try {
        return zor::buildZorAsset(model.font(), asset);
    } catch (const AssetOptionError&) {
        throw UsageError("--range must lie within the font's codes" + model.rangeText());
    }
}

// Builds a new font either from a BDF's bitmaps or empty from --range and --cell, then writes it;
// every usage check comes before any file is opened or written.
int runNew(const CommandLine& parser) {
    const auto range = parser.value("--range");
    const auto cell = parser.value("--cell");
    const auto output = parser.value("-o");
    const auto fontFile = parser.value("--font-file");
    const auto charset = parser.value("--charset");
    if (!parser.positionals().empty()) throw UsageError("zor new takes no file argument; use -o");
    if (!output) throw UsageError("zor new needs -o");
    std::optional<std::pair<int, int>> codes;
    // The range is checked as 0..255 in both modes; without --range, codes stays empty.
    if (range) codes = assetOption([&] { return optionRange("range", *range, 0, 255); });
    zor::ZorModel model;
    if (fontFile) {
        // --cell cannot go with --font-file, since the cell comes from the BDF.
        if (cell) throw UsageError("--cell and --font-file both set the cell: the BDF has its own");
        const FontFile file = openFontFile(*fontFile);
        // openFontFile may load other font kinds; only a BDF is taken here.
        if (!file.bdf) throw DotwerkError(displayPath(*fontFile) + " is no BDF font: zor new --font-file takes a .bdf");
        // With no --charset, a null set pointer is passed, and with no --range an empty codes, so
        // zorFontFromBdf falls back to its own defaults.
        zor::ZorFont font = zor::zorFontFromBdf(*file.bdf, charset ? &parseCharacterSet(charset) : nullptr, codes);
        // --name replaces whatever name the BDF gave the font.
        if (const auto name = parser.value("--name")) font.name = *name;
        model.replaceFont(std::move(font));
    } else {
        // This check guarantees that codes holds a value when it is used below.
        if (!range || !cell) throw UsageError("zor new needs --range and --cell, or --font-file");
        const auto [width, height] = parseSizeArg("--cell", *cell, zor::kMaxCellSize);
        zor::ZorFont font = zor::makeFont(codes->first, codes->second, width, height,
                                          parser.value("--name").value_or("Untitled"));
        // parseCharacterSet gets the optional as it is, even when --charset was not given.
        font.charset = &parseCharacterSet(charset);
        model.replaceFont(std::move(font));
    }
    // The file is written only once the model is complete, so a failure above leaves no file
    // behind.
    zor::writeFontFile(model, *output);
    return 0;
}

// Without -o, the empty path sends the BDF text to stdout.
int runExportBdf(const CommandLine& parser) {
    const zor::ZorModel model = openFont(singlePositional(parser, "export-bdf"));
    writeOutput(parser.value("-o").value_or(""), writeBdf(zor::bdfFromZorFont(model.font())));
    return 0;
}

int runShow(const CommandLine& parser) {
    // intValue limits --code to 0..255 before the font is opened.
    const auto code = parser.intValue("--code", 0, 255);
    const std::string path = singlePositional(parser, "show");
    const zor::ZorModel model = openFont(path);
    const zor::ZorFont& font = model.font();
    // A --code inside 0..255 but outside the font's codes is an error, not an empty listing.
    if (code && !font.containsCode(*code))
        throw DotwerkError("Code " + std::to_string(*code) + " is not in the font (" + model.rangeText() +
                           " )");

    std::string out = "font " + font.name + ":" + model.sizeText() + "," + model.rangeText() + "," +
                      model.countText() + " chars\n";
    // Walks every code from firstCode to lastCode inclusive; with --code, every other code is
    // skipped, so at most one character is listed.
    for (int c = font.firstCode; c <= font.lastCode(); ++c) {
        if (code && c != *code) continue;
        const zor::ZorChar& ch = font.charOf(c);
        out += "\ncode " + std::to_string(c) + " width " + std::to_string(ch.width()) +
               (ch.defined ? " defined" : "") + (ch.marked ? " marked" : "") + "\n";
        // Rows run over the pixel height, but columns stop at the character's width, so each row
        // shows only as many columns as the character is wide.
        for (int y = 0; y < ch.pixels.height(); ++y) {
            for (int x = 0; x < ch.width(); ++x)
                out += ch.pixels.pixel(x, y) ? '#' : '.';
            out += '\n';
        }
    }
    writeOutput("", out);
    return 0;
}

// Reads the export options into a ZorAsset, builds all texts from the font, then writes either one
// text to stdout or the requested files together.
int runExport(const CommandLine& parser) {
    AssetOptions options = takeAssetOptions(parser, zor::zorExportOptionKeys());
    // The font path goes in front as "input", as in the rgb command.
    options.insert(options.begin(), {"input", singlePositional(parser, "export")});
    const zor::ZorAsset asset = assetFromOptions<zor::ZorAsset>(options);

    const zor::ZorModel model = openFont(asset.input);
    const zor::ZorExportTexts texts = assetFromFont(model, asset);
    // With no output option, a GFX layout prints the paired header and every other layout prints
    // the single-file source.
    if (asset.single.empty() && asset.pairedC.empty() && asset.pairedH.empty()) {
        writeOutput("", asset.layout == FontLayout::Gfx ? texts.pairedHeader : texts.singleSource);
        return 0;
    }
    // A font without defined characters gives empty paired texts; they never replace a file that
    // holds something unless asked to.
    const bool emptyFont = texts.pairedHeader.empty();
    std::vector<std::pair<std::string, std::string>> outputs;
    // Checks and queues one target: empty targets are skipped, and the overwrite guard applies
    // only to paired texts of an empty font written to a real file without --force; a refusal
    // throws before writeOutputs runs, so no file is touched.
    auto add = [&](const std::string& target, const std::string& text, bool paired) {
        if (target.empty()) return;
        if (paired && emptyFont && !asset.force && target != "-") {
            const auto old = readFileText(target);
            if (old && !old->empty())
                throw DotwerkError("the font has no defined characters in the range, so " + displayPath(target) +
                                   " would be replaced by an empty text; nothing was written (--force writes it)");
        }
        outputs.emplace_back(target, text);
    };
    // The single-file source is queued without the guard, even for an empty font.
    add(asset.single, texts.singleSource, false);
    add(asset.pairedC, texts.pairedSource, true);
    add(asset.pairedH, texts.pairedHeader, true);
    writeOutputs(outputs);
    return 0;
}

// Renders every character of an existing .lxf from an installed font or a font file, then writes
// the result to -o or back to FILE.lxf.
int runImport(const CommandLine& parser) {
    const auto fontName = parser.value("--font");
    const auto fontFile = parser.value("--font-file");
    const auto size = parser.intValue("--size", zor::kMinImportSize, zor::kMaxImportSize);
    const auto output = parser.value("-o");
    // Exactly one of --font and --font-file must be given.
    if (fontName && fontFile) throw UsageError("--font and --font-file both name the font: choose one");
    if (!fontName && !fontFile) throw UsageError("zor import needs --font or --font-file");
    // The font file is opened before the size check, because a BDF is allowed to go without
    // --size.
    const std::optional<FontFile> file = fontFile ? std::optional<FontFile>(openFontFile(*fontFile)) : std::nullopt;
    if (!size && !(file && file->bdf)) throw UsageError("zor import needs --size");
    const std::string path = singlePositional(parser, "import");
    // A font read from stdin has no file to write back to, so -o is required.
    if (path == "-" && !output) throw UsageError("zor import - reads stdin: give -o OUT.lxf");
    zor::ZorModel model = openFont(path);
    zor::ZorImportState state;
    bool ok = true;
    // A font file's family name is converted too, but a failed conversion stops the command only
    // for --font.
    state.fontName = utf8ToCp1250(file ? file->family : *fontName, &ok);
    if (!ok && fontName) throw DotwerkError("--font holds characters that Windows-1250 cannot represent");
    // Without --size, which only a BDF may omit, the point size is set to kMinImportSize.
    state.pointSize = size.value_or(zor::kMinImportSize);
    state.keepBaseline = parser.flag("--baseline");
    if (file) {
        const auto renderer = fontFileRenderer(*file, FontChoice{state.fontName, state.pointSize, FontStyle::Regular});
        zor::importAllChars(model, *renderer, state, 0);
    } else {
        // With no font file, the installed family named by --font is rendered.
        importZorCharacters(model, state);
    }
    // Without -o, the input file itself is overwritten.
    zor::writeFontFile(model, output ? *output : path);
    return 0;
}

} // namespace

// No arguments print the help on stderr with status 2; --help or -h as the first word prints it on
// stdout with status 0.
int runZor(const std::vector<std::string>& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        const std::string help = zorHelp();
        std::fputs(help.c_str(), args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    // One row for each subcommand: its name, the function that declares its options and the one
    // that runs it.
    struct Sub {
        const char* name;
        void (*declare)(CommandLine&);
        int (*run)(const CommandLine&);
    };
    const Sub subs[] = {{"new", declareNew, runNew},
                        {"show", declareShow, runShow},
                        {"export", declareExport, runExport},
                        {"export-bdf", declareExportBdf, runExportBdf},
                        {"import", declareImport, runImport}};
    for (const auto& sub : subs) {
        if (args[0] != sub.name) continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // A --help or -h anywhere after the subcommand, even where an option value stands, prints
        // the combined help instead of running.
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
            std::find(rest.begin(), rest.end(), "-h") != rest.end()) {
            const std::string help = zorHelp();
            std::fputs(help.c_str(), stdout);
            return 0;
        }
        CommandLine parser(kZorUsage, kZorAbout);
        sub.declare(parser);
        // Unlike in runRgb, the result of parse is not checked before the subcommand runs.
        parser.parse(rest);
        return sub.run(parser);
    }
    // A first word that names no subcommand gets the help on stderr and status 2.
    const std::string help = zorHelp();
    std::fprintf(stderr, "dotwerk-cli zor: unknown subcommand \"%s\"\n\n%s", args[0].c_str(), help.c_str());
    return 2;
}

} // namespace dotwerk::cli
