#include "core/zor/ZorAsset.h"

#include "core/shell/Error.h"

#include <tuple>

namespace dotwerk::zor {

const std::vector<AssetOptionSpec>& zorExportOptionSpecs() {
    static const std::vector<AssetOptionSpec> specs = {
        {"input", false},       {"orientation", false}, {"range", false},   {"include-width", true},
        {"dollar-hex", true},   {"down-space", false},  {"interspace", false}, {"space", false},
        {"single", false},      {"paired-c", false},    {"paired-h", false}, {"force", true},
    };
    return specs;
}

ZorAsset ZorAsset::fromOptions(const AssetOptions& options) {
    ZorAsset a;
    a.input = optionValue(options, "input").value_or("");
    const auto orientation = optionValue(options, "orientation");
    if (!orientation) throw AssetOptionError("zor export needs --orientation T2B|B2T|L2R|R2L");
    const auto o = byteOrientationFromName(*orientation);
    if (!o) throw AssetOptionError("--orientation takes T2B, B2T, L2R or R2L, not \"" + *orientation + "\"");
    a.orientation = *o;
    a.includeWidth = optionFlag(options, "include-width");
    a.dollarHex = optionFlag(options, "dollar-hex");
    if (const auto v = optionValue(options, "down-space")) a.downSpace = optionInt("down-space", *v, 0, 64);
    if (const auto v = optionValue(options, "interspace")) a.interspace = optionInt("interspace", *v, 0, 64);
    if (const auto v = optionValue(options, "space")) a.space = optionInt("space", *v, 0, 64);
    if (const auto v = optionValue(options, "range")) a.range = optionRange("range", *v, 0, 255);
    a.single = optionValue(options, "single").value_or("");
    a.pairedC = optionValue(options, "paired-c").value_or("");
    a.pairedH = optionValue(options, "paired-h").value_or("");
    a.force = optionFlag(options, "force");
    return a;
}

AssetOptions ZorAsset::toOptions() const {
    AssetOptions o;
    const auto add = [&o](const char* key, std::string value) { o.push_back({key, std::move(value)}); };
    if (!input.empty()) add("input", input);
    add("orientation", byteOrientationName(orientation));
    if (range) add("range", std::to_string(range->first) + "-" + std::to_string(range->second));
    if (includeWidth) add("include-width", "true");
    if (dollarHex) add("dollar-hex", "true");
    if (downSpace != 0) add("down-space", std::to_string(downSpace));
    if (interspace != 2) add("interspace", std::to_string(interspace));
    if (space != 2) add("space", std::to_string(space));
    if (!single.empty()) add("single", single);
    if (!pairedC.empty()) add("paired-c", pairedC);
    if (!pairedH.empty()) add("paired-h", pairedH);
    if (force) add("force", "true");
    return o;
}

ZorExportOptions ZorAsset::exportOptions() const {
    ZorExportOptions options;
    options.includeWidth = includeWidth;
    options.dollarHex = dollarHex;
    options.downSpace = downSpace;
    options.interspace = interspace;
    options.space = space;
    return options;
}

ZorAsset zorAssetOf(const ZorFont& font, const ZorExportOptions& options, ByteOrientation orientation, int from, int to) {
    ZorAsset a;
    a.orientation = orientation;
    if (from != font.firstCode || to != font.lastCode()) a.range = std::pair{from, to};
    a.includeWidth = options.includeWidth;
    a.dollarHex = options.dollarHex;
    a.downSpace = options.downSpace;
    a.interspace = options.interspace;
    a.space = options.space;
    return a;
}

ZorExportTexts buildZorAsset(const ZorFont& font, const ZorAsset& asset, ZorExportOptions* remembered) {
    int from = font.firstCode, to = font.lastCode();
    if (asset.range) {
        std::tie(from, to) = *asset.range;
        if (from > to || !font.containsCode(from) || !font.containsCode(to))
            throw AssetOptionError("--range must lie within the font's codes " + std::to_string(font.firstCode) + " - " +
                                   std::to_string(font.lastCode()));
    }
    ZorExportOptions options = asset.exportOptions();
    ZorExportTexts texts = buildCExport(font, options, asset.orientation, from, to);
    if (remembered) {
        remembered->orientation = options.orientation;
        remembered->orientationDigit = options.orientationDigit;
    }
    return texts;
}

} // namespace dotwerk::zor
