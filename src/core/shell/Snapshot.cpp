// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Snapshot.h"

#include "core/shell/Error.h"
#include <vector>

#include <charconv>

namespace dotwerk {

namespace {

// Every snapshot starts with these exact bytes: serialize writes them first, and parse rejects
// input whose first kMagic.size() bytes differ.
constexpr std::string_view kMagic = "DOTWERK SNAPSHOT 1\n";
// Each picture side is at most 32768, so width * height * 3 is at most 3,221,225,472. That still
// fits a 32-bit size_t, so the pixel byte count in parse cannot overflow.
constexpr int kMaxSide = 1 << 15;

// A name is 1 to 200 bytes, and every byte is above the blank and not DEL. Bytes above 0x7f pass,
// so Windows-1250 letters are allowed. serialize leaves out entries whose names fail this test.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

// The newline after the payload is the end mark that Reader::take checks, so a payload may itself
// hold newlines.
void put(std::string& out, char tag, const std::string& name, const std::string& sizes, std::string_view payload) {
    out += tag;
    out += ' ';
    out += name;
    out += ' ';
    out += sizes;
    out += '\n';
    out += payload;
    out += '\n';
}

// Reader holds a view of the bytes not yet read. Each line or take call consumes from the front,
// and any failure throws through damaged.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    [[noreturn]] static void damaged(const std::string& what) {
        throw DotwerkError("The saved work is damaged (" + what + ")");
    }
    std::string_view line() {
        const auto end = rest_.find('\n');
        // A header longer than 512 bytes, or one with no newline, counts as damage rather than
        // being searched further.
        if (end == std::string_view::npos || end > 512) damaged("a record header");
        const auto text = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return text;
    }
    std::string_view take(std::size_t length) {
        // The test length >= size also requires the closing newline, so a payload that reaches
        // exactly to the end of the input fails. Nothing is copied or allocated here.
        if (length >= rest_.size() || rest_[length] != '\n') damaged("a record longer than the file");
        const auto payload = rest_.substr(0, length);
        rest_.remove_prefix(length + 1);
        return payload;
    }
    bool atEnd() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

// The blank-separated words of a record header.
std::vector<std::string_view> words(std::string_view line) {
    // The line is split at each single blank. A doubled or leading blank yields an empty word,
    // which validName or number then rejects. A trailing blank adds no word.
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto end = line.find(' ', at);
        out.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return out;
}

std::size_t number(std::string_view text, std::size_t high) {
    std::size_t value = 0;
    // from_chars into an unsigned type accepts neither a sign nor blanks. Text too large for
    // size_t gives result_out_of_range and is reported as damage.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > high) Reader::damaged("a size");
    return value;
}

} // namespace

std::optional<std::string> Snapshot::text(const std::string& name) const {
    const auto found = texts_.find(name);
    if (found == texts_.end()) return std::nullopt;
    return found->second;
}

std::string Snapshot::textOr(const std::string& name, const std::string& fallback) const {
    return text(name).value_or(fallback);
}

long long Snapshot::intOr(const std::string& name, long long fallback, long long low, long long high) const {
    const auto value = text(name);
    if (!value) return fallback;
    long long n = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), n);
    // A leading '-' is accepted, but '+' and blanks are not. For example, "12" with the range [0,
    // 10] gives the fallback.
    if (error != std::errc() || end != value->data() + value->size() || n < low || n > high) return fallback;
    return n;
}

bool Snapshot::boolOr(const std::string& name, bool fallback) const {
    const auto value = text(name);
    // Only "1" reads as true; "0", "2" and "yes" all read as false.
    return value ? *value == "1" : fallback;
}

const Picture* Snapshot::picture(const std::string& name) const {
    const auto found = pictures_.find(name);
    // The pointer goes into the snapshot's own map. A later setPicture with the same name changes
    // what it points at.
    return found == pictures_.end() ? nullptr : &found->second;
}

// Records go out as kind, then title, then texts in map name order, then pictures in map name
// order, so equal snapshots serialize to equal bytes.
std::string Snapshot::serialize() const {
    std::string out(kMagic);
    put(out, 'k', "kind", std::to_string(kind.size()), kind);
    put(out, 'n', "title", std::to_string(title.size()), title);
    for (const auto& [name, value] : texts_)
        if (validName(name)) put(out, 't', name, std::to_string(value.size()), value);
    for (const auto& [name, picture] : pictures_) {
        if (!validName(name)) continue;
        std::string pixels;
        pixels.reserve(picture.pixels().size() * 3);
        // Each pixel is written as three bytes, red, green and blue. Any bits of Rgb above the low
        // 24 are not stored.
        for (const Rgb c : picture.pixels()) {
            pixels += char(red(c));
            pixels += char(green(c));
            pixels += char(blue(c));
        }
        // A picture header carries width and height instead of a length; parse derives the payload
        // length as width * height * 3.
        put(out, 'p', name, std::to_string(picture.width()) + " " + std::to_string(picture.height()), pixels);
    }
    out += "end\n";
    return out;
}

Snapshot Snapshot::parse(std::string_view bytes) {
    if (bytes.substr(0, kMagic.size()) != kMagic) Reader::damaged("no snapshot header");
    Reader reader(bytes.substr(kMagic.size()));
    Snapshot snapshot;
    for (;;) {
        const auto header = reader.line();
        if (header == "end") break;
        const auto parts = words(header);
        if (parts.size() < 3 || parts[0].size() != 1 || !validName(parts[1])) Reader::damaged("a record header");
        const std::string name(parts[1]);
        // A text length can never exceed the whole input, which bounds the number before take
        // makes the exact check.
        const std::size_t limit = bytes.size();
        switch (parts[0][0]) {
        case 'k':
        case 'n':
        case 't': {
            if (parts.size() != 3) Reader::damaged("a record header");
            // For example, the header "t note 5" must be followed by five payload bytes and then
            // '\n'.
            std::string value(reader.take(number(parts[2], limit)));
            // A repeated record replaces the earlier one, so the last occurrence wins.
            if (parts[0][0] == 'k') snapshot.kind = std::move(value);
            else if (parts[0][0] == 'n') snapshot.title = std::move(value);
            else snapshot.texts_[name] = std::move(value);
            break;
        }
        case 'p': {
            if (parts.size() != 4) Reader::damaged("a picture header");
            const std::size_t width = number(parts[2], kMaxSide), height = number(parts[3], kMaxSide);
            // The byte count is checked against the remaining input before the Picture is
            // allocated. A side of 0 is accepted and needs only the closing newline.
            const auto pixels = reader.take(width * height * 3);
            Picture picture{int(width), int(height)};
            // The casts to unsigned char keep bytes above 127 from sign-extending into the other
            // colour channels.
            for (std::size_t i = 0; i < width * height; ++i)
                picture.pixels()[i] = rgb(static_cast<unsigned char>(pixels[3 * i]),
                                          static_cast<unsigned char>(pixels[3 * i + 1]),
                                          static_cast<unsigned char>(pixels[3 * i + 2]));
            snapshot.pictures_[name] = std::move(picture);
            break;
        }
        default: Reader::damaged("an unknown record");
        }
    }
    // Anything after "end\n", even a single newline, makes the snapshot damaged.
    if (!reader.atEnd()) Reader::damaged("bytes after the end");
    return snapshot;
}

} // namespace dotwerk
