// SPDX-License-Identifier: GPL-3.0-or-later
// dotwerk-cli mono / hex: the graphics tab's writers and its HEX reader without the window.

#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PictureIo.h"
#include "core/mono/DisplayPresets.h"
#include "core/mono/Dithering.h"
#include "core/mono/FormatGuess.h"
#include "core/mono/FrameTables.h"
#include "core/mono/HexReader.h"
#include "core/mono/MonoAsset.h"
#include "core/mono/MonoOutput.h"
#include "core/mono/WorkingPicture.h"
#include "core/rgb/RgbFormat.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace dotwerk::cli {

namespace {

// Declares only the option names, groups and help texts; their values are read and checked later,
// when takeAssetOptions collects them from the parsed line.
void declareMono(CommandLine& cl) {
    cl.group("Picture");
    cl.option("--size WxH", "stretch the picture to W x H first (nearest neighbour)");
    cl.option("--zoom PCT", "scale the picture to PCT per cent first (1 to 100, default 100)");
    cl.option("--crop X,Y", "with --size: take W x H pixels from X,Y of the (zoomed) picture instead of stretching "
                            "it (parts outside the picture come out white)");
    cl.option("--level 0xBBGGRR", "black/white level: pixels at least as bright as this colour turn white (ink), "
                                  "darker ones black (default 0x8F8F8F, a grey of 143)");
    cl.option("--dither none|fs|atkinson|bayer4",
              "dithering instead of the level rule: Floyd-Steinberg, Atkinson or Bayer 4x4, an area as bright as "
              "the level half white (default none)");
    cl.option("--white-background", "mono - white background: light pixels become black ink on white");
    cl.option("--colours blue-yellow|blue|white", "the display colours a BMP file is painted in (default "
                                                  "blue-yellow: cyan ink, the top 16 rows yellow)");
    cl.option("--frames", "every frame of an animated GIF with the same settings: C text with one table per frame "
                          "(NAME_0, NAME_1, ...), a pointer table NAME and NAME_count; with bin or bmp one file per "
                          "frame, -o OUT.bin giving OUT_0.bin, OUT_1.bin, ...");
    cl.group("Display");
    cl.option("--display NAME", "the size, orientation, inversion and header a display or library wants (see "
                                "--list-displays); --size and --orientation given as well win");
    cl.option("--list-displays", "list the display presets with the addressing mode each assumes");
    cl.group("Bytes");
    cl.option("--orientation T2B|B2T|L2R|R2L", "byte orientation (default T2B)");
    cl.option("--inverted", "every bit the opposite of its pixel");
    cl.option("--no-header", "leave out the five-byte header");
    cl.option("--rle", "RLE-compress the bytes (c and bin); a warning when that makes them larger");
    cl.group("Output");
    cl.option("--format c|bin|bmp", "C table text (default), raw bytes, or the picture as BMP");
    cl.option("--name NAME", "the C table's name (default picture)");
    cl.option("--text-encoding cp1250|utf-8", "the C text's encoding (default cp1250)");
    cl.option("-o OUT", "output file; C text and bytes go to stdout without it");
}

// These help texts are what hex --help shows; runHex and runHexGuess read the values and check
// that they fit together.
void declareHex(CommandLine& cl) {
    cl.group("Drawing");
    cl.option("--width W", "the picture's width");
    cl.option("--height H", "the picture's height");
    cl.option("--orientation horizontal|vertical",
              "horizontal (rows, bit 7 first; default) or vertical (8-row pages, bit 0 on top)");
    cl.option("-o OUT.png", "the PNG to write");
    cl.group("Guessing");
    cl.option("--guess", "find the layout from the table alone: our five-byte header (plain or RLE) gives the "
                         "width, otherwise every width the byte count allows is tried in all four orientations; "
                         "prints the best candidates, best first, and writes the best as PNG with -o. A whole "
                         "declaration may be pasted.");
    cl.option("--candidates N", "how many candidates to print (default 5)");
}

// As the picture import reads them: RGB data files by their ending, everything else by the decoders.
Picture readInputPicture(const std::string& path, PictureSize stretchTo, const SizeCheck& checkSize = {}) {
    // Stdin, given as -, always goes to the picture decoders, because an RGB data file is
    // recognised by its path. The size check travels with the path to whichever reader runs.
    if (path != "-" && rgbInputKind(path) == RgbInputKind::RgbData) return readRgbInput(path, stretchTo, checkSize);
    return readPicture(path, stretchTo, checkSize);
}

// OUT.bin and frame 2 give OUT_2.bin.
std::string framePath(const std::string& out, std::size_t frame) {
    // The ending counts only when its dot comes after the last separator and is not the first
    // character of that name: out/pic.bin with frame 2 gives out/pic_2.bin, while out/.bin gives
    // out/.bin_2 and dir.v2/out gives dir.v2/out_2.
    const auto slash = out.find_last_of("/\\");
    const auto dot = out.rfind('.');
    const bool hasEnding = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasEnding ? out.substr(0, dot) : out;
    return stem + "_" + std::to_string(frame) + (hasEnding ? out.substr(dot) : std::string());
}

// mono --frames: every frame packed with the same settings.
int writeFrames(const MonoAsset& asset) {
    // Every frame is read and packed with the same asset settings. C text comes back as one file,
    // files.front(), holding all tables, so it is written once and may go to stdout.
    const auto frames = buildMonoFrames(readPictureFrames(asset.input), asset);
    printWarnings("mono", frames.warnings);
    if (asset.format == MonoFormat::CText) {
        writeOutput(asset.out, frames.files.front());
        return 0;
    }
    for (std::size_t i = 0; i < frames.pictures.size(); ++i)
        writeOutput(framePath(asset.out, i),
                    asset.format == MonoFormat::Bmp ? encodeBmp(frames.pictures[i].picture()) : frames.files[i]);
    return 0;
}

} // namespace

