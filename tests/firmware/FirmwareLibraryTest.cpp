// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware library linked into C++ as a firmware would link it (the Arduino way): the RLE expander
// against the tool's own encoder, streams that lie about their length, and RGB data sent to a colour
// controller's callbacks.

#include "firmware/FirmwareTestSupport.h"

#include "core/mono/Rle.h"

#include "dotwerk.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>

namespace dotwerk::test {
namespace {

// Expands a stream by drawing it as a picture 8 pixels wide, one byte a row, leftmost pixel in bit 7:
// the framebuffer rows then hold the bytes themselves.
std::vector<std::uint8_t> expand(const std::vector<std::uint8_t>& stream, int bytes, int* status = nullptr) {
    // One zeroed byte per row of 8 pixels, so a draw that writes nothing leaves zeros rather than
    // leftovers.
    std::vector<std::uint8_t> buffer(std::size_t(bytes), 0);
    dw_fb fb;
    dw_fb_init(&fb, buffer.data(), 8, std::uint16_t(bytes), std::uint16_t(bytes), DW_ROWS);
    dw_picture pic{};
    pic.data = stream.data();
    // The cast keeps the low 16 bits, so streams here must stay under 65536 bytes to reach the
    // expander whole.
    pic.length = std::uint16_t(stream.size());
    pic.width = 8;
    pic.height = std::uint16_t(bytes);
    pic.orientation = DW_R2L;
    pic.flags = DW_PIC_RLE | DW_PIC_OPAQUE;
    const int result = dw_draw_picture(&fb, 0, 0, &pic);
    // Callers that pass no status get the bytes only and cannot tell a refused stream from an
    // all-zero one.
    if (status) *status = result;
    return buffer;
}

TEST(FirmwareRle, ExpandsTheStreamsOfTheEncodingRule) {
    struct Case {
        std::vector<std::uint8_t> stream, data;
    };
    // A byte seen twice in a row is followed by a count of the whole run, and anything else is a
    // literal. For example, {0x12,0x12,0x03,0x34} gives three 0x12 then 0x34. A count tops out at
    // 0xFF, so 256 bytes take a 255-run plus a lone literal, and 257 take a 255-run plus a pair
    // with count 2.
    const std::vector<Case> cases = {
        {{0x00, 0x00, 0x04}, {0, 0, 0, 0}},
        {{0x12, 0x34}, {0x12, 0x34}},
        {{0x12, 0x12, 0x02}, {0x12, 0x12}},
        {{0x12, 0x12, 0x03, 0x34}, {0x12, 0x12, 0x12, 0x34}},
        {{0x00, 0x00, 0x02, 0x01}, {0, 0, 1}},
        {{0xFF, 0xFF, 0xFF}, std::vector<std::uint8_t>(255, 0xFF)},
        {{0xFF, 0xFF, 0xFF, 0xFF}, std::vector<std::uint8_t>(256, 0xFF)},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}, std::vector<std::uint8_t>(257, 0xFF)},
    };
    for (const auto& c : cases) {
        // Starts non-zero so the status check passes only if the draw itself returned 0.
        int status = 1;
        EXPECT_EQ(expand(c.stream, int(c.data.size()), &status), c.data) << c.stream.size() << "-byte stream";
        EXPECT_EQ(status, 0);
    }
}

TEST(FirmwareRle, ExpandsWhatTheToolEncodes) {
    // Runs of every length around the count limit, literals that equal their neighbours' runs, and
    // a pair at the very end.
    std::vector<std::uint8_t> data;
    // Each run's byte is its length times 37 cut to 8 bits, so the closing runs of 1 and 2 reuse
    // the bytes of the first two runs.
    for (int run : {1, 2, 3, 254, 255, 256, 257, 510, 511, 1, 2})
        for (int i = 0; i < run; ++i) data.push_back(std::uint8_t(run * 37));
    // Squares mod 3 are only 0 or 1, giving 0,1,1,0,1,1,…: a pair of 1s the encoder must close
    // with a count of 2, then a literal 0.
    for (int i = 0; i < 300; ++i) data.push_back(std::uint8_t((i * i) % 3));
    // Ending on a pair makes the stream's last byte a run count, the case most easily lost at the
    // end.
    data.push_back(9);
    data.push_back(9);
    const auto encoded = rleEncode(data, false, 8);
    EXPECT_EQ(expand(encoded.bytes, int(data.size())), data);
}

