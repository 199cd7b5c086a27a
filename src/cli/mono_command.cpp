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

void declareMono(CommandLine& cl) {
    cl.group("Picture");
    cl.option("--size WxH", "stretch the picture to W x H first (nearest neighbour)");
    cl.option("--level 0xBBGGRR", "black/white level, blue in the high byte (default 0x8F8F8F)");
    cl.option("--dither none|fs|atkinson|bayer4",
              "dithering by luminance with the level as threshold: Floyd-Steinberg, Atkinson or Bayer 4x4 "
              "(default none: the level rule alone)");
    cl.option("--white-background", "mono - white background: light pixels become black ink on white");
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

ByteOrientation parseOrientation(const std::string& text) {
    if (text == "T2B") return ByteOrientation::T2B;
    if (text == "B2T") return ByteOrientation::B2T;
    if (text == "L2R") return ByteOrientation::L2R;
    if (text == "R2L") return ByteOrientation::R2L;
    throw UsageError("--orientation takes T2B, B2T, L2R or R2L, not \"" + text + "\"");
}

std::uint32_t parseLevel(const std::string& text) {
    const bool hex = text.size() > 2 && (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0);
    const std::string digits = hex ? text.substr(2) : text;
    std::uint64_t value = 0;
    bool ok = !digits.empty() && digits.size() <= 10;
    for (const char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            ok = false;
        else
            value = value * (hex ? 16 : 10) + std::uint64_t(d);
    }
    if (!ok || value > 0xFFFFFF)
        throw UsageError("--level takes a colour 0xBBGGRR up to 0xFFFFFF, not \"" + text + "\"");
    return std::uint32_t(value);
}

// As the picture import reads them: RGB data files by their ending, everything else by the decoders.
Picture readInputPicture(const std::string& path, PictureSize stretchTo, const SizeCheck& checkSize) {
    if (path != "-" && rgbInputKind(path) == RgbInputKind::RgbData) return readRgbInput(path, stretchTo, checkSize);
    return readPicture(path, stretchTo, checkSize);
}

std::string toText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Dithered photos compress badly: say so when RLE makes the bytes more, not fewer.
void warnWhenRleGrows(const MonoOutput& output, const std::string& what = "the data") {
    if (!output.compressed || output.streamLength <= output.packedLength) return;
    std::fprintf(stderr,
                 "dotwerk-cli mono: warning: RLE makes %s larger: %zu bytes against %zu packed; leave out --rle\n",
                 what.c_str(), output.streamLength, output.packedLength);
}

// OUT.bin and frame 2 give OUT_2.bin.
std::string framePath(const std::string& out, std::size_t frame) {
    const auto slash = out.find_last_of("/\\");
    const auto dot = out.rfind('.');
    const bool hasEnding = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasEnding ? out.substr(0, dot) : out;
    return stem + "_" + std::to_string(frame) + (hasEnding ? out.substr(dot) : std::string());
}

// mono --frames: every frame packed with the same settings.
template <typename Prepare>
int writeFrames(const std::string& input, const std::string& out, const std::string& format,
                MonoOutputSettings settings, TextEncoding textEncoding, const Prepare& prepare) {
    std::vector<WorkingPicture> pictures;
    for (auto& frame : readPictureFrames(input)) pictures.push_back(prepare(std::move(frame)));
    for (const auto& p : pictures)
        if (p.width() != pictures.front().width() || p.height() != pictures.front().height())
            throw DotwerkError("The frames of " + displayPath(input) + " differ in size; give --size WxH");
    settings.widthText = std::to_string(pictures.front().width());
    settings.heightText = std::to_string(pictures.front().height());
    std::vector<BitImage> bits;
    for (const auto& p : pictures) bits.push_back(toMonoBitmap(p.picture()));
    if (settings.rle)
        for (std::size_t i = 0; i < bits.size(); ++i)
            warnWhenRleGrows(buildMonoOutput(bits[i].view(), settings), "frame " + std::to_string(i));
    if (format == "c") {
        writeOutput(out, encodeText(joinCrlf(buildFrameTables(bits, settings)), textEncoding));
        return 0;
    }
    // Build every output first, so that a frame that cannot be packed leaves no files behind.
    std::vector<std::string> outputs;
    if (format == "bin")
        for (const auto& b : bits) outputs.push_back(toText(buildMonoOutput(b.view(), settings).bytes));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (format == "bmp")
            writeOutput(framePath(out, i), encodeBmp(pictures[i].picture()));
        else
            writeOutput(framePath(out, i), outputs[i]);
    }
    return 0;
}

} // namespace

