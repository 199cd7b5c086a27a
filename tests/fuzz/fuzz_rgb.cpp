// SPDX-License-Identifier: GPL-3.0-or-later
// The .rg8 / .rg5 reader: any bytes in either format give a picture or a DotwerkError, never more
// pixels than the bytes hold, and a picture that was read encodes back to the bytes it came from. The
// file reader (which streams and checks the length first) reads what the in-memory one reads.

#include "FuzzSupport.h"

#include "core/rgb/RgbFormat.h"
#include "core/shell/Error.h"

#include <optional>

using namespace dotwerk;

namespace {

void readAs(std::string_view bytes, RgbFormat format) {
    const auto& path = fuzz::scratchFile(format == RgbFormat::Rgb888 ? "picture.rg8" : "picture.RG5");
    fuzz::writeScratch(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::optional<RgbFileContent> fromFile;
    try {
        fromFile = readRgbFile(path);
    } catch (const DotwerkError&) {
    }

    RgbFileContent content;
    try {
        content = decodeRgbFile(bytes, format);
    } catch (const DotwerkError&) {
        FUZZ_CHECK(!fromFile);
        return;
    }
    FUZZ_CHECK(fromFile && fromFile->picture == content.picture && fromFile->comment == content.comment);
    const auto& picture = content.picture;
    FUZZ_CHECK(picture.width() >= 0 && picture.width() <= kMaxRgbSide);
    FUZZ_CHECK(picture.height() >= 0 && picture.height() <= kMaxRgbSide);
    const std::size_t pixelBytes =
        std::size_t(picture.width()) * std::size_t(picture.height()) * std::size_t(rgbBytesPerPixel(format));
    FUZZ_CHECK(pixelBytes + 4 + content.comment.size() + 1 <= bytes.size());
    FUZZ_CHECK(content.comment.find('\0') == std::string::npos);

    // The comment is stored trimmed, so only a file whose comment needs no trimming comes back byte
    // for byte (565 pixels too: their low bits come back as 0 and are cut off again).
    if (trimRgbComment(content.comment) != content.comment) return;
    const std::string encoded = encodeRgbFile(picture, format, RgbByteOrder::LittleEndian, content.comment);
    FUZZ_CHECK(bytes.substr(0, encoded.size()) == encoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAs(bytes, RgbFormat::Rgb888);
    readAs(bytes, RgbFormat::Rgb565);
    return 0;
}
