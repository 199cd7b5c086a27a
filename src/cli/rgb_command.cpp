// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PictureIo.h"

#include "core/rgb/RgbAsset.h"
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
    // The count is formed in 64 bits so that large sizes such as 40000 x 40000 cannot overflow
    // before the check.
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    const std::uint64_t bytesPerPixel = format == RgbFormat::Rgb888 ? 3 : 2;
    // Worked figures: an 888 data file costs 12 + 3 × 2 = 18 bytes a pixel and 565 C text costs 12
    // + 2 × 14 = 40, so 320 x 240 in 888 data asks for 76800 × 18 = 1,382,400 bytes.
    const std::uint64_t perPixel = 12 + bytesPerPixel * (cText ? 14 : 2);
    requireMemory(pixels * perPixel, "an RGB picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                         " pixels");
}

} // namespace

// Parses the options into an RgbAsset, checks the memory it will need, reads and converts the
// picture, then writes the data file or the C text; it returns 0 on success, and usage faults
// leave as UsageError.
int runRgb(const std::vector<std::string>& args) {
    CommandLine parser("dotwerk-cli rgb INPUT [OPTIONS] -o OUT",
                       "Converts a picture (.jpg, .jpeg, .bmp, .png, .gif, .ico, .webp, .rg8, .rg5) into RGB pixel "
                       "data for a colour display: a data file with a small header (size and comment), or with --c "
                       "a C array for AVR GCC. INPUT is a file, or - for stdin.");
    parser.group("Picture");
    parser.option("--zoom PCT", "scale the picture first, 1 to 100 per cent (default 100)");
    parser.option("--size WxH", "then fit it to exactly W x H pixels (the aspect ratio is not kept); without it the "
                                "zoomed picture is taken as it is");
    parser.option("--crop X,Y", "with --size: take W x H pixels from X,Y of the zoomed picture instead of fitting it "
                                "(parts outside the picture come out white)");
    parser.group("Data");
    parser.option("--format 888|565", "three bytes a pixel (default 888) or two bytes a pixel");
    parser.option("--big-endian", "565 pixels high byte first (default low byte first)");
    parser.option("--comment TEXT", "the comment of the header (blanks at both ends are dropped)");
    parser.group("Output");
    parser.option("--c", "write the C array text instead of the data file");
    parser.option("--no-header", "with --c: leave the size and comment out of the array");
    parser.option("--name NAME", "with --c: the array is named after NAME, without folder and from the first '.' "
                                 "on (default: after INPUT, so photo.jpg gives photo)");
    parser.option("--text-encoding cp1250|utf-8", "with --c: the C text's comments (default cp1250)");
    parser.option("-o OUT", "the output file; a data file gets .rg8 / .rg5 appended unless its name holds that "
                            "text already; the C text goes to stdout without -o");
    // When parse reports false, the command ends with status 0 and does nothing more.
    if (!parser.parse(args)) return 0;
    AssetOptions options = takeAssetOptions(parser, rgbOptionKeys());
    const auto inputs = parser.positionals();
    if (inputs.size() != 1) throw UsageError("give exactly one INPUT picture");
    // The positional INPUT is put in front of the named options, so assetFromOptions sees it under
    // the key "input" together with the rest.
    options.insert(options.begin(), {"input", inputs[0]});
    const RgbAsset asset = assetFromOptions<RgbAsset>(options);
    // Only the C text may go to stdout; a data file needs a real path, so an empty -o and "-" are
    // both refused.
    if (!asset.cText && (asset.out.empty() || asset.out == "-")) throw UsageError("a data file needs -o OUT");

    // With --size and no --crop, the final size is known before anything is read, so it is checked
    // here; the --crop case is not checked here or in the size callback.
    if (asset.size && !asset.crop) requireRgbMemory(asset.size->first, asset.size->second, asset.format, asset.cText);
    // At 100 per cent nearest neighbour gives the same picture: the reader fits it to the display
    // on the way, without a full-size copy. Without --size, the picture at its own size (or zoomed)
    // is refused by the size its header declares, before it is decoded.
    const bool readerFits = asset.size && asset.zoom == 100 && !asset.crop;
    // The reader calls this with the size its header declares; it checks only when --size is
    // absent, with the zoom applied by integer division, so 1001 x 501 at 50 per cent is checked
    // as 500 x 250.
    const SizeCheck fits = [&](int width, int height) {
        if (!asset.size)
            requireRgbMemory((long long)width * asset.zoom / 100, (long long)height * asset.zoom / 100, asset.format,
                             asset.cText);
    };
    const RgbPicture source = readRgbInput(asset.input, readerFits ? PictureSize(*asset.size) : std::nullopt, fits);
    RgbAssetOutput output = buildRgbAsset(source, asset);
    // Warnings are printed here, before the output is reset further down and its warnings are
    // lost.
    printWarnings("rgb", output.warnings);
    // Only the bytes go on: the lines and the pictures are let go before build takes the text over.
    const std::string path = asset.cText ? asset.out : rgbFileName(asset.out, asset.format);
    std::string bytes = std::move(output.bytes);
    output = {};
    writeOutput(path, std::move(bytes));
    return 0;
}

// Reads one .rg8 or .rg5 file, writes its picture as PNG only when -o names a file, and always
// prints the comment; it returns 0 on success.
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
    noteInput(inputs[0]);
    const RgbFileContent content = readRgbFile(inputs[0]);
    // An -o given with an empty value counts as no -o: then only the comment is printed.
    if (out && !out->empty()) {
        // An empty picture is refused only when a PNG is asked for; without -o its comment is
        // still printed.
        if (content.picture.width() == 0 || content.picture.height() == 0)
            throw DotwerkError("The RGB data file " + displayPath(inputs[0]) + " holds an empty picture (" +
                               std::to_string(content.picture.width()) + " x " +
                               std::to_string(content.picture.height()) + " pixels); there is nothing to draw");
        writePng(content.picture, *out);
    }
    // The comment is held as Windows-1250 and is turned into UTF-8 for the terminal; it is printed
    // only after the PNG is written, so a failed write throws first and nothing is printed.
    std::printf("%s\n", cp1250ToUtf8(content.comment).c_str());
    return 0;
}

} // namespace dotwerk::cli