int runMono(const std::vector<std::string>& args) {
    CommandLine parser("dotwerk-cli mono INPUT [OPTIONS] [-o OUT]\ndotwerk-cli mono --list-displays",
                       "Writes a picture (BMP, JPEG, PNG, GIF, ICO, WebP, .rg8, .rg5) as a packed monochrome "
                       "table, as the graphics tab does. INPUT is a file, or - for stdin.");
    declareMono(parser);
    if (!parser.parse(args)) return 0;
    if (parser.flag("--list-displays")) {
        if (!parser.positionals().empty()) throw UsageError("--list-displays takes no INPUT");
        std::string list;
        for (const auto& preset : displayPresets())
            list += wrapText(describeDisplayPreset(preset), kHelpWidth, 0, 4) + "\n";
        std::fputs(list.c_str(), stdout);
        return 0;
    }
    const auto displayName = parser.value("--display");
    auto size = parser.value("--size");
    const auto level = parser.value("--level");
    const auto dither = parser.value("--dither");
    const bool whiteBackground = parser.flag("--white-background");
    const auto orientation = parser.value("--orientation");
    const bool inverted = parser.flag("--inverted");
    const bool noHeader = parser.flag("--no-header");
    const bool rle = parser.flag("--rle");
    const bool frames = parser.flag("--frames");
    const std::string format = parser.value("--format").value_or("c");
    const auto name = parser.value("--name");
    const TextEncoding textEncoding = textEncodingArg(parser.value("--text-encoding"));
    const std::string out = parser.value("-o").value_or("");
    const auto inputs = parser.positionals();
    if (inputs.size() != 1) throw UsageError("mono takes one INPUT picture");
    if (format != "c" && format != "bin" && format != "bmp")
        throw UsageError("--format takes c, bin or bmp, not \"" + format + "\"");
    if (format == "bmp" && (out.empty() || out == "-")) throw UsageError("--format bmp needs -o FILE");
    if (frames && format == "bin" && (out.empty() || out == "-"))
        throw UsageError("--frames --format bin needs -o FILE (one file per frame)");

    std::optional<DisplayPreset> display;
    if (displayName) {
        display = findDisplayPreset(*displayName);
        if (!display)
            throw UsageError("--display: no preset \"" + *displayName + "\"; dotwerk-cli mono --list-displays lists them");
        if (!size && display->width > 0)
            size = std::to_string(display->width) + "x" + std::to_string(display->height);
    }

    MonoOutputSettings settings;
    settings.orientation = orientation ? parseOrientation(*orientation)
                           : display   ? display->orientation
                                       : ByteOrientation::T2B;
    settings.inverted = inverted || (display && display->inverted);
    settings.includeHeader = !noHeader && (!display || display->header);
    settings.rle = rle;
    if (name) {
        bool ok = true;
        settings.tableName = utf8ToCp1250(*name, &ok);
        if (!ok) throw UsageError("--name holds a character that Windows-1250 cannot write");
    }
    const std::uint32_t levelBgr = level ? parseLevel(*level) : kDefaultLevelBgr;
    const auto method = dither ? ditherMethodFromName(*dither) : DitherMethod::Level;
    if (!method) throw UsageError("--dither takes none, fs, atkinson or bayer4, not \"" + *dither + "\"");
    std::pair<int, int> target{0, 0};
    if (size) {
        target = parseSizeArg("--size", *size);
        checkPictureSize(target.first, target.second);
    }

    // The same steps for every picture: size, black and white, the display colours of the tab.
    const auto prepare = [&](Picture picture, bool stretched = false) {
        if (size && !stretched) stretchPicture(picture, target.first, target.second);
        checkPictureSize(picture.width(), picture.height());
        convertToMono(picture, levelBgr, *method);
        WorkingPicture working;
        if (whiteBackground) working.setWhiteBackground(true);
        working.setPicture(picture);
        return working;
    };
    if (frames) return writeFrames(inputs[0], out, format, settings, textEncoding, prepare);

    // Without --size the picture is taken at its own size: one too large to pack is refused by the
    // size its header declares, before it is decoded.
    const SizeCheck packable = [&](int width, int height) {
        if (!size) checkPictureSize(width, height);
    };
    const WorkingPicture working =
        prepare(readInputPicture(inputs[0], size ? PictureSize(target) : std::nullopt, packable), true);
    settings.widthText = std::to_string(working.width());
    settings.heightText = std::to_string(working.height());

    if (format == "bmp") {
        writeOutput(out, encodeBmp(working.picture()));
        return 0;
    }
    const BitImage bits = toMonoBitmap(working.picture());
    MonoOutput output;
    const auto lines = buildCTable(bits.view(), settings, &output);
    warnWhenRleGrows(output);
    writeOutput(out, format == "bin" ? toText(output.bytes) : encodeText(joinCrlf(lines), textEncoding));
    return 0;
}

namespace {

// hex --guess: the candidates, best first, one a line; the best drawn as PNG.
int runHexGuess(const CommandLine& parser) {
    if (parser.value("--width") || parser.value("--height") || parser.value("--orientation"))
        throw UsageError("--guess finds the size and orientation itself: leave out --width, --height and "
                         "--orientation");
    const auto count = parser.intValue("--candidates", 1, 100);
    const std::string out = parser.value("-o").value_or("");
    const auto inputs = parser.positionals();
    if (inputs.size() != 1) throw UsageError("hex takes one INPUT file (or - for stdin)");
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
    checkPictureSize(*width, *height);

    const std::string text = readInput(inputs[0]);
    Picture picture(*width, *height, kBlack);
    const auto result = readHexTable(
        text, *width, orientation == "vertical" ? HexOrientation::Vertical : HexOrientation::Horizontal,
        picture, kWhite, kBlack);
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
