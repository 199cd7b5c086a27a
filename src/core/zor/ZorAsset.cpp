// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorAsset.h"

#include "core/fontgen/FontHeader.h"
#include "core/shell/CSource.h"
#include "core/shell/Error.h"

#include <tuple>

namespace dotwerk::zor {

// The true entries are exactly the keys fromOptions reads with optionFlag (include-width,
// dollar-hex, rle, force); every other key is read with optionValue and carries a value.
const std::vector<AssetOptionKey>& zorExportOptionKeys() {
    static const std::vector<AssetOptionKey> known = {
        {"input", false},       {"orientation", false}, {"range", false},   {"include-width", true},
        {"dollar-hex", true},   {"down-space", false},  {"interspace", false}, {"space", false},
        {"name", false},        {"layout", false},      {"rle", true},      {"format", false},
        {"text-encoding", false}, {"single", false},    {"paired-c", false}, {"paired-h", false},
        {"force", true},
    };
    return known;
}

ZorAsset ZorAsset::fromOptions(const AssetOptions& options) {
    ZorAsset a;
    a.input = optionValue(options, "input").value_or("");
    // No layout key, or "table", keeps the default Table; "compact" selects Compact, and any other
    // word throws.
    if (const auto layout = optionValue(options, "layout")) {
        if (*layout == "compact")
            a.layout = FontLayout::Compact;
        else if (*layout != "table")
            throw AssetOptionError("--layout takes table or compact, not \"" + *layout + "\"");
    }
    // Read after the layout so that gfx can refuse an explicit compact layout; gfx over table,
    // given or defaulted, becomes Gfx.
    if (const auto format = optionValue(options, "format")) {
        if (*format == "gfx") {
            if (a.layout == FontLayout::Compact)
                throw AssetOptionError("--format gfx has a layout of its own: leave out --layout compact");
            a.layout = FontLayout::Gfx;
        } else if (*format != "dotwerk") {
            throw AssetOptionError("--format takes dotwerk or gfx, not \"" + *format + "\"");
        }
    }
    // The layouts that crop characters to their ink pack rows of their own; the orientation is then
    // only the single-file table's.
    const auto orientation = optionValue(options, "orientation");
    // The orientation is required only for the Table layout; Compact or Gfx without it keep the
    // default T2B.
    if (orientation) {
        const auto o = byteOrientationFromName(*orientation);
        if (!o) throw AssetOptionError("--orientation takes T2B, B2T, L2R or R2L, not \"" + *orientation + "\"");
        a.orientation = *o;
    } else if (a.layout == FontLayout::Table) {
        throw AssetOptionError("zor export needs --orientation T2B|B2T|L2R|R2L");
    }
    a.includeWidth = optionFlag(options, "include-width");
    a.dollarHex = optionFlag(options, "dollar-hex");
    // Each number must lie in 0..64; an absent key keeps the defaults 0, 2 and 2.
    if (const auto v = optionValue(options, "down-space")) a.downSpace = optionInt("down-space", *v, 0, 64);
    if (const auto v = optionValue(options, "interspace")) a.interspace = optionInt("interspace", *v, 0, 64);
    if (const auto v = optionValue(options, "space")) a.space = optionInt("space", *v, 0, 64);
    // Here only 0..255 is checked; whether the range lies within the font waits for buildZorAsset,
    // which has the font.
    if (const auto v = optionValue(options, "range")) a.range = optionRange("range", *v, 0, 255);
    if (const auto v = optionValue(options, "name")) {
        if (!isCSymbol(*v))
            throw AssetOptionError("--name takes a C name (a letter or _, then letters, digits and _), not \"" + *v +
                                   "\"");
        a.name = *v;
    }
    a.rle = optionFlag(options, "rle");
    // Checked after format, so the layout is final: --rle with table or gfx throws.
    if (a.rle && a.layout != FontLayout::Compact) throw AssetOptionError("--rle goes with --layout compact");
    if (const auto v = optionValue(options, "text-encoding")) a.textEncoding = optionTextEncoding("text-encoding", *v);
    a.single = optionValue(options, "single").value_or("");
    a.pairedC = optionValue(options, "paired-c").value_or("");
    a.pairedH = optionValue(options, "paired-h").value_or("");
    // A gfx export writes only the header, so naming a paired source file is refused.
    if (a.layout == FontLayout::Gfx && !a.pairedC.empty())
        throw AssetOptionError("--format gfx writes one header: give --paired-h, not --paired-c");
    a.force = optionFlag(options, "force");
    return a;
}

// Each key is added only when its value differs from the struct's default, so a default Compact or
// Gfx asset yields few entries; orientation is the exception, always added for the Table layout
// because fromOptions requires it there.
AssetOptions ZorAsset::toOptions() const {
    AssetOptions o;
    const auto add = [&o](const char* key, std::string value) { o.push_back({key, std::move(value)}); };
    if (!input.empty()) add("input", input);
    // Example: Compact with T2B writes no orientation, while Table with T2B still writes it.
    if (layout == FontLayout::Table || orientation != ByteOrientation::T2B)
        add("orientation", byteOrientationName(orientation));
    if (range) add("range", std::to_string(range->first) + "-" + std::to_string(range->second));
    if (includeWidth) add("include-width", "true");
    if (dollarHex) add("dollar-hex", "true");
    if (downSpace != 0) add("down-space", std::to_string(downSpace));
    if (interspace != 2) add("interspace", std::to_string(interspace));
    if (space != 2) add("space", std::to_string(space));
    if (!name.empty()) add("name", name);
    if (layout == FontLayout::Compact) add("layout", "compact");
    if (rle) add("rle", "true");
    // Gfx is written as format gfx and never as a layout key, matching how fromOptions derives it.
    if (layout == FontLayout::Gfx) add("format", "gfx");
    if (textEncoding == TextEncoding::Utf8) add("text-encoding", "utf-8");
    if (!single.empty()) add("single", single);
    if (!pairedC.empty()) add("paired-c", pairedC);
    if (!pairedH.empty()) add("paired-h", pairedH);
    if (force) add("force", "true");
    return o;
}

// orientation and orientationDigit stay unset here for buildCExport to fill; headerName keeps its
// default unless a paired header is given.
ZorExportOptions ZorAsset::exportOptions() const {
    ZorExportOptions options;
    options.includeWidth = includeWidth;
    options.dollarHex = dollarHex;
    options.downSpace = downSpace;
    options.interspace = interspace;
    options.space = space;
    options.name = name;
    options.layout = layout;
    options.rle = rle;
    options.textEncoding = textEncoding;
    if (!pairedH.empty()) {
        bool ok = true;
        // The include path is converted to Windows-1250; the conversion clears ok when a character
        // has no Windows-1250 byte, and the export is then refused.
        options.headerName = utf8ToCp1250(headerIncludePath(pairedC, pairedH), &ok);
        if (!ok) throw DotwerkError("--paired-h: the header's name holds characters Windows-1250 cannot represent");
    }
    return options;
}

// input, the written files and force stay at their defaults; only the export choices, the
// orientation and the codes are recorded.
ZorAsset zorAssetOf(const ZorFont& font, const ZorExportOptions& options, ByteOrientation orientation, int from, int to) {
    ZorAsset a;
    a.orientation = orientation;
    // Example: a font of codes 32..126 exported as 32..126 records no range, while 48..57 records
    // one.
    if (from != font.firstCode || to != font.lastCode()) a.range = std::pair{from, to};
    a.includeWidth = options.includeWidth;
    a.dollarHex = options.dollarHex;
    a.downSpace = options.downSpace;
    a.interspace = options.interspace;
    a.space = options.space;
    a.name = options.name;
    a.layout = options.layout;
    a.rle = options.rle;
    a.textEncoding = options.textEncoding;
    return a;
}

ZorExportTexts buildZorAsset(const ZorFont& font, const ZorAsset& asset, ZorExportOptions* remembered) {
    // Without a range the whole font is exported.
    int from = font.firstCode, to = font.lastCode();
    if (asset.range) {
        std::tie(from, to) = *asset.range;
        // An upside-down range, or either end outside the font, throws with the font's codes in
        // the message.
        if (from > to || !font.containsCode(from) || !font.containsCode(to))
            throw AssetOptionError("--range must lie within the font's codes " + std::to_string(font.firstCode) + " - " +
                                   std::to_string(font.lastCode()));
    }
    // buildCExport fills the orientation fields of this local copy, which is why they are copied
    // into remembered afterwards; remembered's other fields are left as they were.
    ZorExportOptions options = asset.exportOptions();
    ZorExportTexts texts = buildCExport(font, options, asset.orientation, from, to);
    if (remembered) {
        remembered->orientation = options.orientation;
        remembered->orientationDigit = options.orientationDigit;
    }
    return texts;
}

} // namespace dotwerk::zor
