#include "core/shell/PngDecode.h"

#include "core/shell/Error.h"
#include "core/shell/PictureCheck.h"

#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace dotwerk {

namespace {

// Where the PNG's bytes come from: memory, or a file read in pieces into a small buffer.
struct Source {
    std::string_view bytes;
    std::size_t at = 0;
    int fd = -1;
    std::vector<char> buffer;
    std::uint64_t fileBytes = 0;
};

constexpr std::uint64_t kMaxFileBytes = 256u * 1024u * 1024u;

void readFromSource(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    while (length > 0) {
        if (source->at == source->bytes.size()) {
            if (source->fd < 0) png_error(png, "read past the end");
            ssize_t got;
            do
                got = ::read(source->fd, source->buffer.data(), source->buffer.size());
            while (got < 0 && errno == EINTR);
            if (got <= 0) png_error(png, "read past the end");
            source->fileBytes += std::uint64_t(got);
            if (source->fileBytes > kMaxFileBytes) png_error(png, "too large");
            source->bytes = std::string_view(source->buffer.data(), std::size_t(got));
            source->at = 0;
        }
        const std::size_t n = std::min(length, source->bytes.size() - source->at);
        std::memcpy(out, source->bytes.data() + source->at, n);
        source->at += n, out += n, length -= n;
    }
}

// Whatever libpng finds wrong, the general decoder says again when it reads the file: say nothing.
void quietWarning(png_structp, png_const_charp) {}
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// The largest picture the general decoder takes (its allocation limit, four bytes a pixel).
constexpr std::uint64_t kMaxDecodedBytes = 512ull * 1024 * 1024;

// libpng leaves a failing call by longjmp. The two steps that call it keep no object with a
// destructor and write only through pointers they are given; whatever the C++ side owns is made
// between them.
struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0, passes = 1;
    png_colorp palette = nullptr;
    int paletteSize = 0;
    png_size_t rowBytes = 0;
    ~Decoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

bool readHeader(Decoder* d) {
    if (setjmp(png_jmpbuf(d->png))) return false;
    png_set_read_fn(d->png, &d->source, readFromSource);
    png_byte signature[8];
    readFromSource(d->png, signature, 8);
    if (png_sig_cmp(signature, 0, 8) != 0) return false;
    png_set_sig_bytes(d->png, 8);
    png_read_info(d->png, d->info);
    png_get_IHDR(d->png, d->info, &d->width, &d->height, &d->depth, &d->colourType, &d->interlace, nullptr,
                 nullptr);
    if (d->depth > 8 || png_get_valid(d->png, d->info, PNG_INFO_tRNS)) return false;
    if (d->colourType != PNG_COLOR_TYPE_GRAY && d->colourType != PNG_COLOR_TYPE_RGB &&
        d->colourType != PNG_COLOR_TYPE_PALETTE)
        return false;
    if (d->colourType == PNG_COLOR_TYPE_PALETTE &&
        (!png_get_PLTE(d->png, d->info, &d->palette, &d->paletteSize) || d->paletteSize <= 0 ||
         d->paletteSize > 256))
        return false;
    if (d->depth < 8) png_set_packing(d->png);
    d->passes = png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);
    d->rowBytes = png_get_rowbytes(d->png, d->info);
    return true;
}

// Interlaced pictures arrive in several passes, so they need every row at once; others one at a
// time, each handed to `take` (which says whether to go on).
bool readRows(Decoder* d, png_bytep* rowPointers, bool (*take)(void*, const png_byte*), void* context) {
    if (setjmp(png_jmpbuf(d->png))) return false;
    if (d->passes > 1) {
        png_read_image(d->png, rowPointers);
        for (png_uint_32 y = 0; y < d->height; ++y)
            if (!take(context, rowPointers[y])) return false;
    } else {
        for (png_uint_32 y = 0; y < d->height; ++y) {
            png_read_row(d->png, rowPointers[0], nullptr);
            if (!take(context, rowPointers[0])) return false;
        }
    }
    png_read_end(d->png, nullptr);
    return true;
}

