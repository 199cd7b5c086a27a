// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG through libjpeg-turbo, with its default (accurate) decoding, row by row.

#include "core/shell/PictureDecoders.h"

#include "core/shell/Error.h"

#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE
#include <csetjmp>
#include <jpeglib.h>

#include <string>

namespace dotwerk::decoders {

namespace {

struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a few bytes of garbage, a missing end marker) are the damage check's business.
void onMessage(j_common_ptr, int) {}

// libjpeg leaves a failing call by longjmp: the two steps that call it own nothing with a
// destructor; what the C++ side owns is made between them.
struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool started = false;
    ~Decoder() {
        if (started) jpeg_destroy_decompress(&info);
    }
};

bool readHeader(Decoder* d, std::string_view bytes) {
    if (setjmp(d->errors.jump)) return false;
    jpeg_create_decompress(&d->info);
    d->started = true;
    jpeg_mem_src(&d->info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d->info, TRUE);
    // Colour and grey pictures come as red, green, blue; CMYK (as Adobe writes it, inverted) is
    // turned into colour here.
    const bool cmyk = d->info.jpeg_color_space == JCS_CMYK || d->info.jpeg_color_space == JCS_YCCK;
    d->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGB;
    jpeg_start_decompress(&d->info);
    return true;
}

bool readRows(Decoder* d, PictureRows* rows, unsigned char* line) {
    if (setjmp(d->errors.jump)) return false;
    const int width = int(d->info.output_width);
    const bool cmyk = d->info.out_color_space == JCS_CMYK;
    for (int y = 0; y < int(d->info.output_height); ++y) {
        JSAMPROW row = line;
        if (jpeg_read_scanlines(&d->info, &row, 1) != 1) {
            std::snprintf(d->errors.message, sizeof d->errors.message, "its JPEG data ends early");
            return false;
        }
        if (rows->wanted(y)) {
            Rgb* out = rows->row(y);
            const unsigned char* in = line;
            if (cmyk) {
                for (int x = 0; x < width; ++x, in += 4) {
                    const unsigned k = in[3];
                    out[x] = Rgb(k * in[0] / 255) << 16 | Rgb(k * in[1] / 255) << 8 | Rgb(k * in[2] / 255);
                }
            } else {
                for (int x = 0; x < width; ++x, in += 3) out[x] = Rgb(in[0]) << 16 | Rgb(in[1]) << 8 | Rgb(in[2]);
            }
        }
        rows->commit(y);
    }
    jpeg_finish_decompress(&d->info);
    return true;
}

[[noreturn]] void fail(const Decoder& d) {
    throw DotwerkError(std::string("its JPEG data cannot be decoded (") + d.errors.message + ")");
}

} // namespace

std::optional<std::pair<int, int>> jpegSize(std::string_view b) {
    const auto byte = [&](std::size_t i) { return unsigned(static_cast<unsigned char>(b[i])); };
    if (b.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (byte(at) != 0xFF) return std::nullopt;
        const unsigned marker = byte(at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        const std::size_t length = byte(at + 2) << 8 | byte(at + 3);
        // Start of frame: every SOFn but the DHT, JPG and DAC markers among them.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > b.size()) return std::nullopt;
            const int h = int(byte(at + 5) << 8 | byte(at + 6)), w = int(byte(at + 7) << 8 | byte(at + 8));
            if (w == 0 || h == 0) return std::nullopt;
            return std::pair{w, h};
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

Picture decodeJpeg(std::string_view bytes, PictureSize stretchTo) {
    Decoder d;
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = onError;
    d.errors.manager.emit_message = onMessage;
    if (!readHeader(&d, bytes)) fail(d);
    const int width = int(d.info.output_width), height = int(d.info.output_height);
    if (width <= 0 || height <= 0 || (d.info.output_components != 3 && d.info.output_components != 4))
        throw DotwerkError("its JPEG data has a colour space that cannot be shown");
    PictureRows rows(width, height, stretchTo);
    std::vector<unsigned char> line(std::size_t(width) * std::size_t(d.info.output_components));
    if (!readRows(&d, &rows, line.data())) fail(d);
    return rows.take();
}

} // namespace dotwerk::decoders