// The order matters: --list-displays is answered before any asset option is read, and the output
// checks run before the input is touched, so a bad combination fails as a usage error with nothing
// read or written.
int runMono(const std::vector<std::string>& args) {
    CommandLine parser("dotwerk-cli mono INPUT [OPTIONS] [-o OUT]\ndotwerk-cli mono --list-displays",
                       "Writes a picture (BMP, JPEG, PNG, GIF, ICO, WebP, .rg8, .rg5) as a packed monochrome "
                       "table, as the graphics tab does. INPUT is a file, or - for stdin.");
    declareMono(parser);
    // When parse returns false, the command ends with exit code 0 and does nothing else.
    if (!parser.parse(args)) return 0;
    if (parser.flag("--list-displays")) {
        // The list needs no picture, so a stray INPUT is a usage error rather than being ignored.
        if (!parser.positionals().empty()) throw UsageError("--list-displays takes no INPUT");
        std::string list;
        for (const auto& preset : displayPresets())
            list += wrapText(describeDisplayPreset(preset), kHelpWidth, 0, 4) + "\n";
        std::fputs(list.c_str(), stdout);
        return 0;
    }
    AssetOptions options = takeAssetOptions(parser, monoOptionKeys());
    const auto inputs = parser.positionals();
    if (inputs.size() != 1) throw UsageError("mono takes one INPUT picture");
    // INPUT joins the options as the first pair, under the key input, so the asset is built from a
    // single key/value list.
    options.insert(options.begin(), {"input", inputs[0]});
    const MonoAsset asset = assetFromOptions<MonoAsset>(options);
    const bool toStdout = asset.out.empty() || asset.out == "-";
    // BMP is binary and needs a file. C text with --frames is one text and may go to stdout, but
    // raw bytes with --frames need a file name from which to derive one name per frame.
    if (asset.format == MonoFormat::Bmp && toStdout) throw UsageError("--format bmp needs -o FILE");
    if (asset.frames && asset.format == MonoFormat::Binary && toStdout)
        throw UsageError("--frames --format bin needs -o FILE (one file per frame)");
    if (asset.frames) return writeFrames(asset);

    // A plain stretch is done by the reader on the way, without a full-size copy; the description
    // then finds the picture at its size already. Without a size the picture is taken at its own:
    // one too large to pack is refused by the size its header declares, before it is decoded.
    const bool readerStretches = asset.size && asset.zoom == 100 && !asset.crop;
    // The declared size is checked only when it will also be the packed size; any --size or zoom
    // changes the dimensions before packing, so the header says nothing about them then.
    const SizeCheck packable = [&](int width, int height) {
        if (!asset.size && asset.zoom == 100) checkPictureSize(width, height);
    };
    const Picture source =
        readInputPicture(asset.input, readerStretches ? PictureSize(*asset.size) : std::nullopt, packable);
    MonoAssetOutput output = buildMonoAsset(source, asset);
    printWarnings("mono", output.warnings);
    // BMP output paints the worked picture; C text and raw bytes are the packed bytes, moved into
    // the writer.
    writeOutput(asset.out, asset.format == MonoFormat::Bmp ? encodeBmp(output.picture.picture()) : std::move(output.bytes));
    return 0;
}

