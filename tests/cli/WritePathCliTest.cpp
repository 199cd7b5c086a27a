// SPDX-License-Identifier: GPL-3.0-or-later
// How outputs are written and inputs read when the files are not the plain, friendly kind: links,
// read-only files, FIFOs, a full disk, a kill in the middle, two writers at once, damaged pictures,
// huge requests and names that are no UTF-8.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace dotwerk;
using test::ProcessResult;
using test::readBytes;
using test::runCli;
using test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Runs a shell script in the folder with $D naming dotwerk-cli.
ProcessResult sh(const fs::path& folder, const std::string& script) {
    // The CLI path is pasted into single quotes so the script sees $D as one word, and the folder
    // becomes the working directory, so the relative names in each script land inside it.
    return test::runProgram("/bin/sh", {"-c", "D='" DOTWERK_CLI_PATH "'; " + script}, folder.string());
}

// Qt's writer for the named format saves into a memory buffer, and the raw file bytes come back as
// a string that can be written to disk or cut short. A quality of -1 leaves the format's default.
std::string encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes.toStdString();
}

// Red rises with x, green with y, and blue is the low byte of x xor y, so neighbouring pixels
// differ. For a 200x100 picture, pixel (100, 50) is qRgb(127, 127, 86), because 25500/200 and
// 12750/100 both truncate to 127 and 100 xor 50 is 86.
QImage gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x ^ y) & 0xFF));
    return image;
}

// Any name that contains ".tmp" counts, whether it is the writer's own pattern or a look-alike
// such as out.c.tmp4242_1. Only the folder itself is listed, not its subfolders.
std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// SetUp asks the CLI itself for the reference outputs, so later writes through links, FIFOs and
// the like are judged by byte equality with a plain write.
class WritePath : public ::testing::Test {
protected:
    void SetUp() override {
        writeBytes(folder.file("pic.png"), encoded(gradient(200, 100), "PNG"));
        // Without -o the C text comes back on standard output. It is the expected content of every
        // C-text target below.
        const auto c = runCli({"mono", folder.file("pic.png").string(), "--size", "128x64"});
        ASSERT_EQ(c.exitCode, 0) << c.err;
        cText = c.out;
        const auto bmp = runCli({"mono", folder.file("pic.png").string(), "--format", "bmp", "-o",
                                 folder.file("ref.bmp").string()});
        ASSERT_EQ(bmp.exitCode, 0) << bmp.err;
        bmpBytes = readBytes(folder.file("ref.bmp"));
    }
    // Each test gets a fresh folder, so no files carry over between tests.
    test::TempFolder folder;
    std::string cText;   // mono pic.png --size 128x64 as C text
    std::string bmpBytes; // mono pic.png --format bmp
};

