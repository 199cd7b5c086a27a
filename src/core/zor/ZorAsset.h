// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/AssetOptions.h"
#include "core/zor/ZorExport.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dotwerk::zor {

// Everything that decides the C export of a pixel font: the font file, the codes, the byte
// orientation and the export choices, and the files written. The "Font Export" window,
// `dotwerk-cli zor export` and the `[zor:NAME]` section of a manifest read and write this one value;
// buildZorAsset turns (font, description) into the texts.
struct ZorAsset {
    std::string input; // the .lxf file
    ByteOrientation orientation = ByteOrientation::T2B;
    std::optional<std::pair<int, int>> range; // codes from..to; none: the whole font
    bool includeWidth = false;
    bool dollarHex = false;
    int downSpace = 0;
    int interspace = 2;
    int space = 2;
    std::string name; // the C name of the tables (empty: the font's name and cell)
    // The paired texts' layout (--layout, and --format gfx); the orientation is then only the
    // single-file table's.
    FontLayout layout = FontLayout::Table;
    bool rle = false; // compact: characters as run lengths where that is shorter
    TextEncoding textEncoding = TextEncoding::Cp1250;
    std::string single, pairedC, pairedH; // the files written (none: the single source, or a gfx header, to stdout)
    bool force = false;                   // an empty paired text may replace a file that holds something

    friend bool operator==(const ZorAsset&, const ZorAsset&) = default;

    // The options of `zor export` (keys without dashes; "orientation" is required for the table
    // layout). Throws AssetOptionError.
    static ZorAsset fromOptions(const AssetOptions& options);
    AssetOptions toOptions() const;
    std::string commandLine() const { return assetCommandLine("zor export", toOptions()); }

    // Throws DotwerkError for a paired header whose name no #include line can hold.
    ZorExportOptions exportOptions() const;
};

const std::vector<AssetOptionKey>& zorExportOptionKeys();

// The description of an export run of the editor: its choices, the orientation and the codes from..to
// (a range only when it is not the whole font).
ZorAsset zorAssetOf(const ZorFont& font, const ZorExportOptions& options, ByteOrientation orientation, int from, int to);

// The three texts for the description's codes; `remembered` (the editor's choices) keeps the
// orientation used. Throws DotwerkError for a range outside the font.
ZorExportTexts buildZorAsset(const ZorFont& font, const ZorAsset& asset, ZorExportOptions* remembered = nullptr);

} // namespace dotwerk::zor
