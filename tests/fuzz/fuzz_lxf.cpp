// SPDX-License-Identifier: GPL-3.0-or-later
// The .lxf pixel-font reader: any bytes either give a font or the one "Open file problem" error, and a
// font that was read writes back to text that reads as the same font.

#include "FuzzSupport.h"

#include "core/shell/Error.h"
#include "core/zor/ZorFile.h"

#include <cstring>

using namespace dotwerk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zor::ZorFont font;
    try {
        font = zor::parseFontFile(text);
    } catch (const DotwerkError& e) {
        FUZZ_CHECK(std::strcmp(e.what(), zor::kOpenFileProblem) == 0);
        return 0;
    }
    FUZZ_CHECK(font.count() >= 1 && font.count() <= zor::kMaxCount);
    FUZZ_CHECK(font.firstCode >= 0 && font.lastCode() <= zor::kMaxCode);
    FUZZ_CHECK(font.cellHeight >= 1 && font.cellHeight <= zor::kMaxCellSize);
    for (const auto& c : font.chars) {
        FUZZ_CHECK(c.pixels.height() == font.cellHeight);
        FUZZ_CHECK(c.width() >= 1 && c.width() <= zor::kMaxCellSize);
    }
    const std::string written = zor::formatFontFile(font);
    const zor::ZorFont again = zor::parseFontFile(written);
    FUZZ_CHECK(again == font);
    FUZZ_CHECK(zor::formatFontFile(again) == written);
    return 0;
}
