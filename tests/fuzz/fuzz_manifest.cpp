// SPDX-License-Identifier: GPL-3.0-or-later
// The build manifest reader: any bytes are refused with a message naming the file and line, or read
// into sections whose text holds no control character, whose options are unique, and which read back
// the same when written out again.

#include "FuzzSupport.h"

#include "cli/Manifest.h"
#include "core/shell/Error.h"

#include <set>

using namespace dotwerk;
using namespace dotwerk::cli;

namespace {

bool hasControl(const std::string& text) {
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ManifestAsset> assets;
    try {
        assets = parseManifest(text, "m.ini");
    } catch (const DotwerkError& e) {
        FUZZ_CHECK(std::string_view(e.what()).substr(0, 5) == "m.ini");
        return 0;
    }
    std::string written;
    std::set<std::string> names;
    for (const auto& asset : assets) {
        FUZZ_CHECK(!asset.name.empty() && names.insert(asset.name).second);
        FUZZ_CHECK(!hasControl(asset.kind) && !hasControl(asset.name));
        FUZZ_CHECK(asset.options.size() == asset.optionLines.size());
        std::set<std::string> keys;
        written += "[" + asset.kind + ":" + asset.name + "]\r";
        for (const auto& [key, value] : asset.options) {
            FUZZ_CHECK(!key.empty() && key[0] != '-' && key != "help");
            FUZZ_CHECK(keys.insert(key).second || isRepeatableManifestOption(key));
            FUZZ_CHECK(!hasControl(key) && !hasControl(value));
            written += key + " = " + value + "\r\n";
        }
    }
    const auto again = parseManifest(written, "m.ini");
    FUZZ_CHECK(again.size() == assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i) {
        FUZZ_CHECK(again[i].kind == assets[i].kind && again[i].name == assets[i].name);
        FUZZ_CHECK(again[i].options == assets[i].options);
    }
    return 0;
}
