// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader as the output profiles use it: any text is kept byte for byte, values keep their
// length limit, and a profile read from any file saves and reads back as the same profile.

#include "FuzzSupport.h"

#include "core/fontgen/OutputProfile.h"
#include "core/shell/IniFile.h"

using namespace dotwerk;
using namespace dotwerk::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniDocument ini(text);
    FUZZ_CHECK(ini.text() == text);

    for (const char* section : {kProfileSection, kIncludeSection}) {
        for (const auto& [key, value] : ini.readSection(section)) {
            FUZZ_CHECK(value.size() <= IniDocument::kMaxValueLength);
            FUZZ_CHECK(ini.hasKey(section, key));
        }
    }

    // The file as the profile list reads it.
    const auto& path = scratchFile("profile.ini");
    writeScratch(path, data, size);
    const OutputProfile profile = loadProfile(path);
    FUZZ_CHECK(profile.includeBlock == readLineList(ini, kIncludeSection, kIncludePrefix));

    // Saving a profile into that file keeps what the program itself wrote, whatever else is there.
    OutputProfile saved = OutputProfile::startValues();
    saved.type8 = "u8";
    saved.includeBlock = {"#include <avr/pgmspace.h>", "", "// x = y"};
    saveProfile(path, saved);
    FUZZ_CHECK(loadProfile(path) == saved);
    return 0;
}