// All cases share one folder and run in the listed order. Files from earlier cases, such as the
// stale temporary names and ro.c, are still present when later cases run.
TEST_F(WritePath, EveryKindOfTarget) {
    // The trailing space lets each case append "-o name" directly.
    const std::string mono = "\"$D\" mono pic.png --size 128x64 ";
    struct Case {
        const char* what;
        std::string script;
        std::function<void(const ProcessResult&)> check;
    };
    const fs::path f = folder.path();
    const std::vector<Case> cases = {
        {"a stale temporary file of an earlier run does not block the write and is removed",
         "printf junk > out.c.tmp-AAAAAA; printf junk > out.c.tmp4242_1; " + mono + "-o out.c",
         [&](const ProcessResult& r) {
             EXPECT_EQ(r.exitCode, 0) << r.err;
             EXPECT_EQ(readBytes(f / "out.c"), cText);
             // Litter of our own pattern, held by no writer, goes; a name that only looks alike stays.
             EXPECT_FALSE(fs::exists(f / "out.c.tmp-AAAAAA"));
             // This name lacks the "-" of the writer's pattern, so it must survive untouched.
             EXPECT_EQ(readBytes(f / "out.c.tmp4242_1"), "junk");
         }},
        {"a symbolic link is written through, the link stays",
         "mkdir -p real && printf old > real/t.c && ln -s real/t.c link.c && ln -s real/new.c dangling.c && " +
             mono + "-o link.c && " + mono + "-o dangling.c",
         [&](const ProcessResult& r) {
             EXPECT_EQ(r.exitCode, 0) << r.err;
             EXPECT_TRUE(fs::is_symlink(f / "link.c"));
             EXPECT_EQ(readBytes(f / "real/t.c"), cText);
             EXPECT_TRUE(fs::is_symlink(f / "dangling.c"));
             EXPECT_EQ(readBytes(f / "real/new.c"), cText);
             // The replacement is built beside the real target, so that folder is checked for
             // leftovers as well.
             EXPECT_TRUE(temporariesIn(f / "real").empty());
         }},
        {"a read-only file is refused and stays; permissions of a replaced file are kept",
         "printf keep > ro.c && chmod 444 ro.c && printf x > perm.c && chmod 640 perm.c && " + mono +
             "-o perm.c && " + mono + "-o ro.c",
         [&](const ProcessResult& r) {
             EXPECT_EQ(r.exitCode, 1);
             EXPECT_NE(r.err.find("ro.c (the file is read-only)"), std::string::npos) << r.err;
             EXPECT_EQ(readBytes(f / "ro.c"), "keep");
             // 640 is owner read and write plus group read. The mode of the replaced file must
             // survive the replacement.
             EXPECT_EQ(fs::status(f / "perm.c").permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             EXPECT_EQ(readBytes(f / "perm.c"), cText);
         }},
        {"a FIFO is written in place",
         "mkfifo out.fifo && (cat out.fifo > got.c &) && " + mono + "-o out.fifo && sleep 0.2",
         [&](const ProcessResult& r) {
             EXPECT_EQ(r.exitCode, 0) << r.err;
             EXPECT_EQ(readBytes(f / "got.c"), cText);
             // A rename over the FIFO would have left a regular file here.
             EXPECT_FALSE(fs::is_regular_file(f / "out.fifo"));
         }},
        {"/dev/stdout is written in place",
         "\"$D\" mono pic.png --format bmp -o /dev/stdout > got.bmp",
         [&](const ProcessResult& r) {
             EXPECT_EQ(r.exitCode, 0) << r.err;
             EXPECT_EQ(readBytes(f / "got.bmp"), bmpBytes);
         }},
        {"a full disk (file size limit) fails cleanly and keeps the old file",
         "printf old > full.bmp && (ulimit -f 8; \"$D\" mono pic.png --format bmp -o full.bmp)",
         [&](const ProcessResult& r) {
             EXPECT_EQ(r.exitCode, 1);
             EXPECT_NE(r.err.find("Unable to write to full.bmp (File too large)"), std::string::npos) << r.err;
             EXPECT_EQ(readBytes(f / "full.bmp"), "old");
         }},
    };
    // Each check runs right after its script, before the next case's script changes the folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(sh(f, c.script));
        // The first case leaves out.c.tmp4242_1 behind on purpose, so the count is bounded instead
        // of required to be zero.
        EXPECT_TRUE(temporariesIn(f).size() <= 2) << "a temporary file was left"; // the two stale ones
    }
    fs::permissions(f / "ro.c", fs::perms::owner_all);
}

// Polling for the temporary and killing the CLI is timing-dependent, so up to three attempts are
// made before the test is skipped.
TEST_F(WritePath, KilledInTheMiddleLeavesTheOldFileAndNoTemporary) {
    // A large C text takes long enough to write that the interrupt lands while the temporary exists.
    writeBytes(folder.file("out.c"), "old");
    bool caught = false;
    for (int attempt = 0; attempt < 3 && !caught; ++attempt) {
        // The CLI runs in the background. The loop checks every 2 ms, up to 4000 times, for a
        // temporary named out.c.tmp-*. On seeing one it sends SIGTERM and prints "caught", and
        // after wait it prints the exit status.
        const auto r = sh(folder.path(), "\"$D\" rgb pic.png --size 2500x2500 --c -o out.c & pid=$!; "
                                         "i=0; while [ $i -lt 4000 ]; do "
                                         "  if ls out.c.tmp-* >/dev/null 2>&1; then kill -TERM $pid; echo caught; break; fi; "
                                         "  i=$((i+1)); sleep 0.002; done; wait $pid; echo rc=$?");
        // An attempt counts only if the kill was sent and the CLI did not still exit 0. A finished
        // write has legitimately replaced out.c, so the old-content claim would not hold.
        caught = r.out.find("caught") != std::string::npos && r.out.find("rc=0") == std::string::npos;
        // Whether or not the kill landed in time, no temporary may remain.
        EXPECT_TRUE(temporariesIn(folder.path()).empty()) << r.out << r.err;
        if (caught) {
            EXPECT_EQ(readBytes(folder.file("out.c")), "old");
        } else {
            // A completed write replaced "old", so it is put back for the next attempt.
            writeBytes(folder.file("out.c"), "old");
        }
    }
    if (!caught) GTEST_SKIP() << "the write ended before the interrupt could land; nothing shown";
}