// docs/formats.md gives a firmware developer an expander of their own: it must expand what we encode.
TEST(FirmwareRle, TheExpanderInTheFormatsDocumentExpandsWhatTheToolEncodes) {
    const std::string doc = readBytes(std::string(DOTWERK_FIRMWARE_DIR) + "/../docs/formats.md");
    // The block is found by its fence and the comment that opens the function, so the document
    // must keep both exactly.
    const auto start = doc.find("```c\n/* Expands");
    ASSERT_NE(start, std::string::npos);
    // Skips the five characters of the opening fence and its newline, and stops before the closing
    // fence.
    const std::string code = doc.substr(start + 5, doc.find("```", start + 5) - start - 5);
    std::vector<std::uint8_t> data;
    for (int run : {1, 2, 3, 255, 256, 257, 600, 1, 2})
        for (int i = 0; i < run; ++i) data.push_back(std::uint8_t(run * 11));
    data.push_back(7);
    data.push_back(7);
    const auto encoded = rleEncode(data, false, 8);
    // The document's code is pasted between the headers it needs and the encoded stream, given as
    // a C array of decimal values.
    std::string program = "#include <stdint.h>\n#include <stdio.h>\n" + code + "static const uint8_t in[] = {";
    for (auto b : encoded.bytes) program += std::to_string(b) + ",";
    // Prints as many bytes as rle_expand reports, each followed by a space. A wrong returned count
    // therefore shows up as a mismatch with the expected string built the same way below.
    program += "};\nstatic uint8_t out[" + std::to_string(data.size()) + "];\n"
               "int main(void) {\n    uint16_t n = rle_expand(in, sizeof in, out), i;\n"
               "    for (i = 0; i < n; ++i) printf(\"%u \", out[i]);\n    return 0;\n}\n";
    TempFolder dir;
    writeBytes(dir.file("expand.c"), program);
    // Built with extra warnings so the document's code must compile cleanly as plain C. On failure
    // the whole program is printed.
    const auto built = compileHostC({dir.file("expand.c").string()}, dir.file("expand").string(), {"-Wextra"});
    ASSERT_EQ(built.exitCode, 0) << built.err << program;
    std::string want;
    for (auto b : data) want += std::to_string(b) + " ";
    EXPECT_EQ(runProgram(dir.file("expand").string(), {}).out, want);
}

TEST(FirmwareRle, RefusesStreamsThatEndTooSoonOrLieInTheirHeader) {
    int status = 0;
    // The stream expands to four bytes while the picture is five rows tall, so the expander runs
    // out before the picture is filled.
    expand({0x00, 0x00, 0x04}, 5, &status); // four bytes where five are drawn
    EXPECT_EQ(status, -1);

    std::vector<std::uint8_t> buffer(8, 0);
    dw_fb fb;
    dw_fb_init(&fb, buffer.data(), 8, 8, 8, DW_PAGES);
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* what;
    };
    // Each case is a header followed by whatever data it has. Every one must be refused, and
    // `what` names the case in the failure message.
    const std::vector<Case> bad = {
        {{0x02, 0x08, 0x00, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, "a header of an unknown kind"},
        {{0x00, 0x08, 0x00, 0x08, 0x00, 0, 0, 0}, "an uncompressed header over too few bytes"},
        {{0x01, 0x04, 0x00, 0x08, 0x00}, "an RLE header shorter than itself"},
        {{0x01, 0x40, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08}, "an RLE length beyond the table"},
        {{0x00, 0x08, 0x00, 0x00, 0x00}, "a width of 0"},
    };
    for (const auto& c : bad) {
        // Only the height, orientation and header flag are set here, so the rest must come from
        // the header bytes the library reads.
        dw_picture pic{};
        pic.data = c.bytes.data();
        pic.length = std::uint16_t(c.bytes.size());
        pic.height = 8;
        pic.orientation = DW_T2B;
        pic.flags = DW_PIC_HEADER;
        EXPECT_EQ(dw_draw_picture(&fb, 0, 0, &pic), -1) << c.what;
    }
}

// ---- RGB -------------------------------------------------------------------------------------------

struct Controller {
    int width = 0, height = 0;
    // The window starts inverted so a display that was never given a window is easy to tell from
    // one that was.
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    std::vector<std::uint16_t> pixels;
    // Counts setWindow calls; the RGB test expects exactly one per picture.
    int windows = 0;
};

// Keeps only the most recent window, which the test compares with the clipped rectangle it works
// out itself.
void setWindow(void* ctx, std::uint16_t x0, std::uint16_t y0, std::uint16_t x1, std::uint16_t y1) {
    auto* c = static_cast<Controller*>(ctx);
    c->x0 = x0;
    c->y0 = y0;
    c->x1 = x1;
    c->y1 = y1;
    ++c->windows;
}

// Appends, so the pixels come out the same however the library splits them across calls.
void writePixels(void* ctx, const std::uint16_t* pixels, std::uint16_t count) {
    auto* c = static_cast<Controller*>(ctx);
    c->pixels.insert(c->pixels.end(), pixels, pixels + count);
}

// Seeks on every call, so reads may come in any order. It returns 0 if the seek fails, and fewer
// than len bytes at the end of the file.
std::uint16_t fileRead(void* ctx, std::uint32_t offset, std::uint8_t* buf, std::uint16_t len) {
    auto* f = static_cast<std::FILE*>(ctx);
    if (std::fseek(f, long(offset), SEEK_SET) != 0) return 0;
    return std::uint16_t(std::fread(buf, 1, len, f));
}

// Reads every "0x" followed by two hex digits, so "0x0A, 0xFF" gives {10, 255}. The next search
// starts after those two digits, and text with no "0x" gives an empty vector.
std::vector<std::uint8_t> cArrayBytes(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (auto at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 4))
        bytes.push_back(std::uint8_t(std::stoi(text.substr(at + 2, 2), nullptr, 16)));
    return bytes;
}

