// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Picture.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

using namespace dotwerk;
using test::runCli;

namespace {

// A small screen as firmware shows it: a frame, a gauge circle, a needle and a caption.
Picture screen(int w, int h) {
    // The picture is drawn in white on black with antialiasing off for both shapes and text, so
    // every pixel is pure black or white. Only then can the table decoded by hex --guess equal it
    // pixel for pixel.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::white);
    painter.drawRect(0, 0, w - 1, h - 1);
    // For 128x64 the gauge circle is centred at (32, 32) with radius 21, and the needle runs from
    // (32, 32) to (48, 16).
    painter.drawEllipse(QPoint(w / 4, h / 2), h / 3, h / 3);
    painter.drawLine(w / 4, h / 2, w / 4 + h / 4, h / 4);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    // For 128x64 the caption box is QRect(64, 4, 60, 56): the right half of the screen, inside the
    // frame.
    painter.drawText(QRect(w / 2, 4, w / 2 - 4, h - 8), Qt::AlignCenter, QStringLiteral("23.5 C"));
    painter.end();
    return fromQImage(image);
}

// Each test gets a fresh temporary folder, and path() turns a bare file name into a full path
// inside it.
struct HexGuessCli : ::testing::Test {
    test::TempFolder folder;
    std::string path(const char* name) const { return folder.file(name).string(); }
};

} // namespace

TEST_F(HexGuessCli, FindsWhatMonoWroteAndDrawsTheBest) {
    const Picture art = screen(128, 64);
    savePicturePng(art, QString::fromStdString(path("in.png")));
    // Each case pairs the options mono writes with and the line hex --guess must print first:
    // size, direction, bit order, then "score ". The header and RLE options vary too, so the guess
    // must see through them.
    const struct {
        std::vector<std::string> monoArgs;
        const char* firstLine;
    } cases[] = {
        {{}, "128x64 vertical top-bit-0 score "},
        {{"--no-header", "--orientation", "R2L"}, "128x64 horizontal left-bit-7 score "},
        {{"--rle", "--orientation", "L2R"}, "128x64 horizontal left-bit-0 score "},
        {{"--rle", "--no-header", "--orientation", "B2T"}, "128x64 vertical top-bit-7 score "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"mono", path("in.png"), "-o", path("t.c")};
        args.insert(args.end(), c.monoArgs.begin(), c.monoArgs.end());
        // Every case rewrites t.c and best.png in the same folder, so each check sees only this
        // case's output.
        ASSERT_EQ(runCli(args).exitCode, 0);
        // The whole C file, comments and declaration included, as a user would paste it.
        const auto r = runCli({"hex", path("t.c"), "--guess", "--candidates", "3", "-o", path("best.png")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // rfind with position 0 only matches at the start, so this checks that the expected guess
        // is the first line of the output.
        EXPECT_EQ(r.out.rfind(c.firstLine, 0), 0u) << r.out;
        // Three line breaks for --candidates 3 means exactly three candidate lines are listed.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
        const Picture best = loadPictureFile(QString::fromStdString(path("best.png")));
        // The best candidate is also drawn to best.png, and it must reproduce the original screen
        // exactly.
        EXPECT_EQ(best, art) << r.out;
    }
}

TEST_F(HexGuessCli, EmptyOrNoTableFailsWithAClearMessage) {
    test::writeBytes(path("empty.c"), "");
    test::writeBytes(path("prose.txt"), "Dear firmware team,\nplease send the logo.\n");
    // Both an empty file and text with no hex values must fail with exit code 1, mention "table"
    // on stderr and print nothing on stdout.
    for (const char* name : {"empty.c", "prose.txt"}) {
        const auto r = runCli({"hex", path(name), "--guess", "-o", path("x.png")});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_NE(r.err.find("table"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // The exit code here is 2, not the 1 an empty table gives, so this option set is refused as
    // bad usage.
    EXPECT_EQ(runCli({"hex", path("empty.c"), "--guess", "--width", "8"}).exitCode, 2);
}
