// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbFormat.h"

#include "core/shell/CArrayLimit.h"
#include "core/shell/CName.h"
#include "core/shell/CSource.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace dotwerk {

namespace {

std::string sizeText(long long width, long long height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

void checkSideLimits(const RgbPicture& picture) {
    if (picture.width() > kMaxRgbSide || picture.height() > kMaxRgbSide)
        throw DotwerkError("The picture is " + sizeText(picture.width(), picture.height()) +
                           " pixels; RGB data holds at most " + sizeText(kMaxRgbSide, kMaxRgbSide) +
                           " pixels.");
}

// The byte 0xA5, for example, gives "0xA5," with the comma every array item needs.
std::string hexItem(std::uint8_t byte) {
    static const char digits[] = "0123456789ABCDEF";
    std::string item = "0x";
    item += digits[byte >> 4];
    item += digits[byte & 0x0F];
    item += ',';
    return item;
}

// Only the filename is lower-cased and compared, so ".RG8" matches ".rg8" and the folders above
// play no part.
bool isExtension(const std::filesystem::path& path, std::string_view ending) {
    const std::string name = toLowerAscii(path.filename().string());
    return name.size() >= ending.size() &&
           name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// Turns the pixel bytes (already checked to be enough) into the picture.
RgbPicture decodePixels(const std::uint8_t* data, int width, int height, RgbFormat format) {
    // The pixels are filled in the order pixels() yields them, three bytes for each in 888 or two
    // in 565.
    RgbPicture picture(width, height, kBlack);
    for (Rgb& pixel : picture.pixels()) {
        if (format == RgbFormat::Rgb888) {
            pixel = rgb(data[0], data[1], data[2]);
            data += 3;
        } else {
            // A 565 pixel is always read low byte first, the little-endian order, whatever order
            // it was written in.
            pixel = unpackRgb565(std::uint16_t(data[0] | (data[1] << 8)));
            data += 2;
        }
    }
    return picture;
}

std::uint64_t pixelBytes(int width, int height, RgbFormat format) {
    // 64-bit arithmetic, because 65535 x 65535 x 3 is about 12.9 billion, beyond 32 bits.
    return std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(rgbBytesPerPixel(format));
}

[[noreturn]] void throwTooShort(const std::string& what, int width, int height, std::uint64_t need,
                                std::uint64_t have) {
    throw DotwerkError("The RGB data file " + what + " is damaged: its header promises " +
                       sizeText(width, height) + " pixels (" + std::to_string(need) + " bytes), but only " +
                       std::to_string(have) + " bytes of pixels follow.");
}

} // namespace

int rgbBytesPerPixel(RgbFormat format) {
    return format == RgbFormat::Rgb888 ? 3 : 2;
}

std::string_view rgbExtension(RgbFormat format) {
    return format == RgbFormat::Rgb888 ? ".rg8" : ".rg5";
}

std::uint16_t packRgb565(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Keeps the top 5, 6 and 5 bits: red 0xFF, green 0x80 and blue 0x40 pack to 0xFC08.
    return std::uint16_t(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

Rgb unpackRgb565(std::uint16_t value) {
    // The dropped low bits come back as zeros: 0xFC08 unpacks to 0xF8, 0x80, 0x40, so red 0xFF
    // returns as 0xF8.
    return rgb((value >> 8) & 0xF8, (value >> 3) & 0xFC, (value & 0x1F) << 3);
}

// Writes into out and returns the number of bytes written, so out must hold at least three.
int encodeRgbPixel(Rgb colour, RgbFormat format, RgbByteOrder order, std::uint8_t* out) {
    if (format == RgbFormat::Rgb888) {
        out[0] = std::uint8_t(red(colour));
        out[1] = std::uint8_t(green(colour));
        out[2] = std::uint8_t(blue(colour));
        return 3;
    }
    const std::uint16_t value =
        packRgb565(std::uint8_t(red(colour)), std::uint8_t(green(colour)), std::uint8_t(blue(colour)));
    const auto low = std::uint8_t(value & 0xFF), high = std::uint8_t(value >> 8);
    // Little endian puts the low byte first: 0xFC08 becomes 0x08 then 0xFC, and big endian the
    // reverse.
    out[0] = order == RgbByteOrder::LittleEndian ? low : high;
    out[1] = order == RgbByteOrder::LittleEndian ? high : low;
    return 2;
}

std::string trimRgbComment(std::string_view comment) {
    std::size_t begin = 0, end = comment.size();
    // Every byte up to 0x20 (space and the control characters) is trimmed from both ends. A
    // comment of blanks only becomes empty.
    while (begin < end && std::uint8_t(comment[begin]) <= 0x20)
        ++begin;
    while (end > begin && std::uint8_t(comment[end - 1]) <= 0x20)
        --end;
    return std::string(comment.substr(begin, end - begin));
}

std::string rgbFileName(std::string_view name, RgbFormat format) {
    const std::string_view extension = rgbExtension(format);
    // The ending is added unless the lower-cased name already contains it somewhere. "Logo.RG8" is
    // kept as it is, and "logo" becomes "logo.rg8".
    if (toLowerAscii(name).find(extension) != std::string::npos) return std::string(name);
    return std::string(name) + std::string(extension);
}

std::string encodeRgbFile(const RgbPicture& picture, RgbFormat format, RgbByteOrder order,
                          std::string_view comment) {
    // The sides are checked first so that width and height each fit in the two header bytes.
    checkSideLimits(picture);
    // A 0 inside the comment would end it early and shift every pixel when the file is read back.
    if (comment.find('\0') != std::string_view::npos)
        throw DotwerkError("The comment of an RGB data file cannot hold a 0 byte.");
    std::string bytes;
    // The 5 is the four size bytes plus the 0 that closes the comment.
    bytes.reserve(5 + comment.size() + std::size_t(pixelBytes(picture.width(), picture.height(), format)));
    const auto w = unsigned(picture.width()), h = unsigned(picture.height());
    // The layout is: width low, width high, height low, height high, the comment, a 0, then the
    // pixels. A width of 320 is written as 0x40, 0x01.
    bytes += char(w & 0xFF);
    bytes += char(w >> 8);
    bytes += char(h & 0xFF);
    bytes += char(h >> 8);
    bytes += comment;
    bytes += '\0';
    std::uint8_t item[3];
    for (Rgb pixel : picture.pixels()) {
        const int n = encodeRgbPixel(pixel, format, order, item);
        bytes.append(reinterpret_cast<const char*>(item), std::size_t(n));
    }
    return bytes;
}

std::filesystem::path writeRgbFile(const std::filesystem::path& name, const RgbPicture& picture,
                                   RgbFormat format, RgbByteOrder order, std::string_view comment) {
    // The path actually written, with its ending, is returned so the caller can name it.
    const std::filesystem::path target(rgbFileName(name.string(), format));
    writeFileAtomically(target, encodeRgbFile(picture, format, order, comment));
    return target;
}

RgbFormat rgbFormatOfPath(const std::filesystem::path& path) {
    // The format comes from the name alone, without regard to case, because the bytes carry no
    // format mark.
    if (isExtension(path, ".rg8")) return RgbFormat::Rgb888;
    if (isExtension(path, ".rg5")) return RgbFormat::Rgb565;
    throw DotwerkError("The file " + path.string() +
                       " is no RGB data file: its name must end in .rg8 or .rg5.");
}

RgbFileContent decodeRgbFile(std::string_view bytes, RgbFormat format, const std::string& what) {
    if (bytes.size() < 4)
        throw DotwerkError("The RGB data file " + what +
                           " is damaged: it is too short to hold the picture size.");
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Each side is two little-endian bytes, so it can only be 0 to 65535 and needs no further
    // limit check.
    const int width = data[0] | (data[1] << 8);
    const int height = data[2] | (data[3] << 8);
    // The search starts at 4, so a 0 byte inside the size does not end the comment.
    const std::size_t end = bytes.find('\0', 4);
    if (end == std::string_view::npos)
        throw DotwerkError("The RGB data file " + what + " is damaged: it ends inside its comment.");
    RgbFileContent content;
    content.comment = std::string(bytes.substr(4, end - 4));
    const std::uint64_t need = pixelBytes(width, height, format);
    // Bytes after the pixels are ignored; only a shortfall is an error. For example, 2 x 1 in 565
    // with the comment "ab" needs 4 bytes after the first 7.
    const std::uint64_t have = bytes.size() - end - 1;
    if (have < need) throwTooShort(what, width, height, need, have);
    content.picture = decodePixels(data + end + 1, width, height, format);
    return content;
}

RgbFileContent readRgbFile(const std::filesystem::path& path) {
    const RgbFormat format = rgbFormatOfPath(path);
    const std::string what = displayPath(path);
    // Checked before opening: a FIFO would block, a folder has no size.
    if (const auto problem = inputProblem(path))
        throw DotwerkError("Cannot open the RGB data file " + what + ": it " + *problem + ".");
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    // A failed size query and a failed open give the same message.
    if (error || !in) throw DotwerkError("Cannot open the RGB data file " + what + ".");

    // The header and the comment are read on their own so that the pixel bytes can be checked
    // against the file's length before anything of the picture's size is allocated.
    std::uint8_t size[4];
    if (!in.read(reinterpret_cast<char*>(size), 4))
        throw DotwerkError("The RGB data file " + what +
                           " is damaged: it is too short to hold the picture size.");
    const int width = size[0] | (size[1] << 8);
    const int height = size[2] | (size[3] << 8);
    RgbFileContent content;
    // The comment is read one byte at a time up to its closing 0, so at most the comment sits in
    // memory before the length check.
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof())
            throw DotwerkError("The RGB data file " + what + " is damaged: it ends inside its comment.");
        if (c == 0) break;
        content.comment += char(c);
    }
    const std::uint64_t need = pixelBytes(width, height, format);
    const std::uint64_t consumed = 4 + content.comment.size() + 1;
    // If the file reports fewer bytes than were read, have becomes 0 instead of wrapping around.
    const std::uint64_t have = fileSize > consumed ? fileSize - consumed : 0;
    if (have < need) throwTooShort(what, width, height, need, have);

    std::vector<std::uint8_t> pixels(std::size_t(need), 0);
    // When the file ends early, gcount gives the bytes actually read for the message.
    if (need > 0 && !in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(need)))
        throwTooShort(what, width, height, need, std::uint64_t(in.gcount()));
    content.picture = decodePixels(pixels.data(), width, height, format);
    return content;
}

RgbInputKind rgbInputKind(std::string_view path) {
    const std::string name = toLowerAscii(path);
    auto endsWith = [&](std::string_view ending) {
        return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    };
    // The endings are compared in lower case. None is an ending of another, so their order does
    // not matter.
    for (const char* ending : {".bmp", ".jpg", ".jpeg", ".png", ".gif", ".ico"})
        if (endsWith(ending)) return RgbInputKind::Picture;
    if (endsWith(".rg8") || endsWith(".rg5")) return RgbInputKind::RgbData;
    return RgbInputKind::Unknown;
}

std::string unknownRgbInputMessage(const std::filesystem::path& path) {
    return "Cannot open " + displayPath(path.filename()) +
           ": pictures are read from .jpg, .jpeg, .bmp, .png, .ico, .gif, .rg8 and .rg5 files.";
}

std::string rgbArrayName(std::string_view name) {
    // The name is cut after the last slash or backslash and before the first dot, then blanks are
    // trimmed: "C:\pics\logo.small.png" gives "logo".
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const std::size_t dot = name.find('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(trimBlanks(name));
}

std::uint64_t rgbArrayLength(const RgbPicture& picture, RgbFormat format, std::string_view comment,
                             bool withHeader) {
    // The header adds four size bytes, the comment and its 0. For example, 10 x 10 in 565 with the
    // comment "hi" gives 200 + 7 = 207.
    return std::uint64_t(picture.width()) * std::uint64_t(picture.height()) * std::uint64_t(rgbBytesPerPixel(format)) +
           (withHeader ? 4 + comment.size() + 1 : 0);
}

std::vector<std::string> buildRgbHeaderText(const RgbPicture& picture, RgbFormat format, RgbByteOrder order,
                                            std::string_view comment, bool withHeader,
                                            std::string_view name) {
    // The sides are stored only in the header, so the two-byte limit applies only when it is
    // written.
    if (withHeader) checkSideLimits(picture);
    requireCName(rgbArrayName(name), "array name");
    const char* formatName = format == RgbFormat::Rgb888           ? "RGB 888"
                             : order == RgbByteOrder::LittleEndian ? "RGB 565, little endian"
                                                                   : "RGB 565, big endian";
    std::vector<std::string> lines;
    lines.push_back(std::string("// Dotwerk: picture as ") + formatName + " pixel data");
    lines.push_back("#include <avr/io.h>");
    lines.push_back("#include <avr/pgmspace.h>");
    // This line holds a single space rather than nothing.
    lines.push_back(" ");
    lines.push_back("// szerokosc=" + std::to_string(picture.width()) +
                    "   wysokosc=" + std::to_string(picture.height()));
    // avr-gcc refuses a PROGMEM array that is not const, so the array is declared const.
    const std::string head = "const uint8_t " + rgbArrayName(name) + "[] PROGMEM";
    // In the blank line's place: linked from other files when compiled as C++ too, where a const
    // table is local to its file.
    lines.push_back(externDeclaration(head));
    const std::uint64_t total = rgbArrayLength(picture, format, comment, withHeader);
    // The warning line goes above the array, so it shows before the data.
    if (total > kMaxAvrArrayBytes)
        lines.push_back(avrArrayWarningLine(std::size_t(total), "the data file (\"Save as RGB\", rgb without --c)"));
    lines.push_back(head + " = {");

    std::uint64_t count = 0;
    if (withHeader) {
        const auto w = unsigned(picture.width()), h = unsigned(picture.height());
        // The header items use the same layout as encodeRgbFile, so an array with a header holds
        // the data file's bytes in the same order.
        std::string line = hexItem(std::uint8_t(w & 0xFF)) + hexItem(std::uint8_t(w >> 8)) +
                           hexItem(std::uint8_t(h & 0xFF)) + hexItem(std::uint8_t(h >> 8));
        for (char c : comment)
            line += hexItem(std::uint8_t(c));
        line += hexItem(0);
        lines.push_back(line + " // width ; height ; comment");
        // count is tallied apart from rgbArrayLength but reaches the same total, which the closing
        // line reports.
        count += 4 + comment.size() + 1;
    }

    // Eight pixels a line, counted across the whole picture rather than per row.
    std::string line;
    int pixelsInLine = 0;
    std::uint8_t item[3];
    for (Rgb pixel : picture.pixels()) {
        const int n = encodeRgbPixel(pixel, format, order, item);
        for (int i = 0; i < n; ++i)
            line += hexItem(item[i]);
        count += std::uint64_t(n);
        // Ten 565 pixels, for example, give one line of 16 items and one line of 4.
        if (++pixelsInLine == 8) {
            lines.push_back(std::move(line));
            line.clear();
            pixelsInLine = 0;
        }
    }
    // The last, shorter line is kept as well.
    if (!line.empty()) lines.push_back(std::move(line));
    lines.push_back("};");
    // The closing comment gives count, the bytes in the array, header included.
    lines.push_back("// ilo\x9C\xE6 bajt\xF3w: " + std::to_string(count));
    return lines;
}

} // namespace dotwerk
