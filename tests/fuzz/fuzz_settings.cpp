// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: whatever the file holds, each read gives a value or the default, and a write
// stores its value without changing any other name's value.

#include "FuzzSupport.h"

#include "core/shell/SettingsStore.h"
#include "core/shell/Text.h"

#include <map>

using namespace dotwerk;
using namespace dotwerk::fuzz;

namespace {

struct Values {
    std::int32_t number;
    std::string text;
    bool flag;
    friend bool operator==(const Values&, const Values&) = default;
};

Values readAll(const SettingsStore& store, const std::string& name) {
    return {store.readInt(name, -7), store.readText(name, "(none)"), store.readBool(name, true)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& path = scratchFile("settings");
    // A file the store cannot use is moved aside as settings.bad, .bad2, ...; after a thousand of
    // them it is kept in place and nothing is written. Each input starts without them.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().rfind(path.filename().string() + ".bad", 0) == 0)
            std::filesystem::remove(entry.path());
    writeScratch(path, data, size);
    const SettingsStore store(path);

    // Names the windows use, names that differ only in letter case, and one taken from the file.
    std::vector<std::string> names = {"national_chars", "NATIONAL_CHARS", "last_folder", "width", "t", "n:x", ""};
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto eq = text.find('=');
    if (eq != std::string::npos && eq >= 2 && eq < 64) names.push_back(text.substr(2, eq - 2));

    std::map<std::string, Values> before;
    for (const auto& name : names) before[name] = readAll(store, name);

    const std::string value = text.substr(0, 40);
    const bool stored = store.writeText("last_folder", value);
    FUZZ_CHECK(stored);
    FUZZ_CHECK(store.readText("LAST_FOLDER", "(none)") == value);
    for (const auto& name : names)
        if (!equalsNoCase(name, "last_folder")) FUZZ_CHECK(readAll(store, name) == before[name]);
    FUZZ_CHECK(store.writeBool("national_chars", true));
    FUZZ_CHECK(store.readBool("National_Chars", false));
    FUZZ_CHECK(store.readText("last_folder", "(none)") == value);
    return 0;
}