// Turns decoded rows into the picture's rows: each source row into pixels, then into every target
// row that samples it (rows and columns as stretchPicture picks them).
struct RowWriter {
    const Decoder* d;
    Picture* picture;
    std::vector<Rgb> pixels;  // the source row
    std::vector<int> columns; // the source column of every target column
    png_uint_32 sourceRow = 0;
    int targetRow = 0;
};

bool takeRow(void* context, const png_byte* in) {
    auto* w = static_cast<RowWriter*>(context);
    const Decoder& d = *w->d;
    Rgb* out = w->pixels.data();
    if (d.colourType == PNG_COLOR_TYPE_RGB) {
        for (png_uint_32 x = 0; x < d.width; ++x, in += 3) *out++ = rgb(in[0], in[1], in[2]);
    } else if (d.colourType == PNG_COLOR_TYPE_GRAY) {
        const int greyMax = (1 << d.depth) - 1;
        for (png_uint_32 x = 0; x < d.width; ++x) {
            const int v = in[x] * 255 / greyMax;
            *out++ = rgb(v, v, v);
        }
    } else {
        for (png_uint_32 x = 0; x < d.width; ++x) {
            // An index past the palette is a fault of the file; the general decoder deals with it.
            if (in[x] >= d.paletteSize) return false;
            const png_color& c = d.palette[in[x]];
            *out++ = rgb(c.red, c.green, c.blue);
        }
    }
    Picture& picture = *w->picture;
    const long long sh = d.height, th = picture.height(), tw = picture.width();
    for (; w->targetRow < th && (w->targetRow * sh) / th == w->sourceRow; ++w->targetRow) {
        Rgb* target = picture.pixels().data() + std::size_t(w->targetRow) * std::size_t(tw);
        for (long long x = 0; x < tw; ++x) target[x] = w->pixels[std::size_t(w->columns[std::size_t(x)])];
    }
    ++w->sourceRow;
    return true;
}

std::optional<Picture> decode(Source source, std::optional<std::pair<int, int>> stretchTo) {
    Decoder d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!d.png) return std::nullopt;
    d.info = png_create_info_struct(d.png);
    if (!d.info) return std::nullopt;
    d.source = std::move(source);
    if (!readHeader(&d)) return std::nullopt;
    const std::size_t channels = d.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    if (d.rowBytes != channels * d.width) return std::nullopt;
    if (std::uint64_t(d.width) * d.height * 4u > kMaxDecodedBytes) return std::nullopt;
    // Too large for the memory limit: the general reader says so, or first that the file is damaged,
    // which it checks before anything else.
    try {
        requirePictureMemory(d.width, d.height);
    } catch (const DotwerkError&) {
        return std::nullopt;
    }

    const int width = stretchTo ? std::max(0, stretchTo->first) : int(d.width);
    const int height = stretchTo ? std::max(0, stretchTo->second) : int(d.height);
    Picture picture(width, height);
    RowWriter writer{&d, &picture, std::vector<Rgb>(d.width), std::vector<int>(std::size_t(width))};
    for (int x = 0; x < width; ++x) writer.columns[std::size_t(x)] = int((x * (long long)d.width) / width);
    const std::size_t heldRows = d.passes > 1 ? d.height : 1;
    std::vector<png_byte> rows(d.rowBytes * heldRows);
    std::vector<png_bytep> rowPointers(heldRows);
    for (std::size_t y = 0; y < heldRows; ++y) rowPointers[y] = rows.data() + y * d.rowBytes;
    if (!readRows(&d, rowPointers.data(), takeRow, &writer)) return std::nullopt;
    return picture;
}

} // namespace

std::optional<Picture> decodePlainPng(std::string_view bytes) {
    Source source;
    source.bytes = bytes;
    return decode(std::move(source), std::nullopt);
}

std::optional<Picture> decodePlainPngFile(const std::filesystem::path& path,
                                          std::optional<std::pair<int, int>> stretchTo) {
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    Source source;
    source.fd = file.fd;
    source.buffer.resize(64 * 1024);
    return decode(std::move(source), stretchTo);
}

} // namespace dotwerk
