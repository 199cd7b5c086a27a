// SPDX-License-Identifier: GPL-3.0-or-later
// GIF through giflib: every frame drawn onto the canvas as a viewer shows it, with each frame's
// disposal and transparent colour. The canvas starts transparent, which shows as the paper every
// transparent pixel lies on (as with PNG and WebP).

#include "core/shell/PictureDecoders.h"

#include "core/shell/Error.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace dotwerk::decoders {

namespace {

// The read cursor over the bytes that giflib pulls through readSource.
struct Source {
    std::string_view bytes;
    std::size_t at = 0;
};

int readSource(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<Source*>(gif->UserData);
    // Copies at most what remains after at; a negative request counts as 0, and at the end the
    // function returns 0.
    const std::size_t n = std::min(std::size_t(std::max(wanted, 0)), source->bytes.size() - source->at);
    std::memcpy(out, source->bytes.data() + source->at, n);
    source->at += n;
    return int(n);
}

// The deleter for the unique_ptr, so the giflib handle is closed on every way out, throws
// included.
struct GifClose {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void fail(int error) {
    // Out of memory surfaces as std::bad_alloc; any other code becomes a DotwerkError carrying
    // giflib's text for it.
    if (error == D_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
    const char* text = GifErrorString(error);
    throw DotwerkError(std::string("its GIF data cannot be decoded (") + (text ? text : "unknown error") + ")");
}

// Disposal codes taken from bits 2 to 4 of the graphic control extension's packed byte.
enum Disposal { Keep = 1, RestoreBackground = 2, RestorePrevious = 3 };

} // namespace

std::optional<std::pair<int, int>> gifSize(std::string_view b) {
    if (b.size() < 10 || (b.compare(0, 6, "GIF87a") != 0 && b.compare(0, 6, "GIF89a") != 0)) return std::nullopt;
    const auto byte = [&](std::size_t i) { return int(static_cast<unsigned char>(b[i])); };
    // Width and height are little-endian 16-bit values after the six-byte signature: the bytes
    // 0x40 0x01 give 320.
    const int w = byte(6) | byte(7) << 8, h = byte(8) | byte(9) << 8;
    if (w == 0 || h == 0) return std::nullopt;
    return std::pair{w, h};
}

void decodeGif(std::string_view bytes, const FrameSink& sink) {
    Source source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifClose> gif(DGifOpen(&source, readSource, &error));
    if (!gif) fail(error);
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0) throw DotwerkError("its GIF header gives no picture size");

    std::vector<Rgb> canvas(std::size_t(width) * std::size_t(height), kPaper);
    std::vector<Rgb> saved; // the canvas before a frame that restores it afterwards
    std::vector<GifPixelType> line;
    // transparent and disposal come from the latest graphic control extension and apply to the
    // next frame only; they are reset after it.
    int transparent = -1, disposal = 0;
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    } last;
    int lastDisposal = 0;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) fail(gif->Error);
        if (record == TERMINATE_RECORD_TYPE) break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* data = nullptr;
            if (DGifGetExtension(gif.get(), &code, &data) == GIF_ERROR) fail(gif->Error);
            // data[0] is the block length; four bytes are needed to hold the packed byte at
            // data[1] and the transparent index at data[4].
            if (code == GRAPHICS_EXT_FUNC_CODE && data && data[0] >= 4) {
                disposal = (data[1] >> 2) & 7;
                transparent = (data[1] & 1) ? data[4] : -1;
            }
            // The remaining sub-blocks are read and dropped, so that the next record starts where
            // giflib expects it.
            while (data) {
                if (DGifGetExtensionNext(gif.get(), &data) == GIF_ERROR) fail(gif->Error);
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) fail(gif->Error);
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) throw DotwerkError("its GIF data has no colour table");
        if (desc.Width <= 0 || desc.Height <= 0) throw DotwerkError("its GIF data holds a frame without size");

        // What the frame before asked to be done with its area.
        if (lastDisposal == RestoreBackground) {
            // Clipped to the canvas, since a frame's area may reach past it.
            for (int y = std::max(0, last.y); y < std::min(height, last.y + last.h); ++y)
                for (int x = std::max(0, last.x); x < std::min(width, last.x + last.w); ++x)
                    canvas[std::size_t(y) * std::size_t(width) + std::size_t(x)] = kPaper;
        } else if (lastDisposal == RestorePrevious && !saved.empty()) {
            canvas = saved;
        }
        // Taken before drawing, so that the next frame can return to the canvas as it was.
        if (disposal == RestorePrevious) saved = canvas;

        line.resize(std::size_t(desc.Width));
        // Interlaced frames arrive in four passes: every 8th row from 0, from 4, every 4th from 2,
        // every 2nd from 1.
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = desc.Interlace ? kStart[pass] : 0, step = desc.Interlace ? kStep[pass] : 1;
            // Example: a frame of height 10 reads rows 0 and 8, then 4, then 2 and 6, then 1, 3,
            // 5, 7 and 9.
            for (int row = start; row < desc.Height; row += step) {
                // Every row is read, even one that falls off the canvas, so the decoder stays in
                // step with the data.
                if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) fail(gif->Error);
                const int y = desc.Top + row;
                if (y < 0 || y >= height) continue;
                Rgb* out = canvas.data() + std::size_t(y) * std::size_t(width);
                for (int i = 0; i < desc.Width; ++i) {
                    const int x = desc.Left + i, index = line[std::size_t(i)];
                    // A transparent index leaves what the canvas already shows.
                    if (x < 0 || x >= width || index == transparent) continue;
                    if (index >= map->ColorCount) {
                        // An index past the end of the colour table shows as black.
                        out[x] = kBlack;
                    } else {
                        const GifColorType& c = map->Colors[index];
                        out[x] = rgb(c.Red, c.Green, c.Blue);
                    }
                }
            }
        }
        last = {desc.Left, desc.Top, desc.Width, desc.Height};
        lastDisposal = disposal;
        transparent = -1;
        disposal = 0;

        // Each frame goes out as a full copy of the canvas; a sink that returns false ends
        // decoding.
        Picture frame(width, height);
        frame.pixels() = canvas;
        if (!sink(std::move(frame))) return;
    }
}

} // namespace dotwerk::decoders
