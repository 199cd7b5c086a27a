// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Picture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// A colour picture with 8-bit red, green and blue per pixel; the shared 24-bit picture is exactly that.
using RgbPicture = Picture;

// The list index of each format is its value ("format 8-bit (888)" first).
enum class RgbFormat { Rgb888 = 0, Rgb565 = 1 };
// Only matters for Rgb565.
enum class RgbByteOrder { LittleEndian, BigEndian };

// Both the data file and the C header store the size in 16 bits.
constexpr int kMaxRgbSide = 65535;

int rgbBytesPerPixel(RgbFormat format);
// ".rg8" or ".rg5".
std::string_view rgbExtension(RgbFormat format);

// Red in bits 15-11, green in 10-5, blue in 4-0; the dropped low bits are simply cut off.
std::uint16_t packRgb565(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// The low bits of each channel come back as 0: 0xFFFF reads as (248, 252, 248).
Rgb unpackRgb565(std::uint16_t value);

// The pixel's bytes in file order: 3 for 888, 2 for 565 in the given byte order. Returns the count.
int encodeRgbPixel(Rgb colour, RgbFormat format, RgbByteOrder order, std::uint8_t* out);

// The comment as stored: bytes up to blank (and control characters) removed at both ends.
std::string trimRgbComment(std::string_view comment);

// The name a data file really gets: unchanged when its lower-cased text holds the format's
// extension anywhere, otherwise with the extension appended.
std::string rgbFileName(std::string_view name, RgbFormat format);

// The whole data file: 16-bit little-endian width and height, the comment, a 0 byte, the pixels.
// Throws DotwerkError for a picture the header cannot hold or a comment holding a 0 byte.
std::string encodeRgbFile(const RgbPicture& picture, RgbFormat format, RgbByteOrder order,
                          std::string_view comment);

// Writes the data file whole or not at all under rgbFileName(name); returns the path written.
std::filesystem::path writeRgbFile(const std::filesystem::path& name, const RgbPicture& picture,
                                   RgbFormat format, RgbByteOrder order, std::string_view comment);

struct RgbFileContent {
    RgbPicture picture;
    std::string comment;
};

// The format a data file is read in, from its ending (".rg8" / ".rg5", any case); throws DotwerkError
// for any other ending.
RgbFormat rgbFormatOfPath(const std::filesystem::path& path);

// Decodes a data file held in memory. The 565 pixels are always read low byte first. Sizes are
// checked against the bytes present before anything is allocated; bytes after the pixels are
// ignored. Throws DotwerkError naming `what` for a short or malformed file.
RgbFileContent decodeRgbFile(std::string_view bytes, RgbFormat format, const std::string& what = "the file");

// Reads a data file; the format follows from the path's ending. Throws DotwerkError.
RgbFileContent readRgbFile(const std::filesystem::path& path);

// What the RGB converter opens, by the path's ending (any case): .bmp, .jpg/.jpeg, .png, .gif and
// .ico are pictures, .rg8 and .rg5 RGB data files.
enum class RgbInputKind { Picture, RgbData, Unknown };
RgbInputKind rgbInputKind(std::string_view path);
// The message for a file of any other ending.
std::string unknownRgbInputMessage(const std::filesystem::path& path);

// The C array name taken from a name: without folder, up to its first '.', blanks trimmed.
std::string rgbArrayName(std::string_view name);

// The number of bytes of the C array: the pixels, and the size and comment with the header.
std::uint64_t rgbArrayLength(const RgbPicture& picture, RgbFormat format, std::string_view comment,
                             bool withHeader);

// The C text of the picture as lines (without line ends). Throws DotwerkError when the header is
// included and the picture is larger than the header can hold, or when the array name cannot name
// a C array (the message says why).
std::vector<std::string> buildRgbHeaderText(const RgbPicture& picture, RgbFormat format, RgbByteOrder order,
                                            std::string_view comment, bool withHeader, std::string_view name);

} // namespace dotwerk
