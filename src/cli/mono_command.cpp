// dotwerk-cli mono / hex: the graphics tab's writers and its HEX reader without the window.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/mono/HexReader.h"
#include "core/mono/MonoOutput.h"
#include "core/mono/WorkingPicture.h"
#include "core/rgb/RgbFormat.h"
#include "core/shell/Error.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"
#include "platform/QtPicture.h"
#include "platform/TextCodec.h"

#include <cstdio>

namespace dotwerk::cli {

namespace {

const char* const kMonoHelp =
    "Usage: dotwerk-cli mono INPUT [OPTIONS] [-o OUT]\n"
    "\n"
    "Writes a picture (BMP, JPEG, PNG, GIF, ICO, .rg8, .rg5) as a packed monochrome table, as the graphics "
    "tab does.\n"
    "\n"
    "  --size WxH              stretch the picture to W x H first (nearest neighbour)\n"
    "  --level 0xBBGGRR        black/white level, blue in the high byte (default 0x8F8F8F)\n"
    "  --white-background      mono - white background: light pixels become black ink on white\n"
    "  --orientation T2B|B2T|L2R|R2L   byte orientation (default T2B)\n"
    "  --inverted              every bit the opposite of its pixel\n"
    "  --no-header             leave out the five-byte header\n"
    "  --rle                   RLE-compress the bytes (c and bin)\n"
    "  --format c|bin|bmp      C table text (default), raw bytes, or the picture as BMP\n"
    "  --name NAME             the C table's name (default picture)\n"
    "  -o OUT                  output file; C text and bytes go to stdout without it\n"
    "  --help                  this text\n";

const char* const kHexHelp =
    "Usage: dotwerk-cli hex INPUT --width W --height H [--orientation horizontal|vertical] -o OUT.png\n"
    "\n"
    "Draws a byte table pasted from C source (0x.. values separated by commas) into a blank W x H\n"
    "picture and writes it as PNG, ink white on black. INPUT is a file, or - for stdin.\n"
    "A bad token stops the drawing: the picture up to it is written, the error goes to stderr, exit 1.\n"
    "\n"
    "  --width W, --height H   the picture's size\n"
    "  --orientation           horizontal (rows, bit 7 first; default) or vertical (8-row pages, bit 0 on "
    "top)\n"
    "  -o OUT.png              the PNG to write\n"
    "  --help                  this text\n";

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
Picture readInputPicture(const std::string& path) {
    const std::string ending = toLowerAscii(path.size() >= 4 ? path.substr(path.size() - 4) : path);
    if (ending == ".rg8" || ending == ".rg5") return readRgbFile(path).picture;
    return loadPictureFile(QString::fromStdString(path));
}

std::string toText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

int runMono(const std::vector<std::string>& args) {
    ArgParser parser(args);
    if (parser.helpRequested()) {
        std::fputs(kMonoHelp, stdout);
        return 0;
    }
    const auto size = parser.value("--size");
    const auto level = parser.value("--level");
    const bool whiteBackground = parser.flag("--white-background");
    const auto orientation = parser.value("--orientation");
    const bool inverted = parser.flag("--inverted");
    const bool noHeader = parser.flag("--no-header");
    const bool rle = parser.flag("--rle");
    const std::string format = parser.value("--format").value_or("c");
    const auto name = parser.value("--name");
    const std::string out = parser.value("-o").value_or("");
    const auto inputs = parser.positionals();
    if (inputs.size() != 1) throw UsageError("mono takes one INPUT picture");
    if (format != "c" && format != "bin" && format != "bmp")
        throw UsageError("--format takes c, bin or bmp, not \"" + format + "\"");
    if (format == "bmp" && (out.empty() || out == "-")) throw UsageError("--format bmp needs -o FILE");

    MonoOutputSettings settings;
    settings.orientation = orientation ? parseOrientation(*orientation) : ByteOrientation::T2B;
    settings.inverted = inverted;
    settings.includeHeader = !noHeader;
    settings.rle = rle;
    if (name) {
        bool ok = true;
        settings.tableName = toCp1250(QString::fromStdString(*name), &ok);
        if (!ok) throw UsageError("--name holds a character that Windows-1250 cannot write");
    }
    const std::uint32_t levelBgr = level ? parseLevel(*level) : kDefaultLevelBgr;
    std::pair<int, int> target{0, 0};
    if (size) {
        target = parseSizeArg("--size", *size);
        checkPictureSize(target.first, target.second);
    }

    Picture picture = readInputPicture(inputs[0]);
    if (size) stretchPicture(picture, target.first, target.second);
    checkPictureSize(picture.width(), picture.height());
    convertToBlackWhite(picture, levelBgr);

    WorkingPicture working;
    if (whiteBackground) working.setWhiteBackground(true);
    working.setPicture(picture);
    settings.widthText = std::to_string(working.width());
    settings.heightText = std::to_string(working.height());

    if (format == "bmp") {
        writeOutput(out, encodePictureBmp(working.picture()));
        return 0;
    }
    const BitImage bits = toMonoBitmap(working.picture());
    if (format == "bin") {
        writeOutput(out, toText(buildMonoOutput(bits.view(), settings).bytes));
        return 0;
    }
    writeOutput(out, joinCrlf(buildCTable(bits.view(), settings)));
    return 0;
}

int runHex(const std::vector<std::string>& args) {
    ArgParser parser(args);
    if (parser.helpRequested()) {
        std::fputs(kHexHelp, stdout);
        return 0;
    }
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
    savePicturePng(picture, QString::fromStdString(out));
    if (result.error) {
        std::fprintf(stderr,
                     "dotwerk-cli hex: value %d of the table is not a hexadecimal byte such as 0x1F; the "
                     "picture up to it was written\n",
                     result.bytesRead + 1);
        return 1;
    }
    return 0;
}

} // namespace dotwerk::cli
