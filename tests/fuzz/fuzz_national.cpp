// SPDX-License-Identifier: GPL-3.0-or-later
// The national characters file: any existing file gives its lines (never a line break inside one)
// and is only read, never rewritten.

#include "FuzzSupport.h"

#include "core/fontgen/CharList.h"
#include "core/shell/Error.h"

#include <iterator>

using namespace dotwerk;
using namespace dotwerk::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& path = scratchFile(kNationalCharsFile);
    writeScratch(path, data, size);
    std::vector<std::string> lines;
    try {
        lines = loadNationalList(path, {"unused entry"});
    } catch (const DotwerkError&) {
        FUZZ_CHECK(size > 1024 * 1024);
        return 0;
    }
    std::size_t bytes = 0;
    for (const auto& line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        bytes += line.size();
    }
    FUZZ_CHECK(bytes <= size);
    FUZZ_CHECK(lines.size() <= size);

    std::ifstream in(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(after == std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
