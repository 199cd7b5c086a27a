// SPDX-License-Identifier: GPL-3.0-or-later
// The picture readers of core on what the table of kinds (tests/cli/PictureReadersTest.cpp) does not
// cover: stretching on the way, damaged and foreign bytes, sizes refused before decoding, GIF
// disposal, BMP layouts no other tool writes, and the writers' bytes.

#include "core/shell/Error.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/PictureFile.h"
#include "core/shell/PictureOps.h"
#include "platform/QtPicture.h"
#include "support/PngWriter.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>

#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace dotwerk;

namespace {

std::string qtEncoded(const Picture& p, const char* format, int quality = -1) {
    QImage image = toQImage(p);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    if (std::string_view(format) == "BMP") image = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return bytes.toStdString();
}

std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return be32(std::uint32_t(data.size())) + body + be32(std::uint32_t(crc));
}

// A PNG whose header declares w x h, with a whole chunk structure around data that is no picture.
std::string claimingPng(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x02\0\0\0", 5)) +
           chunk("IDAT", "not deflate data") + chunk("IEND", "");
}

} // namespace

// The PNG and BMP files written stay byte for byte what Dotwerk has always written (Qt's writers).
TEST(PictureFile, WritersGiveTheBytesWrittenSoFar) {
    const std::pair<int, int> sizes[] = {{1, 1}, {16, 5}, {3, 100}, {7, 13}, {130, 40}, {5, 2}, {321, 243}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Picture p = test::colourPattern(w, h);
        EXPECT_EQ(encodePicturePng(p), qtEncoded(p, "PNG"));
        EXPECT_EQ(encodePictureBmp(p), qtEncoded(p, "BMP"));
        EXPECT_EQ(decodePicture(encodePicturePng(p)), p);
        EXPECT_EQ(decodePicture(encodePictureBmp(p)), p);
    }
    EXPECT_THROW(encodePicturePng(Picture()), DotwerkError);
}

TEST(PictureFile, StretchedOnTheWayAsStretchPictureDoesIt) {
    const std::pair<int, int> sizes[] = {{16, 9}, {200, 150}, {1, 1}, {70, 3}, {101, 77}};
    std::vector<std::pair<std::string, std::string>> files = {
        {"png", test::writePng({"rgb", PNG_COLOR_TYPE_RGB, 8}, 101, 77)},
        {"interlaced png", test::writePng({"rgb", PNG_COLOR_TYPE_RGB, 8, true}, 101, 77)},
        {"16-bit png", test::writePng({"rgb", PNG_COLOR_TYPE_RGB, 16}, 101, 77)},
        {"jpeg", qtEncoded(test::colourPattern(101, 77), "JPG", 90)},
        {"bmp", encodePictureBmp(test::colourPattern(101, 77))},
    };
    for (const auto& [kind, bytes] : files) {
        const Picture whole = decodePicture(bytes);
        for (const auto& size : sizes) {
            SCOPED_TRACE(kind + " to " + std::to_string(size.first) + "x" + std::to_string(size.second));
            Picture expected = whole;
            stretchPicture(expected, size.first, size.second);
            EXPECT_EQ(decodePicture(bytes, size), expected);
        }
    }
}

