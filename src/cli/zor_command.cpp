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

const char* const kZorUsage = "dotwerk-cli zor new --range A-B --cell WxH [--name NAME] -o FILE.lxf\n"
                              "dotwerk-cli zor show FILE.lxf [--code N]\n"
                              "dotwerk-cli zor export FILE.lxf [--orientation T2B|B2T|L2R|R2L] [OPTIONS]\n"
                              "dotwerk-cli zor import FILE.lxf --font NAME --size N [-o OUT.lxf]";
const char* const kZorAbout = "Pixel fonts of the ZOR editor. FILE.lxf may be - for stdin where it is read.";

void declareNew(CommandLine& cl) {
    cl.group("zor new: an empty font of the codes A..B (0..255, at most 255 characters), cells W x H (1..64)");
    cl.option("--range A-B", "the codes of the font");
    cl.option("--cell WxH", "the size of every character's cell");
    cl.option("--name NAME", "the font's name (default Untitled)");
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

void declareImport(CommandLine& cl) {
    cl.group("zor import: renders every character of the font from an installed font, placed at the top left "
             "of its cell, at the size of the first character");
    cl.option("--font NAME", "the installed font family");
    cl.option("--size N", "its size in points (3..64)");
    cl.option("-o OUT.lxf", "the font file to write (default: FILE.lxf itself)");
}

// Every subcommand's options in one help.
std::string zorHelp() {
    CommandLine all(kZorUsage, kZorAbout);
    std::string text = all.helpText();
    text.erase(text.find("\nOptions:"));
    for (const auto declare : {declareNew, declareShow, declareExport, declareImport}) {
        CommandLine cl(kZorUsage, kZorAbout);
        declare(cl);
        text += "\n" + cl.optionsText();
    }
    return text;
}

std::pair<int, int> parseRange(const std::string& text) {
    const auto dash = text.find('-');
    if (dash == std::string::npos)
        throw UsageError("--range takes A-B, such as 32-127, not \"" + text + "\"");
    return {parseIntArg("--range", text.substr(0, dash), 0, 255),
            parseIntArg("--range", text.substr(dash + 1), 0, 255)};
}

std::string singlePositional(const CommandLine& parser, const char* what) {
    const auto rest = parser.positionals();
    if (rest.size() != 1) throw UsageError(std::string("zor ") + what + " takes one font file");
    return rest[0];
}

zor::ZorModel openFont(const std::string& path) {
    zor::ZorModel model;
    const std::string shown = path == "-" ? std::string("stdin") : displayPath(path);
    try {
        if (path == "-")
            model.replaceFont(zor::parseFontFile(readInput(path)));
        else
            zor::readFontFile(model, path);
    } catch (const zor::ZorFileError& e) {
        throw DotwerkError(std::string(e.what()) + "(" + shown + "): " + e.reason());
    } catch (const DotwerkError& e) {
        throw DotwerkError(std::string(e.what()) + "(" + shown + ")");
    }
    return model;
}

int runNew(const CommandLine& parser) {
    const auto range = parser.value("--range");
    const auto cell = parser.value("--cell");
    const auto output = parser.value("-o");
    const std::string name = parser.value("--name").value_or("Untitled");
    if (!range || !cell || !output) throw UsageError("zor new needs --range, --cell and -o");
    if (!parser.positionals().empty()) throw UsageError("zor new takes no file argument; use -o");
    const auto [first, last] = parseRange(*range);
    const auto [width, height] = parseSizeArg("--cell", *cell, zor::kMaxCellSize);
    zor::ZorModel model;
    model.newFont(first, last, width, height, name);
    zor::writeFontFile(model, *output);
    return 0;
}

int runShow(const CommandLine& parser) {
    const auto code = parser.intValue("--code", 0, 255);
    const std::string path = singlePositional(parser, "show");
    const zor::ZorModel model = openFont(path);
    const zor::ZorFont& font = model.font();
    if (code && !font.containsCode(*code))
        throw DotwerkError("Code " + std::to_string(*code) + " is not in the font (" + model.rangeText() +
                           " )");

    std::string out = "font " + font.name + ":" + model.sizeText() + "," + model.rangeText() + "," +
                      model.countText() + " chars\n";
    for (int c = font.firstCode; c <= font.lastCode(); ++c) {
        if (code && c != *code) continue;
        const zor::ZorChar& ch = font.charOf(c);
        out += "\ncode " + std::to_string(c) + " width " + std::to_string(ch.width()) +
               (ch.defined ? " defined" : "") + (ch.marked ? " marked" : "") + "\n";
        for (int y = 0; y < ch.pixels.height(); ++y) {
            for (int x = 0; x < ch.width(); ++x)
                out += ch.pixels.pixel(x, y) ? '#' : '.';
            out += '\n';
        }
    }
    writeOutput("", out);
    return 0;
}

int runExport(const CommandLine& parser) {
    zor::ZorExportOptions options;
    options.layout = layoutArg(parser);
    // The layouts that crop characters to their ink pack rows of their own; the orientation is then
    // only the single-file table's.
    const auto orientationText = parser.value("--orientation").value_or(options.layout == FontLayout::Table ? "" : "T2B");
    if (orientationText.empty()) throw UsageError("zor export needs --orientation T2B|B2T|L2R|R2L");
    zor::ByteOrientation orientation;
    if (orientationText == "T2B")
        orientation = zor::ByteOrientation::T2B;
    else if (orientationText == "B2T")
        orientation = zor::ByteOrientation::B2T;
    else if (orientationText == "L2R")
        orientation = zor::ByteOrientation::L2R;
    else if (orientationText == "R2L")
        orientation = zor::ByteOrientation::R2L;
    else
        throw UsageError("--orientation takes T2B, B2T, L2R or R2L, not \"" + orientationText + "\"");

    options.includeWidth = parser.flag("--include-width");
    options.dollarHex = parser.flag("--dollar-hex");
    options.downSpace = parser.intValue("--down-space", 0, 64).value_or(0);
    options.interspace = parser.intValue("--interspace", 0, 64).value_or(2);
    options.space = parser.intValue("--space", 0, 64).value_or(2);
    const auto range = parser.value("--range");
    const auto single = parser.value("--single");
    const auto pairedC = parser.value("--paired-c");
    const auto pairedH = parser.value("--paired-h");
    const bool force = parser.flag("--force");
    if (const auto name = parser.value("--name")) options.name = cSymbolArg("--name", *name);
    options.rle = parser.flag("--rle");
    if (options.rle && options.layout != FontLayout::Compact) throw UsageError("--rle goes with --layout compact");
    options.textEncoding = textEncodingArg(parser.value("--text-encoding"));
    if (options.layout == FontLayout::Gfx && pairedC)
        throw UsageError("--format gfx writes one header: give --paired-h, not --paired-c");
    if (pairedH) {
        bool ok = true;
        options.headerName = utf8ToCp1250(headerIncludePath(pairedC.value_or(""), *pairedH), &ok);
        if (!ok) throw DotwerkError("--paired-h: the header's name holds characters Windows-1250 cannot represent");
    }
    const std::string path = singlePositional(parser, "export");

    const zor::ZorModel model = openFont(path);
    const zor::ZorFont& font = model.font();
    int from = font.firstCode, to = font.lastCode();
    if (range) {
        std::tie(from, to) = parseRange(*range);
        if (from > to || !font.containsCode(from) || !font.containsCode(to))
            throw UsageError("--range must lie within the font's codes" + model.rangeText());
    }
    const zor::ZorExportTexts texts = zor::buildCExport(font, options, orientation, from, to);
    if (!single && !pairedC && !pairedH) {
        writeOutput("", options.layout == FontLayout::Gfx ? texts.pairedHeader : texts.singleSource);
        return 0;
    }
    // A font without defined characters gives empty paired texts; they never replace a file that
    // holds something unless asked to.
    const bool emptyFont = texts.pairedHeader.empty();
    std::vector<std::pair<std::string, std::string>> outputs;
    auto add = [&](const std::optional<std::string>& target, const std::string& text, bool paired) {
        if (!target) return;
        if (paired && emptyFont && !force && !target->empty() && *target != "-") {
            const auto old = readFileText(*target);
            if (old && !old->empty())
                throw DotwerkError("the font has no defined characters in the range, so " + displayPath(*target) +
                                   " would be replaced by an empty text; nothing was written (--force writes it)");
        }
        outputs.emplace_back(*target, text);
    };
    add(single, texts.singleSource, false);
    add(pairedC, texts.pairedSource, true);
    add(pairedH, texts.pairedHeader, true);
    writeOutputs(outputs);
    return 0;
}

int runImport(const CommandLine& parser) {
    const auto fontName = parser.value("--font");
    const auto size = parser.intValue("--size", zor::kMinImportSize, zor::kMaxImportSize);
    const auto output = parser.value("-o");
    if (!fontName || !size) throw UsageError("zor import needs --font and --size");
    const std::string path = singlePositional(parser, "import");
    if (path == "-" && !output) throw UsageError("zor import - reads stdin: give -o OUT.lxf");
    zor::ZorModel model = openFont(path);
    zor::ZorImportState state;
    bool ok = true;
    state.fontName = utf8ToCp1250(*fontName, &ok);
    if (!ok) throw DotwerkError("--font holds characters that Windows-1250 cannot represent");
    state.pointSize = *size;
    importZorCharacters(model, state);
    zor::writeFontFile(model, output ? *output : path);
    return 0;
}

} // namespace

int runZor(const std::vector<std::string>& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        const std::string help = zorHelp();
        std::fputs(help.c_str(), args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    struct Sub {
        const char* name;
        void (*declare)(CommandLine&);
        int (*run)(const CommandLine&);
    };
    const Sub subs[] = {{"new", declareNew, runNew},
                        {"show", declareShow, runShow},
                        {"export", declareExport, runExport},
                        {"import", declareImport, runImport}};
    for (const auto& sub : subs) {
        if (args[0] != sub.name) continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
            std::find(rest.begin(), rest.end(), "-h") != rest.end()) {
            const std::string help = zorHelp();
            std::fputs(help.c_str(), stdout);
            return 0;
        }
        CommandLine parser(kZorUsage, kZorAbout);
        sub.declare(parser);
        parser.parse(rest);
        return sub.run(parser);
    }
    const std::string help = zorHelp();
    std::fprintf(stderr, "dotwerk-cli zor: unknown subcommand \"%s\"\n\n%s", args[0].c_str(), help.c_str());
    return 2;
}

} // namespace dotwerk::cli
