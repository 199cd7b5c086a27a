// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/Rle.h"

#include "core/mono/Packing.h"

#include <cmath>
#include <cstdlib>

namespace dotwerk {

RleOutput rleEncode(const std::vector<std::uint8_t>& data, bool withHeader, int width) {
    RleOutput out;
    const std::size_t headerSize = withHeader ? 5 : 0;
    // The worst case is pairs of equal bytes, where each 2 bytes become 3 (AA AA BB BB becomes AA
    // AA 02 BB BB 02), so this reserve covers any input.
    out.bytes.reserve(headerSize + data.size() + data.size() / 2 + 1);
    // The header slots start as zeros and are overwritten once the total length is known.
    out.bytes.resize(headerSize);
    const std::size_t length = data.size();
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t b = data[i];
        // Two equal bytes are written twice and then followed by the run's count; 7 bytes of 0xFF
        // become FF FF 07. A run of 256 becomes FF-count run of 255 followed by one lone byte.
        if (i + 1 < length && data[i + 1] == b) {
            unsigned n = 2;
            i += 2;
            while (n < 255 && i < length && data[i] == b) {
                ++n;
                ++i;
            }
            out.bytes.push_back(b);
            out.bytes.push_back(b);
            out.bytes.push_back(std::uint8_t(n));
        } else {
            out.bytes.push_back(b);
            ++i;
        }
    }
    // E counts only the stream, so the statistics can add the header size separately.
    out.streamLength = out.bytes.size() - headerSize;
    if (withHeader) {
        // The length field holds the whole output, header included, and pictureHeader keeps only
        // its low 16 bits.
        const auto header = pictureHeader(HeaderKind::Compressed, width, int(out.bytes.size()));
        std::copy(header.begin(), header.end(), out.bytes.begin());
    }
    return out;
}

// Only one blank is inserted, before the last three digits, so 1234567 gives "1234 567".
std::string groupThousands(long long value) {
    const bool negative = value < 0;
    const std::string digits = std::to_string(std::llabs(value));
    std::string text = digits.size() > 3
                           ? digits.substr(0, digits.size() - 3) + " " + digits.substr(digits.size() - 3)
                           : digits;
    return negative ? "-" + text : text;
}

// For L = 1024 and E = 10, 100 * 10 / 1024 = 0.98 rounds to 1, giving 99; for L = 200 and E = 1,
// 0.5 rounds to 0, giving 100. An E larger than L gives a negative percent.
int rleSavedPercent(std::size_t packedLength, std::size_t streamLength) {
    if (packedLength == 0) return 0;
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    return 100 - int(std::nearbyint(100.0 * double(streamLength) / double(packedLength)));
}

std::string rlePercentText(std::size_t packedLength, std::size_t streamLength) {
    return "~  " + std::to_string(rleSavedPercent(packedLength, streamLength)) + "%";
}

// The gain subtracts the header once: with L = 1024, E = 10 and h = 5 the texts are "1 029", "15"
// and "1 009". A gain of exactly 0 counts as not positive.
RleStats rleStats(std::size_t packedLength, std::size_t streamLength, int headerSize) {
    const long long l = (long long)packedLength, e = (long long)streamLength, h = headerSize;
    RleStats stats;
    stats.normalSize = groupThousands(l + h);
    stats.compressedSize = groupThousands(e + h);
    stats.gain = groupThousands(l - e - h);
    stats.gainPositive = l - e - h > 0;
    stats.percent = rlePercentText(packedLength, streamLength);
    return stats;
}

} // namespace dotwerk
