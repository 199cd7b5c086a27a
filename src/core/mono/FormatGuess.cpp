// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/FormatGuess.h"

#include "core/mono/Packing.h"
#include "core/shell/Error.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace dotwerk {

// ---- reading the table

namespace {

// The text without C comments; a comment becomes a blank so that it still separates values.
std::string withoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
            out += ' ';
        } else if (text.compare(i, 2, "/*") == 0) {
            const auto end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
            out += ' ';
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string shortened(const std::string& word) { return word.size() > 20 ? word.substr(0, 20) + "..." : word; }

} // namespace

std::vector<std::uint8_t> parseTableBytes(const std::string& text) {
    std::string body = withoutComments(text);
    // A whole declaration: only what lies between its braces counts.
    if (const auto open = body.find('{'); open != std::string::npos) {
        const auto close = body.find('}', open + 1);
        body = body.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < body.size();) {
        if (!isWordChar(body[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < body.size() && isWordChar(body[end])) ++end;
        const std::string word = body.substr(i, end - i);
        i = end;
        const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
        const std::string digits = hex ? word.substr(2) : word;
        unsigned long value = 0;
        bool number = !digits.empty() && digits.size() <= 8;
        for (const char c : digits) {
            const bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                : std::isdigit(static_cast<unsigned char>(c)) != 0;
            if (!ok) {
                number = false;
                break;
            }
            value = value * (hex ? 16 : 10) + unsigned(std::isdigit(static_cast<unsigned char>(c))
                                                           ? c - '0'
                                                           : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        }
        if (!number)
            throw DotwerkError("\"" + shortened(word) + "\" is not a byte value: paste the values of a C table, "
                               "such as 0x1F,0x80,...");
        if (value > 0xFF)
            throw DotwerkError("\"" + shortened(word) + "\" is larger than a byte: the table must hold 8-bit values");
        if (bytes.size() >= kMaxPackedBytes + 5)
            throw DotwerkError("The table holds more than " + std::to_string(kMaxPackedBytes + 5) + " bytes");
        bytes.push_back(std::uint8_t(value));
    }
    if (bytes.empty()) throw DotwerkError("The text holds no table: paste the values of a C table, such as 0x1F,0x80,...");
    return bytes;
}

std::optional<std::vector<std::uint8_t>> rleDecodeStrict(const std::uint8_t* s, std::size_t length) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t b = s[i];
        if (i + 1 < length && s[i + 1] == b) {
            if (i + 2 >= length) return std::nullopt;
            const unsigned n = s[i + 2];
            if (n < 2) return std::nullopt;
            if (n < 255 && i + 3 < length && s[i + 3] == b) return std::nullopt;
            if (out.size() + n > kMaxPackedBytes) return std::nullopt;
            out.insert(out.end(), n, b);
            i += 3;
        } else {
            if (out.size() + 1 > kMaxPackedBytes) return std::nullopt;
            out.push_back(b);
            ++i;
        }
    }
    return out;
}

BitImage unpackPicture(const std::vector<std::uint8_t>& data, int width, int height, ByteOrientation o) {
    BitImage picture(width, height);
    const auto byteAt = [&](std::size_t i) { return i < data.size() ? data[i] : std::uint8_t(0); };
    if (isVertical(o)) {
        for (int y = 0; y < height; ++y) {
            const int bit = o == ByteOrientation::T2B ? y % 8 : 7 - y % 8;
            const std::size_t page = std::size_t(y / 8) * std::size_t(width);
            for (int x = 0; x < width; ++x) picture.setPixel(x, y, (byteAt(page + std::size_t(x)) >> bit) & 1);
        }
    } else {
        const std::size_t rowBytes = std::size_t((width + 7) / 8);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int bit = o == ByteOrientation::L2R ? x % 8 : 7 - x % 8;
                picture.setPixel(x, y, (byteAt(std::size_t(y) * rowBytes + std::size_t(x / 8)) >> bit) & 1);
            }
    }
    return picture;
}

// ---- the guess

std::string layoutName(ByteOrientation o) {
    switch (o) {
    case ByteOrientation::T2B: return "vertical top-bit-0";
    case ByteOrientation::B2T: return "vertical top-bit-7";
    case ByteOrientation::L2R: return "horizontal left-bit-0";
    case ByteOrientation::R2L: return "horizontal left-bit-7";
    }
    return "";
}

std::string GuessCandidate::describe() const {
    char score100[32];
    std::snprintf(score100, sizeof score100, "%.1f", score);
    std::string text = std::to_string(width) + "x" + std::to_string(height) + " " + layoutName(orientation) +
                       " score " + score100;
    switch (source) {
    case GuessSource::Plain: break;
    case GuessSource::Header: text += " (header)"; break;
    case GuessSource::RleHeader: text += " (RLE header)"; break;
    case GuessSource::Rle: text += " (RLE)"; break;
    }
    return text;
}

