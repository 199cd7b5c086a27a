// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/ByteOrientation.h"
#include "core/shell/Picture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dotwerk {

// The bytes of a table pasted from C source: the values between the braces (or the whole text when
// there are none), written as 0x.. or as decimal numbers; comments are skipped. Throws DotwerkError
// with a message for the user when there is no value, a value is larger than a byte, or the body
// holds something that is no number.
std::vector<std::uint8_t> parseTableBytes(const std::string& text);

// Undoes rleEncode, but only for a stream that rleEncode could have written (every run of two or
// more bytes is one token up to 255, a run is never followed by its own byte unless it is full);
// nothing otherwise, or when the data would exceed the packing limit.
std::optional<std::vector<std::uint8_t>> rleDecodeStrict(const std::uint8_t* stream, std::size_t length);

// The picture the packed bytes give when read as width x height in that orientation: the inverse of
// packPicture (padding bits are dropped). Bytes missing at the end read as 0.
BitImage unpackPicture(const std::vector<std::uint8_t>& data, int width, int height, ByteOrientation orientation);

// Where the bytes of a candidate came from.
enum class GuessSource {
    Plain,       // the table is the packed data
    Header,      // our five-byte header (0x00, height, width) in front of the packed data
    RleHeader,   // our compressed header (0x01, length, width) in front of an RLE stream
    Rle,         // an RLE stream without header
};

// One way to read the table, with how coherent the picture it gives looks.
struct GuessCandidate {
    int width = 0;
    int height = 0;
    ByteOrientation orientation = ByteOrientation::T2B;
    GuessSource source = GuessSource::Plain;
    // 100 when neighbouring pixels all agree, about 0 for a picture no more coherent than noise.
    double score = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> data; // the packed bytes (decoded, header removed)

    BitImage picture() const { return unpackPicture(*data, width, height, orientation); }
    // "128x64 vertical top-bit-0 score 97.3", with " (header)", " (RLE header)" or " (RLE)" after it.
    std::string describe() const;
};

// The layout words for an orientation: "vertical top-bit-0", "horizontal left-bit-7", ...
std::string layoutName(ByteOrientation orientation);

// Finds the layouts that make sense for the bytes alone, best first (at most maxCandidates). A
// header of ours gives the width (and the height); otherwise every width the byte count allows is
// tried in all four orientations. Throws DotwerkError when the table is empty.
std::vector<GuessCandidate> guessFormat(const std::vector<std::uint8_t>& bytes, std::size_t maxCandidates = 8);

} // namespace dotwerk
