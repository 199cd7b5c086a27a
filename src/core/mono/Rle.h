// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dotwerk {

// The encoded output: the compressed header (when asked for) followed by the stream.
struct RleOutput {
    std::vector<std::uint8_t> bytes;
    std::size_t streamLength = 0; // E: the stream alone, without the header
};

// Run-length encodes the packed data: a byte that occurs twice in a row is followed by its count
// (2 to 255); longer runs are split. With the header, five bytes 0x01, N, width come first, where N
// is the whole output's length.
RleOutput rleEncode(const std::vector<std::uint8_t>& data, bool withHeader, int width);

// The statistics texts shown after every packing; h is 5 with the header, 0 without.
struct RleStats {
    std::string normalSize;     // L + h
    std::string compressedSize; // E + h
    std::string gain;           // L - E - h
    bool gainPositive = false;  // green when above 0, red otherwise
    std::string percent;        // "~  " + (100 - round(100 E / L)) + "%"
};
RleStats rleStats(std::size_t packedLength, std::size_t streamLength, int headerSize);

// "1 029": a blank between the thousands and the last three digits.
std::string groupThousands(long long value);
// 100 - round(100 E / L), halves to the even neighbour; 0 for L = 0.
int rleSavedPercent(std::size_t packedLength, std::size_t streamLength);
// "~  99%".
std::string rlePercentText(std::size_t packedLength, std::size_t streamLength);

} // namespace dotwerk
