// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/PictureFile.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/PictureCheck.h"
#include "core/shell/PictureDecoders.h"
#include "core/shell/PictureOps.h"

#include <cstdio>
#include <cstring>

namespace dotwerk {

namespace decoders {

// The target size comes from stretchTo, with negative parts taken as 0, or else equals the source
// size. Only a different size sets up the row buffer and a table mapping each target column x to
// source column x * sourceWidth / width, rounded down. For example, 10 source columns onto 4 give
// 0, 2, 5, 7. The product is taken in long long so that wide pictures cannot overflow int.
PictureRows::PictureRows(int sourceWidth, int sourceHeight, PictureSize stretchTo)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {
    const int width = stretchTo ? std::max(0, stretchTo->first) : sourceWidth;
    const int height = stretchTo ? std::max(0, stretchTo->second) : sourceHeight;
    picture_ = Picture(width, height);
    stretched_ = width != sourceWidth || height != sourceHeight;
    if (stretched_) {
        buffer_.resize(std::size_t(sourceWidth));
        columns_.resize(std::size_t(width));
        for (int x = 0; x < width; ++x) columns_[std::size_t(x)] = int((x * (long long)sourceWidth) / width);
    }
}

// Target row t shows source row t * sourceHeight / height, rounded down, so next_ only moves
// forward. For example, 2 source rows onto 5 give 0, 0, 0, 1, 1, and committing row 0 fills three
// target rows. Wanted rows must be committed in order, because a wanted row left out holds next_
// back and no later commit fills anything. Unstretched rows are already in place.
void PictureRows::commit(int y) {
    if (!stretched_) return;
    const long long height = picture_.height(), width = picture_.width();
    for (; next_ < height && (next_ * sourceHeight_) / height == y; ++next_) {
        Rgb* out = picture_.pixels().data() + std::size_t(next_) * std::size_t(width);
        for (long long x = 0; x < width; ++x) out[x] = buffer_[std::size_t(columns_[std::size_t(x)])];
    }
}

} // namespace decoders

namespace {

bool startsWith(std::string_view bytes, std::string_view start) {
    return bytes.size() >= start.size() && bytes.compare(0, start.size(), start) == 0;
}

std::string nameOf(const std::filesystem::path& path) {
    // A path of "-" stands for standard input, as it does in checkedBytes.
    return path == "-" ? std::string("from stdin") : displayPath(path);
}

} // namespace

// Formats are told apart by their opening bytes only.
PictureFormat pictureFormatOf(std::string_view b) {
    if (startsWith(b, std::string_view("\x89PNG\r\n\x1a\n", 8))) return PictureFormat::Png;
    if (startsWith(b, "\xFF\xD8\xFF")) return PictureFormat::Jpeg;
    if (startsWith(b, "GIF87a") || startsWith(b, "GIF89a")) return PictureFormat::Gif;
    if (startsWith(b, "BM")) return PictureFormat::Bmp;
    // The size test makes sure the 4 bytes at offset 8 exist before compare reads them.
    if (b.size() >= 12 && startsWith(b, "RIFF") && b.compare(8, 4, "WEBP") == 0) return PictureFormat::WebP;
    // ICO and cursor headers start with a zero reserved word, then a type of 1 or 2 and a non-zero
    // image count in bytes 4 and 5.
    if (b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0 && (b[4] != 0 || b[5] != 0))
        return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

// Reads only the size the header declares, so memory can be checked before anything is decoded.
std::optional<std::pair<int, int>> declaredPictureSize(std::string_view bytes) {
    switch (pictureFormatOf(bytes)) {
    case PictureFormat::Png:
        return decoders::pngSize(bytes);
    case PictureFormat::Jpeg:
        return decoders::jpegSize(bytes);
    case PictureFormat::Gif:
        return decoders::gifSize(bytes);
    case PictureFormat::Bmp:
        return decoders::bmpSize(bytes);
    case PictureFormat::Ico:
        return decoders::icoSize(bytes);
    case PictureFormat::WebP:
        return decoders::webpSize(bytes);
    case PictureFormat::Unknown:
        break;
    }
    return std::nullopt;
}

namespace {

const char* const kUnknownFormat = "it is no picture of a kind Dotwerk reads (BMP, GIF, ICO, JPEG, PNG, WebP)";

// Without stretchTo the picture is returned exactly as decoded.
Picture stretched(Picture picture, PictureSize stretchTo) {
    if (stretchTo) stretchPicture(picture, stretchTo->first, stretchTo->second);
    return picture;
}

Picture firstFrame(void (*decode)(std::string_view, const decoders::FrameSink&), std::string_view bytes) {
    std::optional<Picture> first;
    // Returning false after the first frame stops the decoder, so later frames are never decoded.
    decode(bytes, [&](Picture&& frame) {
        first = std::move(frame);
        return false;
    });
    if (!first) throw DotwerkError("it holds no picture");
    return std::move(*first);
}

} // namespace

// PNG and JPEG receive stretchTo and stretch row by row while decoding. The other formats decode
// whole and are stretched afterwards.
Picture decodePicture(std::string_view bytes, PictureSize stretchTo) {
    switch (pictureFormatOf(bytes)) {
    case PictureFormat::Png:
        return decoders::decodePng(bytes, stretchTo);
    case PictureFormat::Jpeg:
        return decoders::decodeJpeg(bytes, stretchTo);
    case PictureFormat::Gif:
        return stretched(firstFrame(decoders::decodeGif, bytes), stretchTo);
    case PictureFormat::WebP:
        return stretched(firstFrame(decoders::decodeWebp, bytes), stretchTo);
    case PictureFormat::Bmp:
        return stretched(decoders::decodeBmp(bytes), stretchTo);
    case PictureFormat::Ico:
        return stretched(decoders::decodeIco(bytes), stretchTo);
    case PictureFormat::Unknown:
        break;
    }
    throw DotwerkError(kUnknownFormat);
}

namespace {

// Thrown by the frame counting below, turned into a message naming the file.
struct TooManyFrames {};
// These exceptions carry the two limits out of the sink and through the decoder, so each caller
// words the message with or without a file name.
struct FramesTooLarge {};

std::vector<Picture> framesOf(std::string_view bytes, int maxFrames, long long maxTotalPixels) {
    std::vector<Picture> frames;
    long long pixels = 0;
    const decoders::FrameSink sink = [&](Picture&& frame) {
        // The count is checked before a frame is added, so with maxFrames 3 the fourth frame
        // throws.
        if (int(frames.size()) >= maxFrames) throw TooManyFrames{};
        pixels += (long long)frame.width() * frame.height();
        // The running sum includes the new frame, so a frame that crosses the limit is never kept.
        if (pixels > maxTotalPixels) throw FramesTooLarge{};
        frames.push_back(std::move(frame));
        return true;
    };
    switch (pictureFormatOf(bytes)) {
    case PictureFormat::Gif:
        decoders::decodeGif(bytes, sink);
        break;
    case PictureFormat::WebP:
        decoders::decodeWebp(bytes, sink);
        break;
    default:
        // A still picture passes through the same sink, so it meets the same two limits as a
        // single frame.
        sink(decodePicture(bytes));
    }
    if (frames.empty()) throw DotwerkError("it holds no picture");
    return frames;
}

} // namespace

// The two frame limits become messages without a file name. Other DotwerkErrors pass through
// unchanged.
std::vector<Picture> decodePictureFrames(std::string_view bytes, int maxFrames, long long maxTotalPixels) {
    try {
        return framesOf(bytes, maxFrames, maxTotalPixels);
    } catch (const TooManyFrames&) {
        throw DotwerkError("it holds more than " + std::to_string(maxFrames) + " frames");
    } catch (const FramesTooLarge&) {
        throw DotwerkError("its frames are too large together to convert");
    }
}

namespace {

InputBytes readStdinPicture() {
    // The limit is half the memory limit, capped at 256 MiB: 1 GiB gives 256 MiB, and a limit of
    // 200 MiB gives 100 MiB.
    const std::uint64_t limit = std::min<std::uint64_t>(256u * 1024u * 1024u, memoryLimit() / 2);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        if (n == 0) break;
        // The size is checked before appending, so the string never grows past the limit.
        if (bytes.size() + n > limit)
            throw DotwerkError("Cannot read the picture from stdin: it is larger than " +
                               std::to_string(limit / (1024 * 1024)) + " MB.");
        bytes.append(buffer, n);
    }
    // fread returns 0 both at the end of input and on error, and ferror tells the two apart.
    if (std::ferror(stdin)) throw DotwerkError("Cannot read the picture from stdin: reading failed.");
    if (bytes.empty()) throw DotwerkError("Cannot read the picture from stdin: the input is empty.");
    if (const auto damage = pictureDamage(bytes))
        throw DotwerkError("The picture from stdin is damaged: " + *damage + ".");
    // The bytes are copied into the same InputBytes form that reading a file gives.
    InputBytes held;
    held.data.reset(new char[bytes.size()]);
    std::memcpy(held.data.get(), bytes.data(), bytes.size());
    held.size = bytes.size();
    return held;
}

// The file's bytes, checked, with its declared size checked against the memory limit.
InputBytes checkedBytes(const std::filesystem::path& path, PictureSize stretchTo, const SizeCheck& checkSize) {
    InputBytes bytes = path == "-" ? readStdinPicture() : readPictureFileBytes(path);
    const auto size = declaredPictureSize(bytes.view());
    // Without a declared size no memory check runs, and decoding reports the fault.
    if (!size) return bytes; // the decoder says what is wrong
    // The caller's own size rule runs before the memory checks.
    if (checkSize) checkSize(size->first, size->second);
    const PictureFormat format = pictureFormatOf(bytes.view());
    // PNG and JPEG rows are stretched as they arrive: only the stretched picture is ever held whole.
    const bool streamed = stretchTo && (format == PictureFormat::Png || format == PictureFormat::Jpeg);
    if (streamed) {
        // Only the stretched picture is held, at least 1 x 1, plus 16 bytes per pixel of one
        // source row. For example, a source 8000 pixels wide needs 128,000 bytes more.
        requirePictureMemory(std::max(1, stretchTo->first), std::max(1, stretchTo->second));
        requireMemory(std::uint64_t(size->first) * 16u, "a picture " + std::to_string(size->first) + " pixels wide");
    } else {
        // Every other case holds the whole source picture at once.
        requirePictureMemory(size->first, size->second);
    }
    return bytes;
}

} // namespace

Picture readPictureFile(const std::filesystem::path& path, PictureSize stretchTo, const SizeCheck& checkSize) {
    // This call stays outside the try because its errors already name the file.
    const InputBytes bytes = checkedBytes(path, stretchTo, checkSize);
    try {
        return decodePicture(bytes.view(), stretchTo);
    } catch (const DotwerkError& e) {
        // Decoder messages, such as kUnknownFormat, get the file name in front.
        throw DotwerkError("Cannot read the picture " + nameOf(path) + ": " + e.what() + ".");
    }
}

std::vector<Picture> readPictureFileFrames(const std::filesystem::path& path, int maxFrames) {
    // 32 million pixels over all frames: far beyond any display animation, well within memory.
    constexpr long long kMaxTotalPixels = 32LL * 1024 * 1024;
    // Frames are never stretched, and no caller size rule applies.
    const InputBytes bytes = checkedBytes(path, std::nullopt, {});
    try {
        return framesOf(bytes.view(), maxFrames, kMaxTotalPixels);
    } catch (const TooManyFrames&) {
        throw DotwerkError("The picture " + nameOf(path) + " holds more than " + std::to_string(maxFrames) +
                           " frames");
    } catch (const FramesTooLarge&) {
        // For stdin the text becomes "the picture from stdin", because nameOf's "from stdin" would
        // not follow "The frames of".
        throw DotwerkError("The frames of " + (path == "-" ? std::string("the picture from stdin") : nameOf(path)) +
                           " are too large together to convert");
    } catch (const DotwerkError& e) {
        // This also catches "it holds no picture" from framesOf and adds the file name.
        throw DotwerkError("Cannot read the picture " + nameOf(path) + ": " + e.what() + ".");
    }
}

namespace {
// The picture is refused before encoding, so an empty picture gives a message that names the
// target and its size.
void requireNotEmpty(const Picture& picture, const std::string& what) {
    if (picture.width() <= 0 || picture.height() <= 0)
        throw DotwerkError("Unable to write to " + what + " (the picture is empty: " + std::to_string(picture.width()) +
                           " x " + std::to_string(picture.height()) + " pixels)");
}
} // namespace

std::string encodePictureBmp(const Picture& picture, const std::string& what) {
    requireNotEmpty(picture, what);
    return decoders::encodeBmp(picture);
}

std::string encodePicturePng(const Picture& picture, const std::string& what) {
    requireNotEmpty(picture, what);
    return decoders::encodePng(picture);
}

void savePictureBmp(const Picture& picture, const std::filesystem::path& path) {
    // The picture is encoded, or refused, before writeFileAtomically is called, so a refusal never
    // reaches the file.
    writeFileAtomically(path, encodePictureBmp(picture, displayPath(path)));
}

void savePicturePng(const Picture& picture, const std::filesystem::path& path) {
    writeFileAtomically(path, encodePicturePng(picture, displayPath(path)));
}

} // namespace dotwerk