namespace {

constexpr ByteOrientation kOrientations[] = {ByteOrientation::T2B, ByteOrientation::R2L, ByteOrientation::B2T,
                                             ByteOrientation::L2R};

// The share of 1 bits in the data.
double onesShare(const std::vector<std::uint8_t>& data) {
    if (data.empty()) return 0;
    long long ones = 0;
    for (const auto b : data) ones += __builtin_popcount(b);
    return double(ones) / (8.0 * double(data.size()));
}

double entropyBits(double p) {
    if (p <= 0 || p >= 1) return 0;
    return -(p * std::log2(p) + (1 - p) * std::log2(1 - p));
}

// How well each pixel is foretold by the four before it (left and the three above; a wider context
// of six, with two left and two up, ranked the true layout first less often over the test tables):
// lines, outlines, letters and filled areas continue into their neighbours only when the rows line
// up, so the right layout leaves the least to chance. Gives the bits a pixel needs in that context,
// summed over the picture, beside the bits of noise of the same density.
struct Coherence {
    double needed = 0; // bits to code the picture
    double noise = 0;  // bits to code noise of the same density
};

Coherence coherence(const GuessCandidate& c, double density) {
    const int w = c.width, h = c.height;
    const auto& data = *c.data;
    // The picture with blank rows above and blank columns left and right, so that every context
    // reads without a bounds check.
    const std::size_t stride = std::size_t(w) + 3;
    std::vector<std::uint8_t> pad((std::size_t(h) + 2) * stride, 0);
    const auto cell = [&](int x, int y) -> std::uint8_t& { return pad[(std::size_t(y) + 2) * stride + std::size_t(x) + 2]; };
    if (isVertical(c.orientation)) {
        const bool topBit0 = c.orientation == ByteOrientation::T2B;
        for (int page = 0; page * 8 < h; ++page)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(page) * std::size_t(w) + std::size_t(x);
                const unsigned b = i < data.size() ? data[i] : 0u;
                for (int k = 0; k < 8 && page * 8 + k < h; ++k) cell(x, page * 8 + k) = (b >> (topBit0 ? k : 7 - k)) & 1u;
            }
    } else {
        const bool leftBit0 = c.orientation == ByteOrientation::L2R;
        const std::size_t rowBytes = std::size_t((w + 7) / 8);
        for (int y = 0; y < h; ++y)
            for (std::size_t j = 0; j < rowBytes; ++j) {
                const std::size_t i = std::size_t(y) * rowBytes + j;
                const unsigned b = i < data.size() ? data[i] : 0u;
                for (int k = 0; k < 8 && int(j) * 8 + k < w; ++k)
                    cell(int(j) * 8 + k, y) = (b >> (leftBit0 ? k : 7 - k)) & 1u;
            }
    }
    std::uint32_t counts[16][2] = {};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = &cell(0, y);
        const std::uint8_t* up = row - stride;
        for (int x = 0; x < w; ++x) {
            const unsigned context = row[x - 1] | up[x - 1] << 1 | up[x] << 2 | up[x + 1] << 3;
            ++counts[context][row[x]];
        }
    }
    double needed = 0;
    for (const auto& n01 : counts) {
        const double n = double(n01[0]) + double(n01[1]);
        if (n > 0) needed += n * entropyBits(double(n01[1]) / n);
    }
    const double noise = double(w) * double(h) * entropyBits(density);
    return {needed, noise};
}

// Every reading of packed data whose width is known (from a header): the orientations whose length
// fits. A height of 0 is worked out from the length.
void addKnownWidth(std::vector<GuessCandidate>& out, const std::shared_ptr<const std::vector<std::uint8_t>>& data,
                   int width, int height, GuessSource source) {
    const std::size_t length = data->size();
    if (width <= 0) return;
    for (const auto o : kOrientations) {
        int h = height;
        if (h == 0) {
            const std::size_t perUnit = isVertical(o) ? std::size_t(width) : std::size_t((width + 7) / 8);
            if (length % perUnit != 0) continue;
            h = int(length / perUnit) * (isVertical(o) ? 8 : 1);
        }
        if (h <= 0 || h > kMaxPictureSide || packedLength(width, h, o) != length) continue;
        out.push_back({width, h, o, source, 0, data});
    }
}

