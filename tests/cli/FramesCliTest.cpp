// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Picture.h"
#include "core/shell/Text.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace dotwerk;
using test::runCli;

namespace {

// Three frames of a bouncing ball over a floor line.
std::vector<BitImage> ballFrames() {
    // Checks that `mono --frames` on an animated GIF writes, for each frame, the same table or
    // binary file that converting that frame's PNG alone gives, plus a pointer table and a frame
    // count. ballFrames draws three 24x16 frames, each with a floor line and a 4x4 square that
    // moves down and right. The fixture saves them both as one animated GIF and as f0.png to
    // f2.png through toPicture. tableOf cuts one named PROGMEM table out of the C text for
    // comparison. The first test also compiles the output with a host program that reads every
    // frame through the pointer table.
    std::vector<BitImage> frames;
    for (int f = 0; f < 3; ++f) {
        BitImage p(24, 16);
        // Row 15 is the floor in every frame. The square starts at x 2+8f and y 3+4f, so frame 2
        // covers x 18 to 21 and y 11 to 14, just above the floor.
        for (int x = 0; x < 24; ++x) p.setPixel(x, 15, true);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) p.setPixel(2 + 8 * f + x, 3 + 4 * f + y, true);
        frames.push_back(p);
    }
    return frames;
}

Picture toPicture(const BitImage& bits) {
    // Set bits become white on a black background, and unset bits stay black.
    Picture p(bits.width(), bits.height(), kBlack);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            if (bits.pixel(x, y)) p.setPixel(x, y, kWhite);
    return p;
}

// The part of a C text from the declaration of the table up to its "};".
std::string tableOf(const std::string& text, const std::string& name) {
    const auto start = text.find("const uint8_t " + name + "[] PROGMEM");
    // An empty result stands for "no such table", which the ball_3 check relies on.
    if (start == std::string::npos) return {};
    // Runs up to the first "};" after the declaration; the +2 keeps those two characters.
    return text.substr(start, text.find("};", start) + 2 - start);
}

struct FramesCli : ::testing::Test {
    test::TempFolder folder;
    std::string path(const std::string& name) const { return folder.file(name).string(); }
    // Initialised before SetUp runs, which writes these frames to files.
    std::vector<BitImage> frames = ballFrames();
    void SetUp() override {
        test::writeBytes(path("anim.gif"), test::animatedGif(frames));
        for (std::size_t i = 0; i < frames.size(); ++i)
            savePicturePng(toPicture(frames[i]), QString::fromStdString(path("f" + std::to_string(i) + ".png")));
    }
};

} // namespace