TEST(FirmwareRgb, SendsThePictureTheToolWroteToTheController) {
    TempFolder dir;
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) image.setPixel(x, y, qRgb(x * 40 + 7, y * 60 + 3, (x * y * 29) & 255));
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file("in.png").string())));
    // Whatever the stored format, the controller gets RGB565, so the expected value is the source
    // pixel packed the same way.
    const auto expectedAt = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return std::uint16_t(DW_RGB565(qRed(p), qGreen(p), qBlue(p)));
    };

    struct Case {
        std::vector<std::string> args;
        std::uint8_t format;
        bool header, file;
    };
    // The last argument is always the output name, placed in the temporary folder below. `file`
    // chooses reading through callbacks over parsing the generated C array.
    const std::vector<Case> cases = {
        {{"--format", "888", "--comment", "logo", "-o", "p.rg8"}, DW_RGB888, true, true},
        {{"--format", "565", "-o", "p.rg5"}, DW_RGB565_LE, true, true},
        {{"--format", "565", "--big-endian", "-o", "be.rg5"}, DW_RGB565_BE, true, true},
        {{"--format", "565", "--big-endian", "--c", "--no-header", "-o", "be.c"}, DW_RGB565_BE, false, false},
        {{"--format", "888", "--c", "-o", "p.c"}, DW_RGB888, true, false},
    };
    // On the screen whole, and cut by the screen's edges on every side.
    struct Place {
        int x, y, screenW, screenH;
    };
    // The first place fits: the window is (2,1)–(8,5). The second is clipped: x1 = min(4,5)−1 = 3
    // and y1 = min(3,4)−1 = 2, so the window is (0,0)–(3,2) and shows source columns 2–5 and rows
    // 1–3.
    const Place places[] = {{2, 1, 20, 10}, {-2, -1, 4, 3}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {"rgb", dir.file("in.png").string()};
        for (const auto& a : c.args) args.push_back(a == c.args.back() ? dir.file(a).string() : a);
        const auto made = runCli(args);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        // File cases parse an empty string and get no bytes, because their data comes through
        // fileRead instead.
        const auto bytes = cArrayBytes(c.file ? std::string() : readBytes(dir.file(c.args.back())));
        for (const auto& place : places) {
            Controller controller;
            controller.width = place.screenW;
            controller.height = place.screenH;
            const dw_color_display display = {std::uint16_t(place.screenW), std::uint16_t(place.screenH), setWindow,
                                              writePixels, &controller};
            dw_rgb_picture pic{};
            // No context until a file is opened; the C-array cases leave pic.file unset.
            dw_file file{fileRead, nullptr};
            std::FILE* f = nullptr;
            if (c.file) {
                f = std::fopen(dir.file(c.args.back()).string().c_str(), "rb");
                ASSERT_NE(f, nullptr);
                file.ctx = f;
                pic.file = &file;
            } else {
                pic.data = bytes.data();
            }
            pic.width = 7;
            pic.height = 5;
            pic.format = c.format;
            pic.flags = c.header ? DW_RGB_HEADER : 0;
            EXPECT_EQ(dw_draw_rgb(&display, std::int16_t(place.x), std::int16_t(place.y), &pic), 0);
            if (f) std::fclose(f);

            const int x0 = std::max(0, place.x), y0 = std::max(0, place.y);
            // The right and bottom edges are the smaller of the screen edge and the picture's far
            // edge, minus one, because the window is inclusive.
            const int x1 = std::min(place.screenW, place.x + 7) - 1, y1 = std::min(place.screenH, place.y + 5) - 1;
            EXPECT_EQ(controller.windows, 1);
            EXPECT_EQ(std::vector<int>({controller.x0, controller.y0, controller.x1, controller.y1}),
                      std::vector<int>({x0, y0, x1, y1}))
                << c.args.back();
            std::vector<std::uint16_t> want;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) want.push_back(expectedAt(x - place.x, y - place.y));
            EXPECT_EQ(controller.pixels, want) << c.args.back() << " at " << place.x << "," << place.y;
        }
    }
}

TEST(FirmwareRgb, AFileShorterThanItsHeaderPromisesIsAnError) {
    TempFolder dir;
    // 4 x 4 pixels promised, two given.
    writeBytes(dir.file("short.rg5"), std::string("\x04\x00\x04\x00" "a\x00" "\x00\xF8\x00\xF8", 10));
    std::FILE* f = std::fopen(dir.file("short.rg5").string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Controller controller;
    // The screen is 16×16 so the picture fits whole, and the failure can come only from the
    // missing data.
    const dw_color_display display = {16, 16, setWindow, writePixels, &controller};
    dw_file file{fileRead, f};
    dw_rgb_picture pic{};
    pic.file = &file;
    pic.format = DW_RGB565_LE;
    pic.flags = DW_RGB_HEADER;
    // The header promises 4×4 pixels while the file holds two, so the draw must fail rather than
    // send what little it read.
    EXPECT_EQ(dw_draw_rgb(&display, 0, 0, &pic), -1);
    std::fclose(f);
}

} // namespace
} // namespace dotwerk::test