TEST_F(WritePath, TwoWritersAlwaysLeaveOneWholeFile) {
    // The 64x32 text is the second writer's expected output, distinct from cText.
    const std::string other =
        runCli({"mono", folder.file("pic.png").string(), "--size", "64x32"}).out;
    ASSERT_FALSE(other.empty());
    // Two background loops each write same.c 50 times at different sizes, while the foreground
    // copies same.c 400 times into seen.txt. Each copy is followed by a "#####" line. A read
    // before same.c exists adds nothing but the separator.
    const auto r = sh(folder.path(),
                      "i=0; while [ $i -lt 50 ]; do \"$D\" mono pic.png --size 128x64 -o same.c || exit 1; i=$((i+1)); done & "
                      "j=0; while [ $j -lt 50 ]; do \"$D\" mono pic.png --size 64x32 -o same.c || exit 1; j=$((j+1)); done & "
                      "n=0; while [ $n -lt 400 ]; do cat same.c >> seen.txt 2>/dev/null; echo '#####' >> seen.txt; n=$((n+1)); done; "
                      "wait");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string final = readBytes(folder.file("same.c"));
    // The last rename wins, so the final file is one whole text, from either writer.
    EXPECT_TRUE(final == cText || final == other);
    // Every read in between saw one of the two whole texts (or nothing yet).
    const std::string seen = readBytes(folder.file("seen.txt"));
    std::size_t at = 0;
    int reads = 0;
    // The log is split at each separator. Six is the length of "#####\n". For example, a log of
    // "#####\nX#####\n" yields the chunks "" and "X".
    while (at < seen.size()) {
        const std::size_t end = seen.find("#####\n", at);
        // An echo follows every cat, so text without a closing separator cannot be a complete
        // read.
        ASSERT_NE(end, std::string::npos);
        const std::string one = seen.substr(at, end - at);
        EXPECT_TRUE(one.empty() || one == cText || one == other) << "read " << reads << " saw part of a file";
        at = end + 6;
        ++reads;
    }
    EXPECT_TRUE(temporariesIn(folder.path()).empty());
}

