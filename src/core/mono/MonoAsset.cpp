// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/MonoAsset.h"

#include "core/mono/DisplayPresets.h"
#include "core/mono/FrameTables.h"
#include "core/mono/Packing.h"
#include "core/shell/CArrayLimit.h"
#include "core/shell/Cp1250.h"
#include "core/shell/FileIo.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <cstdio>

namespace dotwerk {

namespace {

std::uint32_t parseLevel(const std::string& text) {
    // Hex needs "0x" or "0X" and at least one digit after it; "0x" alone is read as decimal and
    // fails on the 'x'.
    const bool hex = text.size() > 2 && (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0);
    const std::string digits = hex ? text.substr(2) : text;
    std::uint64_t value = 0;
    // At most ten digits keeps the 64-bit value from overflowing before the range check.
    bool ok = !digits.empty() && digits.size() <= 10;
    for (const char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        // A bad character does not end the loop; it only clears ok, so the error message always
        // quotes the whole text.
        if (d < 0)
            ok = false;
        else
            value = value * (hex ? 16 : 10) + std::uint64_t(d);
    }
    // The range ends at 0xFFFFFF: "0x00FF00" gives 65280, "16777216" is refused.
    if (!ok || value > 0xFFFFFF)
        throw AssetOptionError("--level takes a colour 0xBBGGRR up to 0xFFFFFF, not \"" + text + "\"");
    return std::uint32_t(value);
}

std::string levelText(std::uint32_t level) {
    char text[16];
    // Always six upper-case hex digits, e.g. 255 becomes "0x0000FF", which parseLevel reads back.
    std::snprintf(text, sizeof text, "0x%06X", unsigned(level));
    return text;
}

const char* ditherName(DitherMethod method) {
    switch (method) {
    // These names are the ones the --dither error message lists, so toOptions writes values
    // fromOptions accepts.
    case DitherMethod::Level: return "none";
    case DitherMethod::FloydSteinberg: return "fs";
    case DitherMethod::Atkinson: return "atkinson";
    case DitherMethod::Bayer4: return "bayer4";
    }
    return "none";
}

// The display colours as one word: the two inks of the blue display, or white.
const char* coloursName(const DisplaySettings& s) {
    // White ink wins over two colours, as "--colours white" in fromOptions sets both.
    if (s.whiteInk) return "white";
    return s.twoColour ? "blue-yellow" : "blue";
}

WorkingPicture emptyWorkingPicture(const DisplaySettings& s) {
    WorkingPicture w;
    w.setWhiteInk(s.whiteInk);
    // Two colours are only set when the ink is not white.
    w.setTwoColour(s.twoColour && !s.whiteInk);
    w.setWhiteBackground(s.whiteBackground);
    return w;
}

} // namespace

const std::vector<AssetOptionKey>& monoOptionKeys() {
    // The flag is true for the keys read with optionFlag, whose values toOptions writes as "true".
    static const std::vector<AssetOptionKey> known = {
        {"input", false},     {"display", false},  {"zoom", false},    {"crop", false},
        {"size", false},      {"level", false},    {"dither", false},  {"white-background", true},
        {"colours", false},   {"orientation", false}, {"inverted", true}, {"no-header", true},
        {"rle", true},        {"format", false},   {"frames", true},   {"name", false},
        {"text-encoding", false}, {"out", false},
    };
    return known;
}

const char* monoFormatName(MonoFormat format) {
    switch (format) {
    // The same words that --format takes in fromOptions.
    case MonoFormat::CText: return "c";
    case MonoFormat::Binary: return "bin";
    case MonoFormat::Bmp: return "bmp";
    }
    return "c";
}

void applyDisplayPreset(MonoAsset& asset, const DisplayPreset& preset) {
    asset.display = preset.name;
    // A preset with width 0 leaves the size as it was.
    if (preset.width > 0) asset.size = std::pair{preset.width, preset.height};
    asset.orientation = preset.orientation;
    asset.inverted = preset.inverted;
    asset.header = preset.header;
}

bool keepsDisplayPreset(const MonoAsset& asset) {
    const auto preset = findDisplayPreset(asset.display);
    if (!preset) return false;
    // The size is compared only for presets that set one.
    if (preset->width > 0 && asset.size != std::pair{preset->width, preset->height}) return false;
    return asset.orientation == preset->orientation && asset.inverted == preset->inverted &&
           asset.header == preset->header;
}

MonoAsset MonoAsset::fromOptions(const AssetOptions& options) {
    MonoAsset a;
    a.input = optionValue(options, "input").value_or("");
    a.out = optionValue(options, "out").value_or("");
    // The preset is applied first, so the explicit options below override its values.
    if (const auto display = optionValue(options, "display")) {
        const auto preset = findDisplayPreset(*display);
        if (!preset)
            throw AssetOptionError("--display: no preset \"" + *display +
                                   "\"; dotwerk-cli mono --list-displays lists them");
        applyDisplayPreset(a, *preset);
    }
    if (const auto v = optionValue(options, "zoom")) a.zoom = optionInt("zoom", *v, 1, 100);
    if (const auto v = optionValue(options, "crop")) a.crop = optionPoint("crop", *v);
    if (const auto v = optionValue(options, "size")) a.size = optionSize("size", *v);
    // Checked after both options are read, because --crop alone has no size for the part taken.
    if (a.crop && !a.size) throw AssetOptionError("--crop X,Y needs --size WxH, the size of the part taken");
    if (const auto v = optionValue(options, "level")) a.level = parseLevel(*v);
    if (const auto v = optionValue(options, "dither")) {
        const auto method = ditherMethodFromName(*v);
        if (!method) throw AssetOptionError("--dither takes none, fs, atkinson or bayer4, not \"" + *v + "\"");
        a.dither = *method;
    }
    // white-background, rle and frames are set from their flags every time; inverted and no-header
    // are only set when given, so a preset's values stay otherwise.
    a.colours.whiteBackground = optionFlag(options, "white-background");
    if (const auto v = optionValue(options, "colours")) {
        if (*v == "white")
            a.colours.whiteInk = true, a.colours.twoColour = false;
        else if (*v == "blue")
            a.colours.twoColour = false;
        else if (*v != "blue-yellow")
            throw AssetOptionError("--colours takes blue-yellow, blue or white, not \"" + *v + "\"");
    }
    if (const auto v = optionValue(options, "orientation")) {
        const auto o = byteOrientationFromName(*v);
        if (!o) throw AssetOptionError("--orientation takes T2B, B2T, L2R or R2L, not \"" + *v + "\"");
        a.orientation = *o;
    }
    if (optionFlag(options, "inverted")) a.inverted = true;
    if (optionFlag(options, "no-header")) a.header = false;
    a.rle = optionFlag(options, "rle");
    if (const auto v = optionValue(options, "format")) {
        if (*v == "c")
            a.format = MonoFormat::CText;
        else if (*v == "bin")
            a.format = MonoFormat::Binary;
        else if (*v == "bmp")
            a.format = MonoFormat::Bmp;
        else
            throw AssetOptionError("--format takes c, bin or bmp, not \"" + *v + "\"");
    }
    a.frames = optionFlag(options, "frames");
    if (const auto v = optionValue(options, "name")) a.name = optionCp1250("name", *v);
    if (const auto v = optionValue(options, "text-encoding")) a.textEncoding = optionTextEncoding("text-encoding", *v);
    // The preset's name stays only while its values all hold (an explicit option may change one).
    if (!a.display.empty() && !keepsDisplayPreset(a)) a.display.clear();
    return a;
}

AssetOptions MonoAsset::toOptions() const {
    AssetOptions o;
    const auto add = [&o](const char* key, std::string value) { o.push_back({key, std::move(value)}); };
    if (!input.empty()) add("input", input);
    // A preset is written only while it still holds; its orientation, inversion, header and any
    // size it sets are then left out, because applying it restores them.
    const auto preset = keepsDisplayPreset(*this) ? findDisplayPreset(display) : std::nullopt;
    if (preset) add("display", preset->name);
    if (zoom != 100) add("zoom", std::to_string(zoom));
    if (crop) add("crop", std::to_string(crop->first) + "," + std::to_string(crop->second));
    if (size && !(preset && preset->width > 0)) add("size", sizeText(size->first, size->second));
    if (level != kDefaultLevelBgr) add("level", levelText(level));
    if (dither != DitherMethod::Level) add("dither", ditherName(dither));
    if (colours.whiteBackground) add("white-background", "true");
    // Colours are written whenever they are not two-colour blue.
    if (colours.whiteInk || !colours.twoColour) add("colours", coloursName(colours));
    if (!preset && orientation != ByteOrientation::T2B) add("orientation", byteOrientationName(orientation));
    if (!preset && inverted) add("inverted", "true");
    if (!preset && !header) add("no-header", "true");
    if (rle) add("rle", "true");
    if (format != MonoFormat::CText) add("format", monoFormatName(format));
    if (frames) add("frames", "true");
    // The name is kept in CP1250 and converted back to UTF-8 for the option text.
    if (name != "picture") add("name", cp1250ToUtf8(name));
    if (textEncoding == TextEncoding::Utf8) add("text-encoding", "utf-8");
    if (!out.empty()) add("out", out);
    return o;
}

MonoOutputSettings MonoAsset::outputSettings(int width, int height) const {
    MonoOutputSettings s;
    s.orientation = orientation;
    s.inverted = inverted;
    s.includeHeader = header;
    s.rle = rle;
    // Width and height are passed on as decimal text.
    s.widthText = std::to_string(width);
    s.heightText = std::to_string(height);
    s.tableName = name;
    return s;
}

Picture shapeMonoSource(const Picture& source, const MonoAsset& asset) {
    Picture picture = source;
    // The zoom is computed in 64 bits so a large side times 100 cannot overflow: 640 wide at zoom
    // 50 becomes 320.
    if (asset.zoom != 100)
        stretchPicture(picture, int(std::int64_t(source.width()) * asset.zoom / 100),
                       int(std::int64_t(source.height()) * asset.zoom / 100));
    // A crop takes a part of the zoomed picture of the given size; without a crop the size
    // stretches it.
    if (asset.crop && asset.size) {
        checkPictureSize(asset.size->first, asset.size->second);
        return copyPictureRect(picture, asset.crop->first, asset.crop->second, asset.size->first, asset.size->second);
    }
    // The stretch is skipped when the picture already has the size.
    if (asset.size && (asset.size->first != picture.width() || asset.size->second != picture.height())) {
        checkPictureSize(asset.size->first, asset.size->second);
        stretchPicture(picture, asset.size->first, asset.size->second);
    }
    return picture;
}

WorkingPicture prepareMonoPicture(const Picture& source, const MonoAsset& asset) {
    Picture picture = shapeMonoSource(source, asset);
    // Checked again because a zoom without --size may give a side out of range.
    checkPictureSize(picture.width(), picture.height());
    // The picture is reduced to two colours before the working picture receives it.
    convertToMono(picture, asset.level, asset.dither);
    WorkingPicture working = emptyWorkingPicture(asset.colours);
    working.setPicture(picture);
    return working;
}

Picture drawingSource(const Picture& drawing, bool whiteBackground) {
    Picture source(drawing.width(), drawing.height(), kBlack);
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            if ((drawing.pixel(x, y) == kBlack) == whiteBackground) source.setPixel(x, y, kWhite);
    return source;
}

MonoAsset drawingAsset(MonoAsset asset, int width, int height) {
    // Everything that reshapes or thresholds the picture is reset, so the drawing is packed as it
    // is; the output options stay.
    asset.zoom = 100;
    asset.crop.reset();
    asset.size = std::pair{width, height};
    asset.level = kDefaultLevelBgr;
    asset.dither = DitherMethod::Level;
    asset.frames = false;
    // The size now equals the drawing's, which may break the preset.
    if (!keepsDisplayPreset(asset)) asset.display.clear();
    return asset;
}

namespace {

// Dithered photos compress badly: RLE that makes the bytes more, not fewer, is said.
std::optional<std::string> rleGrowthWarning(const MonoOutput& output, const std::string& what) {
    // Nothing is said when RLE is off or the stream is no longer than the packed bytes.
    if (!output.compressed || output.streamLength <= output.packedLength) return std::nullopt;
    return "RLE makes " + what + " larger: " + std::to_string(output.streamLength) + " bytes against " +
           std::to_string(output.packedLength) + " packed; leave out --rle";
}

MonoAssetOutput outputOf(WorkingPicture picture, const MonoAsset& asset) {
    MonoAssetOutput out;
    out.picture = std::move(picture);
    // A BMP output carries only the working picture; writing it is left to the caller.
    if (asset.format == MonoFormat::Bmp) return out;
    const BitImage bits = toMonoBitmap(out.picture.picture());
    const MonoOutputSettings settings = asset.outputSettings(out.picture.width(), out.picture.height());
    out.packed = buildMonoOutput(bits.view(), settings);
    if (const auto w = rleGrowthWarning(*out.packed, "the data")) out.warnings.push_back(*w);
    if (asset.format == MonoFormat::Binary) {
        // Binary output is the packed bytes exactly as buildMonoOutput made them.
        out.bytes.assign(out.packed->bytes.begin(), out.packed->bytes.end());
        return out;
    }
    out.cText = cTableLines(*out.packed, settings);
    // The C lines are joined with CRLF and encoded in the chosen text encoding.
    out.bytes = encodeText(joinCrlf(out.cText), asset.textEncoding);
    if (std::string warning = monoCArrayWarning(*out.packed); !warning.empty()) out.warnings.push_back(std::move(warning));
    return out;
}

} // namespace

MonoAssetOutput buildMonoAsset(const Picture& source, const MonoAsset& asset) {
    return outputOf(prepareMonoPicture(source, asset), asset);
}

MonoFramesOutput buildMonoFrames(const std::vector<Picture>& frames, const MonoAsset& asset) {
    MonoFramesOutput out;
    for (const auto& frame : frames)
        out.pictures.push_back(prepareMonoPicture(frame, asset));
    // Every frame is prepared first, so an empty list only fails here.
    if (out.pictures.empty()) throw DotwerkError("There is no frame to write");
    for (const auto& p : out.pictures)
        if (p.width() != out.pictures.front().width() || p.height() != out.pictures.front().height())
            throw DotwerkError("The frames of " + displayPath(asset.input) + " differ in size; give --size WxH");
    if (asset.format == MonoFormat::Bmp) return out;
    const MonoOutputSettings settings =
        asset.outputSettings(out.pictures.front().width(), out.pictures.front().height());
    std::vector<BitImage> bits;
    for (const auto& p : out.pictures)
        bits.push_back(toMonoBitmap(p.picture()));
    if (settings.rle)
        for (std::size_t i = 0; i < bits.size(); ++i)
            if (const auto w = rleGrowthWarning(buildMonoOutput(bits[i].view(), settings), "frame " + std::to_string(i)))
                out.warnings.push_back(*w);
    if (asset.format == MonoFormat::CText) {
        // C text is one file holding all frames and their pointer table.
        out.files.push_back(encodeText(joinCrlf(buildFrameTables(bits, settings)), asset.textEncoding));
        return out;
    }
    // Every frame is packed first, so that one that cannot be packed leaves no files behind.
    for (const auto& b : bits) {
        const auto packed = buildMonoOutput(b.view(), settings);
        // Binary output is one file per frame, in frame order.
        out.files.emplace_back(packed.bytes.begin(), packed.bytes.end());
    }
    return out;
}

} // namespace dotwerk