TEST_F(FramesCli, EveryFrameAsItsOwnTableAndAPointerTable) {
    const std::vector<std::string> settings = {"--orientation", "R2L", "--rle", "--name", "ball"};
    auto args = std::vector<std::string>{"mono", path("anim.gif"), "--frames", "-o", path("ball.c")};
    args.insert(args.end(), settings.begin(), settings.end());
    const auto r = runCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string all = test::readBytes(path("ball.c"));

    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string name = "ball_" + std::to_string(i);
        args = {"mono", path("f" + std::to_string(i) + ".png"), "--name", name, "-o", path(name + ".c")};
        // end() - 2 drops "--name ball", so each single-frame run keeps its own ball_i name with
        // the same orientation and rle.
        args.insert(args.end(), settings.begin(), settings.end() - 2);
        ASSERT_EQ(runCli(args).exitCode, 0);
        const std::string alone = tableOf(test::readBytes(path(name + ".c")), name);
        ASSERT_FALSE(alone.empty());
        EXPECT_EQ(tableOf(all, name), alone) << name;
    }
    // There are exactly three frame tables and no fourth.
    EXPECT_EQ(tableOf(all, "ball_3"), "");
    EXPECT_NE(all.find("extern const uint8_t* const ball[] PROGMEM;\r\n"
                       "const uint8_t* const ball[] PROGMEM = {\r\n\tball_0, ball_1, ball_2,\r\n};\r\n"
                       "extern const uint16_t ball_count;\r\nconst uint16_t ball_count = 3;\r\n"),
              std::string::npos)
        << all;
    // The first and last find agree only if the include appears once, even with several tables.
    EXPECT_EQ(all.find("#include <avr/pgmspace.h>"), all.rfind("#include <avr/pgmspace.h>"));

    // The tables through the pointer table, as firmware reads them, equal the bytes of each frame alone.
    test::writeBytes(path("main.c"), "#include <stdio.h>\n#include <avr/pgmspace.h>\n"
                                     "extern const uint8_t* const ball[];\nextern const uint16_t ball_count;\n"
                                     "int main(void) {\n  for (uint16_t f = 0; f < ball_count; ++f) {\n"
                                     "    const uint8_t* t = (const uint8_t*)pgm_read_ptr(&ball[f]);\n"
                                     "    uint16_t n = pgm_read_byte(t + 1) | pgm_read_byte(t + 2) << 8;\n"
                                     "    for (uint16_t i = 0; i < n; ++i) printf(\"%02X\", pgm_read_byte(t + i));\n"
                                     "    printf(\"\\n\");\n  }\n  return 0;\n}\n");
    const auto built = test::compileHostC({path("ball.c"), path("main.c")}, path("ball"));
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const auto run = test::runProgram(path("ball"), {});
    ASSERT_EQ(run.exitCode, 0);
    std::string expected;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Each frame alone as binary with the same settings, hex-encoded one line per frame, must
        // equal what the firmware-style reader printed.
        ASSERT_EQ(runCli({"mono", path("f" + std::to_string(i) + ".png"), "--orientation", "R2L", "--rle", "--format",
                          "bin", "-o", path("f.bin")})
                      .exitCode,
                  0);
        for (const char c : test::readBytes(path("f.bin"))) {
            char hex[3];
            // Going through uint8_t keeps negative chars as two digits: char -1 prints FF.
            std::snprintf(hex, sizeof hex, "%02X", unsigned(std::uint8_t(c)));
            expected += hex;
        }
        expected += "\n";
    }
    EXPECT_EQ(run.out, expected);

    const auto avr = test::compileAvrC({path("ball.c")}, folder.path().string());
    // -2 means the AVR compiler is missing, so the test skips.
    if (avr.exitCode == -2) GTEST_SKIP() << avr.err;
    EXPECT_EQ(avr.exitCode, 0) << avr.err;
}

TEST_F(FramesCli, BinaryFilePerFrameAndBadUse) {
    // With --frames, binary output goes to one file per frame, b_0.bin and onward, taken from the
    // -o name.
    ASSERT_EQ(runCli({"mono", path("anim.gif"), "--frames", "--format", "bin", "--no-header", "-o", path("b.bin")})
                  .exitCode,
              0);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(runCli({"mono", path("f" + std::to_string(i) + ".png"), "--format", "bin", "--no-header", "-o",
                          path("alone.bin")})
                      .exitCode,
                  0);
        EXPECT_EQ(test::readBytes(path("b_" + std::to_string(i) + ".bin")), test::readBytes(path("alone.bin"))) << i;
    }
    // No file beyond the last frame.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("b_3.bin"))));
    // Without --frames the first frame alone, as before.
    ASSERT_EQ(runCli({"mono", path("anim.gif"), "--format", "bin", "-o", path("first.bin")}).exitCode, 0);
    ASSERT_EQ(runCli({"mono", path("f0.png"), "--format", "bin", "-o", path("f0.bin")}).exitCode, 0);
    EXPECT_EQ(test::readBytes(path("first.bin")), test::readBytes(path("f0.bin")));
    // --frames with binary output but no -o is a usage error.
    EXPECT_EQ(runCli({"mono", path("anim.gif"), "--frames", "--format", "bin"}).exitCode, 2);
}
