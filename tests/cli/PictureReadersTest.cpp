// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of picture the program reads gives the same pixels in the windows (the platform's
// reader and its QImage), in the command line (dotwerk-cli rgb, whose .rg8 file holds the pixels as
// they are) and in an independent decoder, ImageMagick's convert.

#include "core/rgb/RgbFormat.h"
#include "core/shell/Error.h"
#include "core/shell/PictureFile.h"
#include "platform/QtPicture.h"
#include "support/PngWriter.h"
#include "support/TestSupport.h"

#include <png.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dotwerk;

namespace {

// ImageMagick's own program, not a wrapper of the same name that may stand first on PATH.
std::string magick() {
    for (const char* name : {"convert-im6.q16", "convert-im7.q16", "magick"})
        if (const auto path = test::findProgram(name); !path.empty()) return path;
    return {};
}

// A photo-like picture with detail everywhere: every decoder path sees varied values.
Picture photo(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, rgb((x * 255 / w + y * 3) & 255, (y * 255 / h) ^ (x * 7 & 63), ((x + y) * 5) & 255));
    return p;
}

// ImageMagick's 16-bit samples (big-endian), each rounded to the nearest 8-bit value: its own 8-bit
// output cuts the low bits off instead.
Picture fromRaw16(const std::string& raw, int w, int h) {
    Picture p(w, h);
    const auto sample = [&](std::size_t i) {
        const unsigned v = unsigned(std::uint8_t(raw[2 * i])) << 8 | std::uint8_t(raw[2 * i + 1]);
        return int((v * 255u + 32767u) / 65535u);
    };
    for (std::size_t i = 0; i < p.pixels().size() && 6 * i + 5 < raw.size(); ++i)
        p.pixels()[i] = rgb(sample(3 * i), sample(3 * i + 1), sample(3 * i + 2));
    return p;
}

class PictureReaders : public ::testing::Test {
  protected:
    void SetUp() override {
        convert = magick();
        if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed (scripts/install-deps.sh)";
        savePicturePng(photo(61, 47), folder.file("photo.png"));
    }
    std::string path(const std::string& name) const { return folder.file(name).string(); }

