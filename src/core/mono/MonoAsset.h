// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/DisplayPresets.h"
#include "core/mono/Dithering.h"
#include "core/mono/MonoOutput.h"
#include "core/mono/WorkingPicture.h"
#include "core/shell/AssetOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dotwerk {

enum class MonoFormat { CText, Binary, Bmp };

// Everything that decides the bytes of a monochrome picture: how the source picture is sized and
// turned black and white, the display colours, and how it is packed and written. The graphics tab,
// the "Picture preview" window, `dotwerk-cli mono` and the `[mono:NAME]` section of a manifest all
// read and write this one value; buildMonoAsset turns (source, description) into the bytes.
struct MonoAsset {
    std::string input; // the source picture's path; empty for a drawing the window holds
    std::string out;   // the output file (-o)

    // A display preset's name: it stands for its size, orientation, inversion and header, which
    // the fields below then hold (fromOptions fills them in).
    std::string display;

    // The source is first scaled to zoom per cent; then, with crop, the size.first x size.second
    // pixels from the crop point are taken (parts outside come out white), or without crop it is
    // stretched to size.
    int zoom = 100;
    std::optional<std::pair<int, int>> crop;
    std::optional<std::pair<int, int>> size;

    std::uint32_t level = kDefaultLevelBgr; // a colour 0xBBGGRR: its brightness is the threshold
    DitherMethod dither = DitherMethod::Level;
    DisplaySettings colours; // the display colours (only a BMP file and the window show them)

    ByteOrientation orientation = ByteOrientation::T2B;
    bool inverted = false;
    bool header = true;
    bool rle = false;
    MonoFormat format = MonoFormat::CText;
    std::string name = "picture"; // the C table's name, Windows-1250
    TextEncoding textEncoding = TextEncoding::Cp1250; // of the C text
    bool frames = false;          // every frame of an animated picture (command line only)

    friend bool operator==(const MonoAsset&, const MonoAsset&) = default;

    // The settings of a manifest section or a command line (keys without dashes). Throws
    // AssetOptionError for a value an option does not take.
    static MonoAsset fromOptions(const AssetOptions& options);
    // The same as options: only what differs from the defaults, in the order the help lists them.
    AssetOptions toOptions() const;
    // "dotwerk-cli mono ..." for this description.
    std::string commandLine() const { return assetCommandLine("mono", toOptions()); }

    // The output settings of the packing and the writers for a picture of that size.
    MonoOutputSettings outputSettings(int width, int height) const;
};

// The options `dotwerk-cli mono` and a [mono:NAME] section take.
const std::vector<AssetOptionKey>& monoOptionKeys();
// "c", "bin", "bmp".
const char* monoFormatName(MonoFormat format);

// Sets the size, orientation, inversion and header of a preset (and its name) in the description.
void applyDisplayPreset(MonoAsset& asset, const DisplayPreset& preset);
// Whether the description still holds every value of its preset; the name is dropped when not.
bool keepsDisplayPreset(const MonoAsset& asset);

// The source scaled and cut as the description says, in colour (no conversion yet).
Picture shapeMonoSource(const Picture& source, const MonoAsset& asset);
// The picture the description makes of the source: shaped, black and white by the level and
// dithering, in the display colours. Throws DotwerkError for a size that cannot be packed.
WorkingPicture prepareMonoPicture(const Picture& source, const MonoAsset& asset);

// A drawing (the graphics tab's picture in display colours) as a source picture that gives back
// the same drawing through prepareMonoPicture: ink white, everything else black. Ink is what
// reads as set, or with the white background on what reads as clear.
Picture drawingSource(const Picture& drawing, bool whiteBackground);
// The description of that drawing: the window's output settings, nothing to scale or convert.
MonoAsset drawingAsset(MonoAsset asset, int width, int height);

// What a description makes of a source picture.
struct MonoAssetOutput {
    WorkingPicture picture;             // the picture in display colours (a BMP file shows it)
    std::optional<MonoOutput> packed;   // the packed bytes (C text and binary file)
    std::vector<std::string> cText;     // the C text's lines (C text only)
    std::string bytes;                  // the file's bytes (C text and binary file; empty for BMP)
    std::vector<std::string> warnings;  // things the user should know (a C array too large for AVR, RLE that grows)
};

// The one way from a source picture and its description to the output: the window, the command
// line and `build` all call it. Throws DotwerkError.
MonoAssetOutput buildMonoAsset(const Picture& source, const MonoAsset& asset);
// Every frame of an animated picture with the same description: one C text with a table per
// frame, or one file per frame (bytes, or the pictures for BMP files).
struct MonoFramesOutput {
    std::vector<WorkingPicture> pictures;
    std::vector<std::string> files; // C text: one; binary: one per frame; BMP: none
    std::vector<std::string> warnings;
};
MonoFramesOutput buildMonoFrames(const std::vector<Picture>& frames, const MonoAsset& asset);

} // namespace dotwerk
