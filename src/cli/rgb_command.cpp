// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PictureIo.h"

#include "core/rgb/RgbFormat.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"

#include <cstdio>
#include <filesystem>

namespace dotwerk::cli {

namespace {

// The picture at its final size, the data or its C text, and the output bytes held at once.
void requireRgbMemory(long long width, long long height, RgbFormat format, bool cText) {
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    const std::uint64_t bytesPerPixel = format == RgbFormat::Rgb888 ? 3 : 2;
    const std::uint64_t perPixel = 12 + bytesPerPixel * (cText ? 14 : 2);
    requireMemory(pixels * perPixel, "an RGB picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                         " pixels");
}

std::string commentBytes(const std::string& argument) {
    bool ok = true;
    const std::string bytes = utf8ToCp1250(argument, &ok);
    if (!ok) throw DotwerkError("The comment holds characters that Windows-1250 cannot hold.");
    return trimRgbComment(bytes);
}

} // namespace

int runRgb(const std::vector<std::string>& args) {
    CommandLine parser("dotwerk-cli rgb INPUT [OPTIONS] -o OUT",
                       "Converts a picture (.jpg, .jpeg, .bmp, .png, .gif, .ico, .webp, .rg8, .rg5) into RGB pixel "
                       "data for a colour display: a data file with a small header (size and comment), or with --c "
                       "a C array for AVR GCC. INPUT is a file, or - for stdin.");
    parser.group("Picture");
    parser.option("--zoom PCT", "scale the picture first, 1 to 100 per cent (default 100)");
    parser.option("--size WxH", "then fit it to exactly W x H pixels (the aspect ratio is not kept); without it the "
                                "zoomed picture is taken as it is");
    parser.group("Data");
    parser.option("--format 888|565", "three bytes a pixel (default 888) or two bytes a pixel");
    parser.option("--big-endian", "565 pixels high byte first (default low byte first)");
    parser.option("--comment TEXT", "the comment of the header (blanks at both ends are dropped)");
    parser.group("Output");
    parser.option("--c", "write the C array text instead of the data file");
    parser.option("--no-header", "with --c: leave the size and comment out of the array");
    parser.option("--name NAME", "with --c: the array is named after NAME, without folder and from the first '.' "
                                 "on (default \"empty\")");
    parser.option("--text-encoding cp1250|utf-8", "with --c: the C text's comments (default cp1250)");
    parser.option("-o OUT", "the output file; a data file gets .rg8 / .rg5 appended unless its name holds that "
                            "text already; the C text goes to stdout without -o");
    if (!parser.parse(args)) return 0;
    const auto out = parser.value("-o");
    const auto size = parser.value("--size");
    const int zoom = parser.intValue("--zoom", 1, 100).value_or(100);
    const std::string formatText = parser.value("--format").value_or("888");
    const bool bigEndian = parser.flag("--big-endian");
    const std::string comment = commentBytes(parser.value("--comment").value_or(""));
    const bool cText = parser.flag("--c");
    const bool noHeader = parser.flag("--no-header");
    const auto name = parser.value("--name");
    const auto encodingText = parser.value("--text-encoding");
    const TextEncoding textEncoding = textEncodingArg(encodingText);
    const auto inputs = parser.positionals();

    if (inputs.size() != 1) throw UsageError("give exactly one INPUT picture");
    if (formatText != "888" && formatText != "565") throw UsageError("--format takes 888 or 565");
    const RgbFormat format = formatText == "888" ? RgbFormat::Rgb888 : RgbFormat::Rgb565;
    const RgbByteOrder order = bigEndian ? RgbByteOrder::BigEndian : RgbByteOrder::LittleEndian;
    if (!cText && (noHeader || name || encodingText))
        throw UsageError("--no-header, --name and --text-encoding go with --c");
    if (!cText && (!out || out->empty() || *out == "-")) throw UsageError("a data file needs -o OUT");
    const std::string arrayName = name.value_or("empty");
    if (cText && rgbArrayName(arrayName).empty())
        throw UsageError("--name gives no array name: \"" + arrayName + "\"");
    std::pair<int, int> lcd{0, 0};
    if (size) lcd = parseSizeArg("--size", *size);

    if (size) requireRgbMemory(lcd.first, lcd.second, format, cText);
    // At 100 per cent nearest neighbour gives the same picture: the reader fits it to the display
    // on the way, without a full-size copy.
    // Without --size, the picture at its own size (or zoomed) is refused by the size its header
    // declares, before it is decoded.
    const SizeCheck fits = [&](int width, int height) {
        if (!size)
            requireRgbMemory((long long)width * zoom / 100, (long long)height * zoom / 100, format, cText);
    };
    RgbPicture picture = readRgbInput(inputs[0], size && zoom == 100 ? PictureSize(lcd) : std::nullopt, fits);
    if (zoom != 100) {
        stretchPicture(picture, int((long long)picture.width() * zoom / 100),
                       int((long long)picture.height() * zoom / 100));
        if (size) stretchPicture(picture, lcd.first, lcd.second);
    }
    if (!size) requireRgbMemory(picture.width(), picture.height(), format, cText);

    if (cText) {
        writeOutput(out.value_or(""),
                    encodeText(joinCrlf(buildRgbHeaderText(picture, format, order, comment, !noHeader, arrayName)),
                               textEncoding));
        return 0;
    }
    writeOutput(rgbFileName(*out, format), encodeRgbFile(picture, format, order, comment));
    return 0;
}

int runRgbRead(const std::vector<std::string>& args) {
    CommandLine parser("dotwerk-cli rgb-read INPUT.rg8|INPUT.rg5 [-o OUT.png]",
                       "Reads an RGB data file back (.rg8 as 888, .rg5 as 565, always low byte first), writes its "
                       "picture as PNG and prints its comment on stdout.");
    parser.group("Output");
    parser.option("-o OUT.png", "the PNG to write (without it only the comment is printed)");
    if (!parser.parse(args)) return 0;
    const auto out = parser.value("-o");
    const auto inputs = parser.positionals();
    if (inputs.size() != 1) throw UsageError("give exactly one INPUT data file");
    const RgbFileContent content = readRgbFile(inputs[0]);
    if (out && !out->empty()) {
        if (content.picture.width() == 0 || content.picture.height() == 0)
            throw DotwerkError("The RGB data file " + displayPath(inputs[0]) + " holds an empty picture (" +
                               std::to_string(content.picture.width()) + " x " +
                               std::to_string(content.picture.height()) + " pixels); there is nothing to draw");
        writePng(content.picture, *out);
    }
    std::printf("%s\n", cp1250ToUtf8(content.comment).c_str());
    return 0;
}

} // namespace dotwerk::cli
