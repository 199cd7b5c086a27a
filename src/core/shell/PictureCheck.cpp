// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/PictureCheck.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/MemoryLimit.h"

#include <cstdint>
#include <cstdlib>

namespace dotwerk {

namespace {

// These readers do no bounds check, so callers must make sure every byte read lies inside b. Each
// byte goes through uint8_t so that a negative char does not spread sign bits.
std::uint32_t le16(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t le32(std::string_view b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}
std::uint32_t be16(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 8 | std::uint32_t(std::uint8_t(b[at + 1]));
}
std::uint32_t be32(std::string_view b, std::size_t at) {
    return be16(b, at) << 16 | be16(b, at + 2);
}

// Offset 10 holds where the pixels start, and offset 14 the size of the header that follows. A
// 12-byte header has 16-bit sizes. A header of 40 bytes or more has 32-bit signed sizes and a
// compression field.
std::optional<std::string> bmpDamage(std::string_view b) {
    if (b.size() < 18) return "it ends inside its header";
    const std::uint64_t offset = le32(b, 10);
    const std::uint32_t headerSize = le32(b, 14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    if (headerSize == 12) {
        if (b.size() < 26) return "it ends inside its header";
        width = le16(b, 18);
        height = std::int16_t(le16(b, 20));
        bits = le16(b, 24);
    } else if (headerSize >= 40) {
        if (b.size() < 54) return "it ends inside its header";
        width = std::int32_t(le32(b, 18));
        height = std::int32_t(le32(b, 22));
        bits = le16(b, 28);
        compression = le32(b, 30);
    } else {
        return std::nullopt; // a header the decoder judges itself
    }
    // Sizes that make no sense are left for the decoder to refuse.
    if (width <= 0 || height == 0 || bits == 0) return std::nullopt;
    // A negative height means rows stored top down, so only its magnitude counts rows.
    const std::uint64_t rows = std::uint64_t(std::llabs(height));
    if (compression == 0 || compression == 3 || compression == 6) {
        // Rows are padded to whole 32-bit words. For example, 10 pixels at 24 bits are 240 bits,
        // and (240 + 31) / 32 * 4 = 32 bytes, so 100 such rows need offset plus 3200 bytes.
        const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
        if (offset + stride * rows > b.size())
            return "rows are missing (" + std::to_string((b.size() > offset ? (b.size() - offset) / stride : 0)) +
                   " of " + std::to_string(rows) + " are there)";
        return std::nullopt;
    }
    // Codes come in byte pairs, and a non-zero first byte is a run. A zero first byte escapes: 0
    // is end of line, 1 is end of picture, 2 is a move with two more bytes, and anything else is a
    // literal of value pixels. Literals take one byte per pixel in 8-bit coding and two pixels per
    // byte in 4-bit coding, padded to an even length, so 5 pixels in 4-bit coding take 3 bytes
    // plus 1.
    if (compression == 1 || compression == 2) { // run-length coded: it must reach its end mark
        std::size_t at = std::size_t(offset);
        while (at + 1 < b.size()) {
            const std::uint8_t count = std::uint8_t(b[at]), value = std::uint8_t(b[at + 1]);
            at += 2;
            if (count != 0) continue;
            if (value == 1) return std::nullopt;
            if (value == 0) continue;
            if (value == 2) {
                at += 2;
                continue;
            }
            std::size_t bytes = compression == 1 ? value : (std::size_t(value) + 1) / 2;
            at += bytes + (bytes & 1);
        }
        // The bytes ran out before the end-of-picture code.
        return "it ends before the end of its pixels";
    }
    return std::nullopt;
}

std::optional<std::string> gifDamage(std::string_view b) {
    const std::string cut = "it ends in the middle of a picture block";
    // The fixed header is 6 signature bytes plus a 7-byte screen descriptor, whose flags are at
    // offset 10.
    if (b.size() < 13) return "it ends inside its header";
    std::size_t at = 13;
    const std::uint8_t flags = std::uint8_t(b[10]);
    // A colour table follows when the top flag bit is set, with 3 bytes for each of 2^(n+1)
    // colours; n = 2 gives 24 bytes.
    if (flags & 0x80) at += 3u * (2u << (flags & 7));
    // Each data sub-block is a length byte followed by that many bytes, and a zero length ends the
    // run. Returns false when the bytes end first.
    auto skipSubBlocks = [&]() {
        while (at < b.size()) {
            const std::uint8_t n = std::uint8_t(b[at]);
            ++at;
            if (n == 0) return true;
            at += n;
        }
        return false;
    };
    int images = 0;
    while (at < b.size()) {
        const std::uint8_t kind = std::uint8_t(b[at]);
        ++at;
        if (kind == 0x3B) return std::nullopt;
        // 0x21 opens an extension. 0x2C opens an image: a 9-byte descriptor with its flags last,
        // an optional local colour table, a code-size byte, then sub-blocks. 0x3B closes the file.
        if (kind == 0x21) {
            ++at; // label
            if (!skipSubBlocks()) return cut;
        } else if (kind == 0x2C) {
            if (at + 9 > b.size()) return cut;
            const std::uint8_t imageFlags = std::uint8_t(b[at + 8]);
            at += 9;
            if (imageFlags & 0x80) at += 3u * (2u << (imageFlags & 7));
            ++at; // code size
            if (!skipSubBlocks()) return cut;
            ++images;
        } else {
            return std::nullopt; // not what a GIF holds here; the decoder decides
        }
    }
    // Bytes that end between blocks count as whole only if at least one image was complete.
    if (images == 0) return cut;
    return std::nullopt; // whole pictures, only the closing mark is missing
}

std::optional<std::string> jpegDamage(std::string_view b) {
    const std::string cut = "it ends before its end marker";
    // Starts after the two-byte start-of-image marker. Any number of 0xFF fill bytes may come
    // before a marker.
    std::size_t at = 2;
    while (true) {
        if (at >= b.size()) return cut;
        if (std::uint8_t(b[at]) != 0xFF) return std::nullopt; // the decoder judges what is there
        while (at < b.size() && std::uint8_t(b[at]) == 0xFF) ++at;
        if (at >= b.size()) return cut;
        const std::uint8_t marker = std::uint8_t(b[at]);
        ++at;
        if (marker == 0xD9) return std::nullopt;
        // These markers stand alone. All others carry a 16-bit big-endian length that counts its
        // own two bytes, so adding it lands on the next marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (at + 2 > b.size()) return cut;
        at += be16(b, at);
        // After the start-of-scan header comes coded data of unknown length, which is scanned byte
        // by byte.
        if (marker != 0xDA) continue;
        // Entropy-coded data up to the next marker that is no restart and no stuffed zero.
        for (;;) {
            if (at + 1 >= b.size()) return cut;
            if (std::uint8_t(b[at]) == 0xFF) {
                const std::uint8_t next = std::uint8_t(b[at + 1]);
                // 0xFF 0x00 is a stuffed data byte and 0xFF 0xD0..0xD7 is a restart. Any other
                // marker ends the scan and stays at at for the outer loop to read.
                if (next != 0 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
                // For 0xFF 0xFF only one byte is skipped, so the second 0xFF is looked at again as
                // a possible marker start.
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            ++at;
        }
    }
}

std::optional<std::string> pngDamage(std::string_view b) {
    // Chunks follow the 8-byte signature. Each is 4 length bytes, 4 type bytes, the data and a
    // 4-byte CRC, 12 + length in all. The end chunk counts only when it fits whole.
    std::size_t at = 8;
    while (at + 8 <= b.size()) {
        const std::uint64_t length = be32(b, at);
        const std::string_view type = b.substr(at + 4, 4);
        at += 12 + length;
        if (at > b.size()) break;
        if (type == "IEND") return std::nullopt;
    }
    return "it ends before its end chunk";
}

} // namespace

std::optional<std::string> pictureDamage(std::string_view b) {
    // Signatures are matched as pictureFormatOf matches them. ICO, WebP and any other format get
    // no check.
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return bmpDamage(b);
    if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return gifDamage(b);
    if (b.size() >= 3 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8 && std::uint8_t(b[2]) == 0xFF)
        return jpegDamage(b);
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return pngDamage(b);
    return std::nullopt;
}

InputBytes readPictureFileBytes(const std::filesystem::path& path) {
    // The path is checked before it is opened, so anything that is no regular file is refused
    // without a read.
    if (const auto problem = inputProblem(path))
        throw DotwerkError("Cannot read the picture " + displayPath(path) + ": it " + *problem + ".");
    // 256 MiB is the cap handed to readInputBytes.
    InputBytes bytes = readInputBytes(path, 256u * 1024u * 1024u);
    if (bytes.size == 0) throw DotwerkError("Cannot read the picture " + displayPath(path) + ": the file is empty.");
    if (const auto damage = pictureDamage(bytes.view()))
        throw DotwerkError("The picture " + displayPath(path) + " is damaged: " + *damage + ".");
    return bytes;
}

// Sizes of zero or less are left for the decoder. For example, 4000 x 3000 pixels need 144,000,000
// bytes, about 138 MB, which is within the default 1 GiB.
void requirePictureMemory(long long width, long long height) {
    if (width <= 0 || height <= 0) return;
    // The decoded picture, its 24-bit copy and one working copy, four bytes a pixel each.
    requireMemory(std::uint64_t(width) * std::uint64_t(height) * 12u,
                  "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
}

} // namespace dotwerk
