// SPDX-License-Identifier: GPL-3.0-or-later
// WebP through libwebp: a still picture straight into the picture's pixels, an animation frame by
// frame through its canvas.

#include "core/shell/PictureDecoders.h"

#include "core/shell/Error.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>

namespace dotwerk::decoders {

namespace {

// Blue, green, red, alpha in memory is the picture's 0xRRGGBB with the alpha on top: each pixel is
// put over the paper as far as it is transparent.
void layOnPaper(Picture& picture) {
    for (Rgb& c : picture.pixels()) {
        const int alpha = int(c >> 24);
        // Fully opaque pixels only lose their alpha byte; all other pixels are blended over the
        // paper with their alpha.
        c = alpha == 255 ? c & 0xFFFFFFu : overPaper(c & 0xFFFFFFu, alpha);
    }
}

// With this deleter, the animation decoder is freed on every throw and every early return.
struct AnimDelete {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

} // namespace

std::optional<std::pair<int, int>> webpSize(std::string_view b) {
    // The RIFF tag at offset 0 and the WEBP tag at offset 8 are checked before libwebp is called.
    // A zero or negative size gives nothing.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WEBP") != 0) return std::nullopt;
    int w = 0, h = 0;
    if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), &w, &h) || w <= 0 || h <= 0)
        return std::nullopt;
    return std::pair{w, h};
}

void decodeWebp(std::string_view bytes, const FrameSink& sink) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK)
        throw DotwerkError("its WebP data cannot be decoded");
    if (!features.has_animation) {
        Picture picture(features.width, features.height);
        // The Rgb buffer is filled as four bytes a pixel, so one row is width * 4 bytes and the
        // whole output is stride * height bytes.
        const std::size_t stride = std::size_t(features.width) * 4;
        if (!WebPDecodeBGRAInto(data, bytes.size(), reinterpret_cast<std::uint8_t*>(picture.pixels().data()),
                                stride * std::size_t(features.height), int(stride)))
            throw DotwerkError("its WebP data cannot be decoded");
        layOnPaper(picture);
        sink(std::move(picture));
        return;
    }
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) throw DotwerkError("its WebP data cannot be decoded");
    // BGRA output matches the layout that layOnPaper reads, the same as for still pictures.
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData webp{data, bytes.size()};
    std::unique_ptr<WebPAnimDecoder, AnimDelete> decoder(WebPAnimDecoderNew(&webp, &options));
    WebPAnimInfo info{};
    // A canvas of zero width or height is rejected here, because no frame could be made from it.
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) || info.canvas_width == 0 ||
        info.canvas_height == 0)
        throw DotwerkError("its WebP animation cannot be decoded");
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp))
            throw DotwerkError("its WebP animation cannot be decoded");
        Picture frame(int(info.canvas_width), int(info.canvas_height));
        // The canvas belongs to the decoder, and the next WebPAnimDecoderGetNext overwrites it, so
        // each frame is copied out as a full canvas.
        std::memcpy(frame.pixels().data(), canvas, frame.pixels().size() * sizeof(Rgb));
        layOnPaper(frame);
        // When the sink returns false, decoding stops early; the unique_ptr still frees the
        // decoder.
        if (!sink(std::move(frame))) return;
    }
}

} // namespace dotwerk::decoders