    // ImageMagick writes a file from the photo.
    void make(const std::vector<std::string>& args, const std::string& name) {
        std::vector<std::string> all = {path("photo.png")};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back(path(name));
        const auto r = test::runProgram(convert, all);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // How ImageMagick is to show transparent pixels: with the colours stored in them, or lying over
    // white paper as every transparent pixel (PNG, GIF, WebP, a canvas left empty) does here.
    enum class Transparent { Stored, OverPaper };

    // The frames as ImageMagick decodes them, one after the other. `frames` keeps
    // them all (coalesced: each as it shows); otherwise the first.
    std::vector<Picture> magickFrames(const std::string& name, bool frames, Transparent transparent) {
        std::vector<std::string> args = {path(name) + (frames ? "" : "[0]")};
        if (frames) args.push_back("-coalesce");
        if (transparent == Transparent::OverPaper) args.insert(args.end(), {"-background", "white", "-alpha", "remove"});
        args.insert(args.end(), {"-alpha", "off", "-depth", "16", "-endian", "MSB", "rgb:" + path("magick.raw")});
        const auto r = test::runProgram(convert, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto size = test::runProgram(convert, {path(name) + "[0]", "-format", "%W %H", "info:"});
        int w = 0, h = 0;
        std::sscanf(size.out.c_str(), "%d %d", &w, &h);
        const std::string raw = test::readBytes(path("magick.raw"));
        std::vector<Picture> out;
        const std::size_t frameBytes = std::size_t(w) * std::size_t(h) * 6;
        for (std::size_t at = 0; frameBytes > 0 && at + frameBytes <= raw.size(); at += frameBytes)
            out.push_back(fromRaw16(raw.substr(at, frameBytes), w, h));
        return out;
    }

    // The window's pixels, the command line's, and ImageMagick's: all the same.
    void expectAlike(const std::string& name, Transparent transparent = Transparent::Stored) {
        SCOPED_TRACE(name);
        Picture window;
        try {
            window = fromQImage(toQImage(loadPictureFile(folder.file(name))));
        } catch (const DotwerkError& e) {
            FAIL() << e.what();
        }
        const auto cli = test::runCli({"rgb", path(name), "-o", path("cli.rg8")});
        ASSERT_EQ(cli.exitCode, 0) << cli.err;
        EXPECT_EQ(readRgbFile(folder.file("cli.rg8")).picture, window);
        const auto independent = magickFrames(name, false, transparent);
        ASSERT_EQ(independent.size(), 1u);
        EXPECT_EQ(window, independent.front());
    }

    std::string convert;
    test::TempFolder folder;
};

TEST_F(PictureReaders, EveryKindOfPng) {
    struct Type {
        const char* name;
        int colourType;
        std::vector<int> depths;
        bool canHaveTrns;
    };
    const Type types[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true},
        {"rgb", PNG_COLOR_TYPE_RGB, {8, 16}, true},
        {"palette", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},
        {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
    };
    for (const auto& type : types)
        for (const int depth : type.depths)
            for (const bool trns : {false, true})
                for (const bool interlaced : {false, true}) {
                    if (trns && !type.canHaveTrns) continue;
                    const std::string name = std::string(type.name) + "-" + std::to_string(depth) +
                                             (trns ? "-trns" : "") + (interlaced ? "-interlaced" : "") + ".png";
                    const int paletteSize = type.colourType == PNG_COLOR_TYPE_PALETTE ? std::min(1 << depth, 200) : 0;
                    test::writeBytes(folder.file(name),
                                     test::writePng({name.c_str(), type.colourType, depth, interlaced, trns, paletteSize},
                                                    37, 23));
                    const bool alpha = type.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ||
                                       type.colourType == PNG_COLOR_TYPE_RGB_ALPHA;
                    expectAlike(name, alpha || trns ? Transparent::OverPaper : Transparent::Stored);
                }
}

TEST_F(PictureReaders, JpegGifWebpBmpAndIcons) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool keepStoredColours = true;
    } cases[] = {
        {"baseline.jpg", {"-quality", "85"}},
        {"full-chroma.jpg", {"-sampling-factor", "1x1", "-quality", "92"}},
        {"progressive.jpg", {"-interlace", "Plane", "-quality", "80"}},
        {"grey.jpg", {"-colorspace", "Gray", "-quality", "90"}},
        {"still.gif", {"-colors", "64"}},
        {"interlaced.gif", {"-colors", "32", "-interlace", "GIF"}},
        {"transparent.gif", {"-colors", "16", "-fill", "none", "-draw", "color 3,3 floodfill", "-transparent", "white"}, false},
        {"lossless.webp", {"-define", "webp:lossless=true"}},
        {"lossy.webp", {"-quality", "75"}},
        {"alpha.webp", {"-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel", "-define", "webp:lossless=true"}, false},
        {"24.bmp", {"-type", "truecolor", "bmp3:"}},
        {"8.bmp", {"-colors", "200", "-type", "palette", "bmp3:"}},
        {"4.bmp", {"-colors", "16", "-type", "palette", "bmp3:"}},
        {"1.bmp", {"-monochrome", "bmp3:"}},
        {"32-alpha.bmp", {"-alpha", "set", "-channel", "A", "-evaluate", "set", "60%", "+channel", "-type", "truecolormatte", "bmp:"}},
        {"565.bmp", {"-define", "bmp:subtype=RGB565", "bmp:"}},
        {"555.bmp", {"-define", "bmp:subtype=RGB555", "bmp:"}},
        {"rle8.bmp", {"-colors", "200", "-type", "palette", "-compress", "RLE", "bmp3:"}},
        {"os2.bmp", {"-type", "truecolor", "bmp2:"}},
        {"32.ico", {"-resize", "32x32!"}},
        {"16-colour.ico", {"-resize", "32x32!", "-colors", "16", "-type", "palette"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        std::string target = c.name;
        if (!args.empty() && args.back().back() == ':') {
            target = args.back() + path(c.name);
            args.pop_back();
        }
        std::vector<std::string> all = {path("photo.png")};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back(target == c.name ? path(c.name) : target);
        const auto r = test::runProgram(convert, all);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        expectAlike(c.name, c.keepStoredColours ? Transparent::Stored : Transparent::OverPaper);
    }
}

// Frames as a viewer shows them: each drawn over what the one before left, as its disposal says.
TEST_F(PictureReaders, EveryFrameOfAnAnimation) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"kept.gif", {"-dispose", "none"}},
        {"cleared.gif", {"-dispose", "background"}},
        {"frames.webp", {"-dispose", "none", "-define", "webp:lossless=true"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"-delay", "10"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-size", "40x30", "xc:red", "-page", "+5+5", "-size", "10x10", "xc:blue", "-page",
                                 "+20+10", "-size", "8x8", "xc:lime", "-page", "+0+0", path("photo.png"), "-loop", "0",
                                 path(c.name)});
        const auto r = test::runProgram(convert, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto frames = readPictureFileFrames(folder.file(c.name));
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_EQ(frames, magickFrames(c.name, true, Transparent::OverPaper));
        // The first frame alone is what a still reading gives.
        EXPECT_EQ(loadPictureFile(folder.file(c.name)), frames.front());
    }
}

} // namespace
