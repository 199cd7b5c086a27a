// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rgb/RgbAsset.h"

#include "core/rgb/RgbConverter.h"
#include "core/shell/CArrayLimit.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"

namespace dotwerk {

// The keys an rgb manifest section or command line may give. The flag is true for big-endian, c
// and no-header, the keys that are read with optionFlag rather than optionValue.
const std::vector<AssetOptionKey>& rgbOptionKeys() {
    static const std::vector<AssetOptionKey> known = {
        {"input", false},      {"zoom", false}, {"crop", false}, {"size", false},
        {"format", false},     {"big-endian", true}, {"comment", false}, {"c", true},
        {"no-header", true},   {"name", false}, {"text-encoding", false}, {"out", false},
    };
    return known;
}

RgbAsset RgbAsset::fromOptions(const AssetOptions& options) {
    RgbAsset a;
    a.input = optionValue(options, "input").value_or("");
    a.out = optionValue(options, "out").value_or("");
    // A zoom outside 1 to 100 is refused by optionInt here instead of being clamped. Keys that are
    // absent keep the struct's defaults.
    if (const auto v = optionValue(options, "zoom")) a.zoom = optionInt("zoom", *v, 1, 100);
    if (const auto v = optionValue(options, "crop")) a.crop = optionPoint("crop", *v);
    if (const auto v = optionValue(options, "size")) a.size = optionSize("size", *v, kMaxRgbSide);
    // Without a size, shapeRgbSource would have no width and height for the part cut at the crop
    // point.
    if (a.crop && !a.size) throw AssetOptionError("--crop X,Y needs --size WxH, the size of the part taken");
    if (const auto v = optionValue(options, "format")) {
        if (*v == "888")
            a.format = RgbFormat::Rgb888;
        else if (*v == "565")
            a.format = RgbFormat::Rgb565;
        else
            throw AssetOptionError("--format takes 888 or 565");
    }
    if (optionFlag(options, "big-endian")) a.order = RgbByteOrder::BigEndian;
    // The comment is turned into Windows-1250 before it is trimmed, so the stored bytes are what
    // encodeRgbFile writes. A character with no Windows-1250 form raises DotwerkError rather than
    // AssetOptionError.
    if (const auto v = optionValue(options, "comment")) {
        bool ok = true;
        const std::string bytes = utf8ToCp1250(*v, &ok);
        if (!ok) throw DotwerkError("The comment holds characters that Windows-1250 cannot hold.");
        a.comment = trimRgbComment(bytes);
    }
    a.cText = optionFlag(options, "c");
    a.header = !optionFlag(options, "no-header");
    if (const auto v = optionValue(options, "name")) a.name = optionCp1250("name", *v);
    const auto encoding = optionValue(options, "text-encoding");
    if (encoding) a.textEncoding = optionTextEncoding("text-encoding", *encoding);
    // The C-only options are refused without --c. --no-header is seen through a.header; --name and
    // --text-encoding are seen through the raw options, because their values may equal the
    // defaults.
    if (!a.cText && (!a.header || optionValue(options, "name") || encoding))
        throw AssetOptionError("--no-header, --name and --text-encoding go with --c");
    // A name such as "dir/.png" cuts to nothing in rgbArrayName, so arrayName would silently fall
    // back to the input. An explicit name that gives nothing is refused instead.
    if (a.cText && !a.name.empty() && rgbArrayName(a.name).empty())
        throw AssetOptionError("--name gives no array name: \"" + cp1250ToUtf8(a.name) + "\"");
    return a;
}

AssetOptions RgbAsset::toOptions() const {
    AssetOptions o;
    const auto add = [&o](const char* key, std::string value) { o.push_back({key, std::move(value)}); };
    if (!input.empty()) add("input", input);
    // Only values that differ from the defaults are written. big-endian is written only for 565,
    // because encodeRgbPixel ignores the order for RGB 888.
    if (zoom != 100) add("zoom", std::to_string(zoom));
    if (crop) add("crop", std::to_string(crop->first) + "," + std::to_string(crop->second));
    if (size) add("size", sizeText(size->first, size->second));
    if (format == RgbFormat::Rgb565) add("format", "565");
    if (format == RgbFormat::Rgb565 && order == RgbByteOrder::BigEndian) add("big-endian", "true");
    if (!comment.empty()) add("comment", cp1250ToUtf8(comment));
    if (cText) add("c", "true");
    if (cText && !header) add("no-header", "true");
    if (cText && !name.empty()) add("name", cp1250ToUtf8(name));
    if (cText && textEncoding == TextEncoding::Utf8) add("text-encoding", "utf-8");
    if (!out.empty()) add("out", out);
    return o;
}

std::string RgbAsset::arrayName() const {
    // The array is named after its file, so two pictures of one firmware do not clash.
    for (const std::string& from : {name, input})
        if (!rgbArrayName(from).empty()) return rgbArrayName(from);
    return "empty";
}

RgbPicture shapeRgbSource(const RgbPicture& source, const RgbAsset& asset) {
    RgbPicture picture = source;
    // Integer per cent with a 64-bit product: a 250 x 90 source at zoom 25 becomes 62 x 22.
    if (asset.zoom != 100)
        stretchPicture(picture, int((long long)source.width() * asset.zoom / 100),
                       int((long long)source.height() * asset.zoom / 100));
    if (!asset.size) return picture;
    const auto [w, h] = *asset.size;
    // The size is checked before any crop or stretch, so a size too large fails before a picture
    // of that size is made.
    if (w > kMaxRgbSide || h > kMaxRgbSide)
        throw DotwerkError("The LCD size " + std::to_string(w) + " x " + std::to_string(h) +
                           " is too large: RGB data holds at most 65535 x 65535 pixels.");
    // With a crop, the zoomed picture is cut at the crop point and no stretch follows. Without
    // one, a picture already w x h is left as it is.
    if (asset.crop) return copyPictureRect(picture, asset.crop->first, asset.crop->second, w, h);
    if (picture.width() != w || picture.height() != h) stretchPicture(picture, w, h);
    return picture;
}

RgbAssetOutput buildRgbAsset(const RgbPicture& source, const RgbAsset& asset) {
    RgbAssetOutput out;
    out.picture = shapeRgbSource(source, asset);
    // For a data file, the bytes are the file itself and no warnings are collected.
    if (!asset.cText) {
        out.bytes = encodeRgbFile(out.picture, asset.format, asset.order, asset.comment);
        return out;
    }
    out.cText = buildRgbHeaderText(out.picture, asset.format, asset.order, asset.comment, asset.header,
                                   asset.arrayName());
    // The lines are joined with CRLF and encoded in textEncoding. The size check repeats here so
    // the warning reaches the warnings list as well as the warning line inside the text. It uses
    // the same total that buildRgbHeaderText compares.
    out.bytes = encodeText(joinCrlf(out.cText), asset.textEncoding);
    const std::uint64_t count = rgbArrayLength(out.picture, asset.format, asset.comment, asset.header);
    if (count > kMaxAvrArrayBytes)
        out.warnings.push_back(avrArrayTooLargeText(std::size_t(count), "the data file (\"Save as RGB\", rgb without --c)"));
    return out;
}

} // namespace dotwerk
