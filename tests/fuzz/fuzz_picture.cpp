// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture reader of the windows and the command line (PNG, JPEG, GIF with its frames, WebP, BMP,
// ICO), by content, on any bytes: a picture or a DotwerkError, never a crash, an overrun or a hang.

#include "FuzzSupport.h"

#include "core/shell/Error.h"
#include "core/shell/PictureFile.h"
#include "core/shell/PictureOps.h"

#include <optional>

using namespace dotwerk;
using namespace dotwerk::fuzz;

namespace {
constexpr long long kMaxFuzzPixels = 4 * 1024 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A few bytes can claim a picture of a hundred million pixels: the file reader refuses those by
    // the memory limit before decoding. Left to the unit tests, so the fuzzer spends its time on
    // what the decoders do with the data.
    const auto declared = declaredPictureSize(bytes);
    if (declared && (long long)declared->first * declared->second > kMaxFuzzPixels) return -1;

    std::optional<Picture> whole;
    try {
        whole = decodePicture(bytes);
        FUZZ_CHECK(!whole->isEmpty());
        FUZZ_CHECK(whole->pixels().size() == std::size_t(whole->width()) * std::size_t(whole->height()));
        for (const Rgb c : whole->pixels()) FUZZ_CHECK(c <= 0xFFFFFFu);
    } catch (const DotwerkError&) {
    }
    // Stretched on the way, exactly as stretchPicture stretches the whole picture.
    if (whole) {
        Picture expected = *whole;
        stretchPicture(expected, 7, 5);
        try {
            FUZZ_CHECK(decodePicture(bytes, std::pair{7, 5}) == expected);
        } catch (const DotwerkError&) {
            FUZZ_CHECK(false);
        }
    }
    // Through a file, with the damage check before the decoder: the same picture when it passes.
    const auto& path = scratchFile("picture");
    writeScratch(path, data, size);
    try {
        const Picture read = readPictureFile(path);
        FUZZ_CHECK(whole.has_value() && read == *whole);
    } catch (const DotwerkError&) {
    }
    try {
        const auto frames = decodePictureFrames(bytes, 16, kMaxFuzzPixels);
        FUZZ_CHECK(!frames.empty() && frames.size() <= 16);
        for (const auto& frame : frames) FUZZ_CHECK(!frame.isEmpty());
        if (whole) FUZZ_CHECK(frames.front() == *whole);
    } catch (const DotwerkError&) {
    }
    return 0;
}