// Each command here names several outputs. A failure on any one of them must leave every target as
// it was.
TEST_F(WritePath, SeveralOutputsAreWrittenAllOrNone) {
    const fs::path f = folder.path();
    // font: the header cannot be written, so neither the .bin nor the .c may change.
    writeBytes(f / "font.c", "old c");
    writeBytes(f / "font.h", "old h");
    // An owner-read-only header cannot be replaced, so the font command must fail before the .bin
    // or the .c changes.
    fs::permissions(f / "font.h", fs::perms::owner_read);
    const auto font = runCli({"font", "--font", "DejaVu Sans", "--range", "1", "--sd-card", (f / "font.bin").string(),
                              "--out-c", (f / "font.c").string(), "--out-h", (f / "font.h").string()});
    EXPECT_EQ(font.exitCode, 1);
    EXPECT_NE(font.err.find("read-only"), std::string::npos) << font.err;
    EXPECT_FALSE(fs::exists(f / "font.bin"));
    EXPECT_EQ(readBytes(f / "font.c"), "old c");
    fs::permissions(f / "font.h", fs::perms::owner_all);

    // zor export: the header's folder is missing.
    ASSERT_EQ(sh(f, "\"$D\" zor new --range 65-70 --cell 5x7 -o tiny.lxf").exitCode, 0);
    writeBytes(f / "single.c", "old single");
    // The paired header's folder does not exist. Neither the single file nor the paired .c may
    // appear or change.
    const auto zor = runCli({"zor", "export", (f / "tiny.lxf").string(), "--orientation", "T2B", "--single",
                             (f / "single.c").string(), "--paired-c", (f / "p.c").string(), "--paired-h",
                             (f / "missing/p.h").string()});
    EXPECT_EQ(zor.exitCode, 1);
    EXPECT_EQ(readBytes(f / "single.c"), "old single");
    EXPECT_FALSE(fs::exists(f / "p.c"));
    EXPECT_TRUE(temporariesIn(f).empty());

    // An empty paired text never replaces a header that holds something, unless forced.
    writeBytes(f / "lx.h", "#define KEEP 1\n");
    // The empty export names a header with content and lacks --force. It is refused with "no
    // defined characters", so lx.h keeps its text and lx.c is never created.
    const auto empty = runCli({"zor", "export", (f / "tiny.lxf").string(), "--orientation", "T2B", "--paired-c",
                               (f / "lx.c").string(), "--paired-h", (f / "lx.h").string()});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.err.find("no defined characters"), std::string::npos) << empty.err;
    EXPECT_EQ(readBytes(f / "lx.h"), "#define KEEP 1\n");
    EXPECT_FALSE(fs::exists(f / "lx.c"));
    // With --force, the same empty text does replace the header, leaving it empty.
    const auto forced = runCli({"zor", "export", (f / "tiny.lxf").string(), "--orientation", "T2B", "--paired-h",
                                (f / "lx.h").string(), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(readBytes(f / "lx.h"), "");
}

// Opening a FIFO for reading waits for a writer. The one-second bound below therefore shows that
// the file kind is checked before any open.
TEST_F(WritePath, InputsThatAreNoRegularFilesAreRefusedAtOnce) {
    const fs::path f = folder.path();
    ASSERT_EQ(sh(f, "mkfifo in.png in.rg8 in.txt && mkdir dir.png").exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"mono", "in.png"}, "is a FIFO"},
        {{"rgb", "in.png", "-o", "x"}, "is a FIFO"},
        {{"rgb-read", "in.rg8", "-o", "x.png"}, "is a FIFO"},
        {{"hex", "in.txt", "--width", "8", "--height", "8", "-o", "x.png"}, "is a FIFO"},
        {{"mono", "dir.png"}, "is a folder"},
        {{"mono", "nothere.png"}, "was not found"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The input is always the second argument, and it is made into a path inside the test
        // folder.
        args[1] = (f / args[1]).string();
        QElapsedTimer timer;
        timer.start();
        const auto r = runCli(args);
        EXPECT_LT(timer.elapsed(), 1000) << args[0];
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(WritePath, DamagedPicturesAreErrors) {
    const QImage image = gradient(120, 90);
    // Every third diagonal is set, giving two identical frames for the animated GIF.
    BitImage bits(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) bits.setPixel(x, y, (x + y) % 3 == 0);
    struct Source {
        const char* name;
        std::string bytes;
    };
    const std::vector<Source> sources = {{"p.bmp", encoded(image, "BMP")},
                                         {"p.jpg", encoded(image, "JPEG", 90)},
                                         {"p.png", encoded(image, "PNG")},
                                         {"p.gif", test::animatedGif({bits, bits})}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        const fs::path path = folder.file(source.name);
        writeBytes(path, source.bytes);
        // The whole file must convert, so every failure below comes from the cut alone.
        const auto whole = runCli({"mono", path.string(), "--size", "64x48"});
        EXPECT_EQ(whole.exitCode, 0) << whole.err;
        // Each fraction keeps a prefix of the encoded bytes. A 1000-byte file kept at 0.6 is cut
        // to its first 600 bytes, and the product truncates toward zero.
        for (const double keep : {0.95, 0.6, 0.3}) {
            writeBytes(path, source.bytes.substr(0, std::size_t(double(source.bytes.size()) * keep)));
            for (const char* command : {"mono", "rgb"}) {
                std::vector<std::string> args = {command, path.string()};
                // rgb needs an output name, while mono prints to standard output.
                if (std::string(command) == "rgb") args.insert(args.end(), {"-o", folder.file("x").string()});
                const auto r = runCli(args);
                EXPECT_EQ(r.exitCode, 1) << command << " kept " << keep;
                EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
            }
        }
    }
}

// Each refusal must name the size and the megabytes involved, mention no bad_alloc, and come
// within five seconds. This shows the estimate is made before any large allocation.
TEST_F(WritePath, HugeJobsAreRefusedBeforeTheyStart) {
    struct Case {
        std::vector<std::string> args;
        const char* size;
    };
    const std::vector<Case> cases = {
        {{"rgb", folder.file("pic.png").string(), "--size", "30000x30000", "-o", folder.file("x").string()},
         "30000 x 30000"},
        {{"rgb", folder.file("pic.png").string(), "--size", "65535x65535", "--c"}, "65535 x 65535"},
        {{"font", "--font", "DejaVu Sans", "--size", "1000", "--range", "8"}, "1000 pt"},
    };
    for (const auto& c : cases) {
        QElapsedTimer timer;
        timer.start();
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[0];
        EXPECT_NE(r.err.find("not enough memory for this job"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.size), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("MB"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
        EXPECT_LT(timer.elapsed(), 5000);
    }
    // The limit is the user's: lowered, it refuses a job the default lets through.
    const std::vector<std::string> job = {"rgb", folder.file("pic.png").string(), "--size", "2000x2000", "-o",
                                          folder.file("big").string()};
    EXPECT_EQ(runCli(job).exitCode, 0);
    std::vector<std::string> lowered = {"--max-memory", "64M"};
    lowered.insert(lowered.end(), job.begin(), job.end());
    const auto refused = runCli(lowered);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("more than the limit of 64 MB"), std::string::npos) << refused.err;
    // A value that does not parse is a usage error, exit code 2, not the exit code 1 of a refused
    // job.
    EXPECT_EQ(runCli({"--max-memory", "lots", "mono", "x.png"}).exitCode, 2);
}

// In the shell script, printf turns the octal escape \351 into the byte 0xE9. In the C++ strings
// below, "\351" is the same byte.
TEST_F(WritePath, NamesThatAreNoUtf8KeepTheirBytes) {
    // \351 is é in Latin-1: a name no UTF-8 decoder accepts.
    const auto r = sh(folder.path(),
                      "p=$(printf 'p\\351.png'); b=$(printf 'b\\351.bmp'); h=$(printf 'h\\351.png'); "
                      "c=$(printf 'c\\351.rg8'); r=$(printf 'r\\351.png'); "
                      "cp pic.png \"$p\" && \"$D\" mono \"$p\" --format bmp -o \"$b\" && "
                      "printf '0xFF, 0x81' | \"$D\" hex - --width 8 --height 2 -o \"$h\" && "
                      "\"$D\" rgb \"$p\" -o \"$c\" && \"$D\" rgb-read \"$c\" -o \"$r\"");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"b\351.bmp", "h\351.png", "c\351.rg8", "r\351.png"})
        EXPECT_TRUE(fs::is_regular_file(folder.file(name))) << name;
    // A non-UTF-8 name must not change the written bytes either.
    EXPECT_EQ(readBytes(folder.file("b\351.bmp")), bmpBytes);
    // A missing one is named with its bad byte shown, not as some other name.
    const auto missing = sh(folder.path(), "\"$D\" mono \"$(printf 'q\\351.png')\"");
    // The message spells the stray byte as \xE9 instead of substituting a character.
    EXPECT_NE(missing.err.find("q\\xE9.png: it was not found"), std::string::npos) << missing.err;
    // The temporary folder's own clean-up reads names as UTF-8 and would miss these.
    for (const char* name : {"p\351.png", "b\351.bmp", "h\351.png", "c\351.rg8", "r\351.png"})
        fs::remove(folder.file(name));
}

TEST(ClearMessages, SayWhatIsWrong) {
    test::TempFolder folder;
    const fs::path f = folder.path();
    writeBytes(f / "bad-cell.lxf", "-,2,65,5,99,fixed,x\r\n- ,5,65\r\n");
    writeBytes(f / "short.lxf", "-,2,65,5,7,fixed,x\r\n- ,5,65\r\n00000\r\n");
    writeBytes(f / "w0.rg8", std::string("\x00\x00\x05\x00\x00", 5));
    writeBytes(f / "table.txt", "0x00, 0x18,\n0x3C, 0xZZ, 0x00\n");
    fs::create_directory(f / "folder.lxf");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // missing.lxf appears twice so that two separate parts of one message are checked.
    const std::vector<Case> cases = {
        {{"zor", "show", (f / "missing.lxf").string()}, "missing.lxf): " },
        {{"zor", "show", (f / "missing.lxf").string()}, "was not found"},
        {{"zor", "show", (f / "folder.lxf").string()}, "is a folder"},
        {{"zor", "show", (f / "bad-cell.lxf").string()}, "line 1: the cell height \"99\" is not a whole number from 1 to 64"},
        {{"zor", "show", (f / "short.lxf").string()}, "it ends after line 3"},
        {{"rgb-read", (f / "w0.rg8").string(), "-o", (f / "w0.png").string()}, "holds an empty picture (0 x 5 pixels)"},
        {{"hex", (f / "table.txt").string(), "--width", "8", "--height", "8", "-o", (f / "t.png").string()},
         "value 4 of the table, \"0xZZ\" on line 2, is not a hexadecimal byte"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Errors from zor commands also carry the "Open file problem ! " prefix.
        if (c.args[0] == "zor") {
            EXPECT_NE(r.err.find("Open file problem ! "), std::string::npos) << r.err;
        }
    }
}

} // namespace