namespace {

// hex --guess: the candidates, best first, one a line; the best drawn as PNG.
int runHexGuess(const CommandLine& parser) {
    // Guessing finds the layout itself, so an explicit width, height or orientation is refused
    // rather than ignored.
    if (parser.value("--width") || parser.value("--height") || parser.value("--orientation"))
        throw UsageError("--guess finds the size and orientation itself: leave out --width, --height and "
                         "--orientation");
    const auto count = parser.intValue("--candidates", 1, 100);
    const std::string out = parser.value("-o").value_or("");
    const auto inputs = parser.positionals();
    if (inputs.size() != 1) throw UsageError("hex takes one INPUT file (or - for stdin)");
    // The table text is turned into bytes first, so a whole pasted declaration is accepted; the
    // candidates come back ordered best first, and at most count of them (five by default) are
    // listed.
    const auto candidates = guessFormat(parseTableBytes(readInput(inputs[0])), std::size_t(count.value_or(5)));
    std::string list;
    for (const auto& c : candidates) list += c.describe() + "\n";
    std::fputs(list.c_str(), stdout);
    if (!out.empty() && out != "-") {
        const BitImage best = candidates.front().picture();
        Picture picture(best.width(), best.height(), kBlack);
        for (int y = 0; y < best.height(); ++y)
            for (int x = 0; x < best.width(); ++x)
                if (best.pixel(x, y)) picture.setPixel(x, y, kWhite);
        writePng(picture, out);
    }
    return 0;
}

} // namespace

// The checks run in a fixed order: one INPUT, then width and height, orientation and -o, then the
// size limit, all before the input is read.
int runHex(const std::vector<std::string>& args) {
    CommandLine parser("dotwerk-cli hex INPUT --width W --height H [--orientation horizontal|vertical] -o OUT.png\n"
                       "dotwerk-cli hex INPUT --guess [--candidates N] [-o BEST.png]",
                       "Draws a byte table pasted from C source (0x.. values separated by commas) into a blank "
                       "W x H picture and writes it as PNG, ink white on black. INPUT is a file, or - for stdin. "
                       "A bad token stops the drawing: the picture up to it is written, the error goes to "
                       "stderr, exit 1.");
    declareHex(parser);
    if (!parser.parse(args)) return 0;
    if (parser.flag("--guess")) return runHexGuess(parser);
    // Both sides are read with the range 1 to kMaxPictureSide; when one is not given it stays
    // empty, and the check below refuses it.
    const auto width = parser.intValue("--width", 1, kMaxPictureSide);
    const auto height = parser.intValue("--height", 1, kMaxPictureSide);
    const std::string orientation = parser.value("--orientation").value_or("horizontal");
    const std::string out = parser.value("-o").value_or("");
    const auto inputs = parser.positionals();
    if (inputs.size() != 1) throw UsageError("hex takes one INPUT file (or - for stdin)");
    if (!width || !height) throw UsageError("hex needs --width and --height");
    if (orientation != "horizontal" && orientation != "vertical")
        throw UsageError("--orientation takes horizontal or vertical, not \"" + orientation + "\"");
    if (out.empty() || out == "-") throw UsageError("hex needs -o OUT.png");
    // The two sides are checked together here, before the input is read or the canvas is made.
    checkPictureSize(*width, *height);

    const std::string text = readInput(inputs[0]);
    Picture picture(*width, *height, kBlack);
    // The table is drawn into the black canvas with white ink. On a bad token, reading stops and
    // the result holds its offset, the token and how many bytes were read.
    const auto result = readHexTable(
        text, *width, orientation == "vertical" ? HexOrientation::Vertical : HexOrientation::Horizontal,
        picture, kWhite, kBlack);
    // The PNG is written before the error is looked at, so a table with a bad token still leaves
    // the picture drawn up to that token.
    writePng(picture, out);
    if (result.error) {
        const std::size_t offset = std::min(result.errorOffset, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n');
        std::fprintf(stderr,
                     "dotwerk-cli hex: value %d of the table, \"%s\" on line %ld, is not a hexadecimal byte such "
                     "as 0x1F; the picture up to it was written\n",
                     result.bytesRead + 1, result.errorToken.c_str(), long(line));
        return 1;
    }
    return 0;
}

} // namespace dotwerk::cli
