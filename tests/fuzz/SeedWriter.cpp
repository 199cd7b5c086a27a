// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seeds of the fuzz targets whose files only the desktop program writes (profiles, the
// settings file, the national characters list, an extended-range pixel font), through the same
// writers the program uses. scripts/make-fuzz-seeds.sh runs it; the command line makes the rest.

#include "core/fontgen/CharList.h"
#include "core/fontgen/OutputProfile.h"
#include "core/shell/FileIo.h"
#include "core/shell/SettingsStore.h"
#include "core/zor/ZorFile.h"

#include <cstdio>

using namespace dotwerk;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    for (const char* target : {"ini", "settings", "national", "lxf"}) fs::create_directories(out / target);

    saveProfile(out / "ini" / "start-profile.ini", OutputProfile::startValues());
    OutputProfile custom;
    custom.widthMode = 1;
    custom.interspacePixels = 1;
    custom.type8 = "\"unsigned char\"";
    custom.bitmapsDecl = "  const uint8_t {0}Bits[] PROGMEM  ";
    saveProfile(out / "ini" / "empty-include-profile.ini", custom);
    writeLineList(out / "ini" / "empty-include-profile.ini", "Window", "Left", {"10", "", "=x"});

    const SettingsStore settings(out / "settings" / "settings");
    settings.writeBool("national_chars", true);
    settings.writeInt("width", -128);
    settings.writeText("last_folder", "C:\\fonts\\\r\nsecond line");
    settings.writeText("empty", "");
    settings.writeNumber("colour", 0xFFFFFFFFu);

    const std::string polish = polishLetters();
    loadNationalList(out / "national" / kNationalCharsFile, {polish.substr(0, 9), polish.substr(9), "0123456789", ""});

    zor::ZorFont font = zor::makeFont(250, 254, 3, 4, "ext, range", true, "cba\xA5", "abc\xA5");
    font.chars[1].defined = true;
    font.chars[1].pixels.setPixel(1, 2, true);
    writeFileAtomically(out / "lxf" / "ext-range.lxf", zor::formatFontFile(font));
    return 0;
}