TEST(PictureFile, DamagedAndForeignBytesGiveAClearError) {
    test::TempFolder folder;
    const std::string png = encodePicturePng(test::colourPattern(40, 30));
    const std::string jpeg = qtEncoded(test::colourPattern(40, 30), "JPG", 90);
    std::string flipped = png;
    flipped[png.size() / 2] = char(flipped[png.size() / 2] ^ 0x40); // a CRC no longer matches
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"cut.png", png.substr(0, png.size() / 2), "is damaged: it ends before its end chunk"},
        {"flipped.png", flipped, "Cannot read the picture"},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), "is damaged: it ends before its end marker"},
        {"header.gif", "GIF89a\x10\0\x10\0", "is damaged"},
        {"notes.png", "not a picture at all", "it is no picture of a kind Dotwerk reads"},
        {"empty.bmp", "", "the file is empty"},
        {"short.bmp", "BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", "is damaged"},
        {"nothing.ico", std::string("\0\0\1\0\1\0", 6) + std::string(16, '\0'), "Cannot read the picture"},
        {"riff.webp", "RIFF\x10\0\0\0WEBPVP8 \4\0\0\0abcd", "Cannot read the picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeBytes(folder.file(c.name), c.bytes);
        try {
            readPictureFile(folder.file(c.name));
            ADD_FAILURE() << "read";
        } catch (const DotwerkError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}

// The declared size decides before any decoder runs: these files hold no picture data at all, so a
// decoder would have said so instead.
TEST(PictureFile, TooLargeForTheMemoryLimitIsRefusedByItsHeader) {
    test::TempFolder folder;
    test::writeBytes(folder.file("huge.png"), claimingPng(40000, 40000));
    try {
        readPictureFile(folder.file("huge.png"));
        ADD_FAILURE() << "read";
    } catch (const DotwerkError& e) {
        EXPECT_NE(std::string(e.what()).find("not enough memory for this job: a picture of 40000 x 40000 pixels"),
                  std::string::npos)
            << e.what();
    }
    // The caller's own check sees the declared size first too.
    bool checked = false;
    EXPECT_THROW(readPictureFile(folder.file("huge.png"), std::pair{64, 32},
                                 [&](int w, int h) {
                                     checked = w == 40000 && h == 40000;
                                     throw DotwerkError("refused");
                                 }),
                 DotwerkError);
    EXPECT_TRUE(checked);
    // Stretched on the way only the small picture is held: the limit no longer stands in the way, and
    // the decoder is the one that finds the data wrong.
    try {
        readPictureFile(folder.file("huge.png"), std::pair{64, 32});
        ADD_FAILURE() << "read";
    } catch (const DotwerkError& e) {
        EXPECT_NE(std::string(e.what()).find("its PNG data cannot be decoded"), std::string::npos) << e.what();
    }
}

// Frames drawn by hand: a 4 x 2 canvas, frames of single pixels with each disposal.
TEST(PictureFile, GifFramesFollowTheirDisposal) {
    // Colour table: 0 black, 1 red, 2 green, 3 blue.
    std::string gif = std::string("GIF89a\x04\x00\x02\x00\x91\x00\x00", 13) +
                      std::string("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 12);
    // One frame of w x h at (x, y), every pixel `index`, with a disposal and a transparent index.
    const auto frame = [&](int x, int y, int w, int h, int index, int disposal, int transparent = -1) {
        gif += std::string("\x21\xF9\x04", 3) + char((disposal << 2) | (transparent >= 0 ? 1 : 0)) +
               std::string("\x0A\x00", 2) + char(transparent >= 0 ? transparent : 0) + '\0';
        gif += char(0x2C) + std::string{char(x), 0, char(y), 0, char(w), 0, char(h), 0, 0};
        gif += char(2); // minimum code size 2: clear 4, end 5, 3-bit codes
        std::string data;
        unsigned acc = 0;
        int bits = 0;
        const auto code = [&](unsigned c) {
            acc |= c << bits;
            bits += 3;
            while (bits >= 8) data += char(acc & 0xFF), acc >>= 8, bits -= 8;
        };
        for (int i = 0; i < w * h; ++i) code(4), code(unsigned(index));
        code(5);
        if (bits > 0) data += char(acc & 0xFF);
        gif += char(data.size()) + data + '\0';
    };
    frame(0, 0, 4, 2, 1, 1);    // all red, kept
    frame(1, 0, 1, 1, 2, 2);    // green at (1,0), then cleared to the empty canvas: paper
    frame(2, 0, 1, 1, 3, 3);    // blue at (2,0), then the canvas as before it
    frame(0, 1, 2, 1, 0, 1, 0); // transparent everywhere: nothing changes
    gif += ';';
    const auto frames = decodePictureFrames(gif, 10, 1000);
    ASSERT_EQ(frames.size(), 4u);
    const auto row = [](const Picture& p, int y) {
        std::string s;
        for (int x = 0; x < p.width(); ++x)
            s += p.pixel(x, y) == rgb(255, 0, 0) ? 'R' : p.pixel(x, y) == rgb(0, 255, 0) ? 'G'
                 : p.pixel(x, y) == rgb(0, 0, 255)   ? 'B'
                 : p.pixel(x, y) == kPaper           ? '.'
                                                     : '?';
        return s;
    };
    EXPECT_EQ(row(frames[0], 0) + row(frames[0], 1), "RRRRRRRR");
    EXPECT_EQ(row(frames[1], 0) + row(frames[1], 1), "RGRRRRRR");
    EXPECT_EQ(row(frames[2], 0) + row(frames[2], 1), "R.BRRRRR");
    EXPECT_EQ(row(frames[3], 0) + row(frames[3], 1), "R.RRRRRR");
    EXPECT_EQ(decodePicture(gif), frames[0]);
    try {
        decodePictureFrames(gif, 3, 1000);
        ADD_FAILURE() << "read";
    } catch (const DotwerkError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 3 frames"), std::string::npos) << e.what();
    }
}

// Rows from the top (a negative height) and RLE with its jumps: what ImageMagick does not write.
TEST(PictureFile, BmpRowsFromTheTopAndRunLengthJumps) {
    const Picture p = test::colourPattern(9, 5);
    std::string bmp = encodePictureBmp(p);
    // Rows reversed, height negative.
    const std::size_t stride = 28; // 9 x 3 = 27, padded to 28
    std::string topDown = bmp.substr(0, 54);
    for (int y = 4; y >= 0; --y) topDown += bmp.substr(54 + std::size_t(y) * stride, stride);
    const std::int32_t negative = -5;
    std::memcpy(topDown.data() + 22, &negative, 4);
    EXPECT_EQ(decodePicture(topDown), p);

    // 8-bit RLE, 4 x 3, palette: 0 white, 1 red. Bottom row: a run of 2 red, then a jump of (0, 1)
    // to the middle row's third pixel, a literal of red, white, white (the last beyond the row); end
    // of picture. What no code reaches keeps
    // the first palette colour.
    std::string rle = "BM" + std::string(8, '\0') + std::string("\x3E\0\0\0", 4) + std::string("\x28\0\0\0", 4) +
                      std::string("\x04\0\0\0\x03\0\0\0\x01\0\x08\0\x01\0\0\0", 16) + std::string(12, '\0') +
                      std::string("\x02\0\0\0\x02\0\0\0", 8) + std::string("\xFF\xFF\xFF\0\0\0\xFF\0", 8) +
                      std::string("\x02\x01\x00\x02\x00\x01\x00\x03\x01\x00\x00\x00\x00\x01", 14);
    const Picture decoded = decodePicture(rle);
    ASSERT_EQ(decoded.width(), 4);
    ASSERT_EQ(decoded.height(), 3);
    std::string rows;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) rows += decoded.pixel(x, y) == rgb(255, 0, 0) ? 'R' : '.';
    EXPECT_EQ(rows, "......R.RR..");
}