// Every width the byte count allows, in all four orientations.
void addEveryWidth(std::vector<GuessCandidate>& out, const std::shared_ptr<const std::vector<std::uint8_t>>& data,
                   GuessSource source) {
    const std::size_t length = data->size();
    for (std::size_t d = 1; d <= length; ++d) {
        if (length % d != 0) continue;
        const std::size_t other = length / d;
        // Vertical: d columns, other pages of 8 rows. Horizontal: d bytes per row, other rows.
        if (d <= std::size_t(kMaxPictureSide) && other * 8 <= std::size_t(kMaxPictureSide)) {
            out.push_back({int(d), int(other * 8), ByteOrientation::T2B, source, 0, data});
            out.push_back({int(d), int(other * 8), ByteOrientation::B2T, source, 0, data});
        }
        if (d * 8 <= std::size_t(kMaxPictureSide) && other <= std::size_t(kMaxPictureSide)) {
            out.push_back({int(d * 8), int(other), ByteOrientation::R2L, source, 0, data});
            out.push_back({int(d * 8), int(other), ByteOrientation::L2R, source, 0, data});
        }
    }
}

int preference(ByteOrientation o) {
    for (int i = 0; i < 4; ++i)
        if (kOrientations[i] == o) return i;
    return 4;
}

} // namespace

std::vector<GuessCandidate> guessFormat(const std::vector<std::uint8_t>& bytes, std::size_t maxCandidates) {
    if (bytes.empty()) throw DotwerkError("The table holds no bytes");
    std::vector<GuessCandidate> candidates;
    const auto word = [&](std::size_t i) { return int(bytes[i]) | int(bytes[i + 1]) << 8; };

    if (bytes.size() > 5 && bytes[0] == 0x00) {
        // Our header: 0x00, height, width, then exactly the packed data of that size.
        auto data = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin() + 5, bytes.end());
        addKnownWidth(candidates, data, word(3), word(1), GuessSource::Header);
    }
    if (candidates.empty() && bytes.size() > 5 && bytes[0] == 0x01 && std::size_t(word(1)) == bytes.size()) {
        // The compressed header: 0x01, the whole length, width, then an RLE stream.
        if (auto decoded = rleDecodeStrict(bytes.data() + 5, bytes.size() - 5))
            addKnownWidth(candidates, std::make_shared<const std::vector<std::uint8_t>>(std::move(*decoded)), word(3),
                          0, GuessSource::RleHeader);
    }
    if (candidates.empty()) {
        // A stream that only our encoder could have written, with at least one run in it, is RLE:
        // a plain table of line art has runs of three or more equal bytes, which RLE never writes.
        auto decoded = rleDecodeStrict(bytes.data(), bytes.size());
        if (decoded && decoded->size() != bytes.size())
            addEveryWidth(candidates, std::make_shared<const std::vector<std::uint8_t>>(std::move(*decoded)),
                          GuessSource::Rle);
        addEveryWidth(candidates, std::make_shared<const std::vector<std::uint8_t>>(bytes), GuessSource::Plain);
    }

    // A prime count above the largest side (65,537 bytes) fits no picture at all.
    if (candidates.empty())
        throw DotwerkError("No picture size fits a table of " + std::to_string(bytes.size()) + " bytes");
    // Readings of the same data compare by their scores; a plain table that an RLE stream could also
    // be compares with its decoded readings by the bits each needs for the same table (a decoded
    // stream of long runs looks coherent per pixel only because it has many more pixels). A reading
    // more than 8 times wider than high, or higher than wide, pays for it: a page-long strip (all
    // pages side by side, or one byte a row) keeps every line inside its bytes as coherent as the
    // true layout and loses only the few that cross the page edges, while real pictures are seldom
    // that long.
    std::vector<std::pair<double, std::size_t>> order;
    const std::vector<std::uint8_t>* counted = nullptr;
    double density = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        auto& c = candidates[i];
        if (c.data.get() != counted) density = onesShare(*(counted = c.data.get()));
        const auto [needed, noise] = coherence(c, density);
        const double aspect = std::abs(std::log2(double(c.width) / double(c.height)));
        const double penalty = 3.0 * std::max(0.0, aspect - 3.0);
        c.score = noise > 0 ? 100.0 * (1.0 - needed / noise) - penalty : 100.0;
        order.push_back({noise > 0 ? needed + penalty / 100.0 * noise : 0.0, i});
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return preference(candidates[a.second].orientation) < preference(candidates[b.second].orientation);
    });
    std::vector<GuessCandidate> ranked;
    for (const auto& [bits, i] : order) ranked.push_back(std::move(candidates[i]));
    candidates = std::move(ranked);
    if (candidates.size() > maxCandidates) candidates.resize(maxCandidates);
    return candidates;
}

} // namespace dotwerk
