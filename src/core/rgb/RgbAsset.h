// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rgb/RgbFormat.h"
#include "core/shell/AssetOptions.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dotwerk {

// Everything that decides the bytes of an RGB picture: how the source is scaled, fitted or cut to
// the display, the pixel format, and the file or C text written. The "Konwersja RGB" tab,
// `dotwerk-cli rgb` and the `[rgb:NAME]` section of a manifest read and write this one value;
// buildRgbAsset turns (source, description) into the bytes.
struct RgbAsset {
    std::string input; // the source picture's path
    std::string out;   // the output file (-o); a data file gets its ending (rgbFileName)

    // The source is first scaled to zoom per cent; then, with crop, the size.first x size.second
    // pixels from the crop point are taken (parts outside come out white), or without crop it is
    // stretched to exactly size. The tab fits from the source itself (zoom 100), never from the
    // smaller picture it shows.
    int zoom = 100;
    std::optional<std::pair<int, int>> crop;
    std::optional<std::pair<int, int>> size;

    RgbFormat format = RgbFormat::Rgb888;
    RgbByteOrder order = RgbByteOrder::LittleEndian;
    std::string comment; // Windows-1250, trimmed as stored
    bool cText = false;  // the C array instead of the data file
    bool header = true;  // the C array starts with the size and the comment
    std::string name;    // the C array's name source (Windows-1250); empty: after the input file
    TextEncoding textEncoding = TextEncoding::Cp1250; // of the C text's comments

    friend bool operator==(const RgbAsset&, const RgbAsset&) = default;

    // The settings of a manifest section or a command line (keys without dashes). Throws
    // AssetOptionError for a value an option does not take.
    static RgbAsset fromOptions(const AssetOptions& options);
    // The same as options: only what differs from the defaults.
    AssetOptions toOptions() const;
    std::string commandLine() const { return assetCommandLine("rgb", toOptions()); }

    // The name the C array gets: from `name`, else from the input file, else "empty".
    std::string arrayName() const;
};

const std::vector<AssetOptionKey>& rgbOptionKeys();

// The source scaled, fitted or cut as the description says. Throws DotwerkError for a size the
// data cannot hold.
RgbPicture shapeRgbSource(const RgbPicture& source, const RgbAsset& asset);

struct RgbAssetOutput {
    RgbPicture picture;               // what is converted (the tab's "LCD preview")
    std::vector<std::string> cText;   // the C text's lines (C text only)
    std::string bytes;                // the data file or the C text with its line ends
    std::vector<std::string> warnings; // things the user should know (a C array too large for AVR)
};

// The one way from a source picture and its description to the output: the tab, the command line
// and `build` all call it. Throws DotwerkError.
RgbAssetOutput buildRgbAsset(const RgbPicture& source, const RgbAsset& asset);

} // namespace dotwerk
