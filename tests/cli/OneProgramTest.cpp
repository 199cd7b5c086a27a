// SPDX-License-Identifier: GPL-3.0-or-later
// dotwerk-cli is one program without the GUI libraries: every command runs in it, on its own (nothing
// beside it to hand over to), with the same results whatever display the environment names: none, one
// that cannot be reached (a stale SSH or CI variable), an empty one.

#include "core/shell/Picture.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace dotwerk;

namespace {

class OneProgram : public ::testing::Test {
  protected:
    // Writes every input file the command lines refer to, each into the test's own temporary
    // folder.
    void SetUp() override {
        // With SOURCE_DATE_EPOCH fixed, output that honours it cannot differ between the runs that
        // are compared. TearDown removes it again.
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
        const Picture p = test::colourPattern(90, 70);
        savePicturePng(p, folder.file("plain.png"));
        // A 16-bit-per-channel copy with one odd pixel, so the readers must handle a deep PNG.
        QImage deep = toQImage(p).convertToFormat(QImage::Format_RGBA64);
        deep.setPixelColor(3, 3, QColor::fromRgba64(12345, 54321, 999, 40000));
        ASSERT_TRUE(deep.save(QString::fromStdString(path("deep.png"))));
        QImage alpha = toQImage(p).convertToFormat(QImage::Format_ARGB32);
        // One half-transparent pixel (alpha 77) gives a PNG that needs alpha handling.
        alpha.setPixel(5, 5, qRgba(200, 100, 50, 77));
        ASSERT_TRUE(alpha.save(QString::fromStdString(path("alpha.png"))));
        ASSERT_TRUE(toQImage(p).save(QString::fromStdString(path("photo.jpg")), "JPG", 90));
        // Two 12x8 frames, each with a different single lit pixel, so the GIF holds two distinct
        // frames.
        BitImage a(12, 8), b(12, 8);
        a.setPixel(1, 1, true);
        b.setPixel(10, 6, true);
        test::writeBytes(folder.file("anim.gif"), test::animatedGif({a, b}));
        const std::string whole = test::readBytes(folder.file("plain.png"));
        // The first half of a valid PNG, which readers must reject as cut short.
        test::writeBytes(folder.file("cut.png"), whole.substr(0, whole.size() / 2));
        test::writeBytes(folder.file("empty.png"), "");
        // Both cut short and too large for a small memory limit: the damage is what the user hears of.
        savePicturePng(test::colourPattern(500, 400), folder.file("large.png"));
        const std::string large = test::readBytes(folder.file("large.png"));
        test::writeBytes(folder.file("largecut.png"), large.substr(0, large.size() / 2));
        // A directory with a picture's name, so reading a path that is not a file has a case of
        // its own.
        std::filesystem::create_directory(folder.file("folder.png"));
        // Five bytes for a table of width 8 and height 5: one byte per row.
        test::writeBytes(folder.file("table.txt"), "0xFF, 0x81, 0x42, 0x3C, 0x18");
        test::writeBytes(folder.file("notes.txt"), "not a picture");
    }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    std::string path(const std::string& name) const { return folder.file(name).string(); }

    // Holds the process result and, in the order requested, the bytes of each expected output
    // file, or "(no file)" where it was not written.
    struct Run {
        test::ProcessResult result;
        std::vector<std::string> files;
    };
    // Runs the command line with "@" standing for the folder, collects the named files and removes them.
    Run run(const std::string& program, std::vector<std::string> args, const std::vector<std::string>& files) {
        // Only the first '@' in each argument is replaced, so "@m.c" becomes the folder path, then
        // "/", then "m.c".
        for (auto& a : args)
            if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, folder.path().string() + "/");
        Run r{test::runProgram(program, args), {}};
        for (const auto& f : files) {
            const auto file = folder.file(f);
            r.files.push_back(std::filesystem::exists(file) ? test::readBytes(file) : "(no file)");
            // Each output is removed once read, so the next run must write it again, and a file
            // left by an earlier run cannot pass as its result.
            std::filesystem::remove(file);
        }
        return r;
    }
    test::TempFolder folder;
};

// Each environment a command line meets on a build machine: no display, one that does not exist, an
// empty one, a Wayland one that does not exist, a GUI platform asked for by name.
TEST_F(OneProgram, EveryCommandRunsTheSameWhateverTheDisplay) {
    // A case is the command line, the files it may write, and the exit code expected without any
    // display variable: 0 for success, 1 for failure, 2 for bad usage.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;
        int exitCode;
    };
    // The failure cases still name an output file, so that whether it exists is compared between
    // environments too.
    const Case cases[] = {
        {{"mono", "@plain.png", "--size", "64x32", "--rle", "-o", "@m.c"}, {"m.c"}, 0},
        {{"mono", "@plain.png", "--format", "bin", "--dither", "fs", "--name", "źdźbło", "-o", "@m.bin"}, {"m.bin"}, 0},
        {{"rgb", "@plain.png", "--size", "33x17", "--format", "565", "--comment", " zażółć ", "-o", "@r"}, {"r.rg5"}, 0},
        {{"rgb", "@plain.png", "--zoom", "37", "--size", "20x20", "--c", "--name", "logo.png"}, {}, 0},
        {{"zor", "new", "--range", "48-57", "--cell", "4x6", "-o", "@z.lxf"}, {"z.lxf"}, 0},
        {{"zor", "show", test::testDataPath("zor/Tiny.lxf")}, {}, 0},
        {{"zor", "export", test::testDataPath("zor/Tiny.lxf"), "--orientation", "L2R", "--single", "@s.c"}, {"s.c"}, 0},
        {{"--version"}, {}, 0},
        {{"mono", "--list-displays"}, {}, 0},
        {{"font", "--font", "DejaVu Sans", "--range", "8", "--out-c", "@f.c", "--out-h", "@f.h"}, {"f.c", "f.h"}, 0},
        {{"font", "--font", "DejaVu Serif", "--size", "9", "--style", "bolditalic", "--chars", "Zażółć gęślą jaźń",
          "--width", "tight", "--orientation", "vertical"},
         {},
         0},
        {{"font", "--font", "Liberation Sans", "--size", "20", "--style", "italic", "--range", "5", "--sd-card",
          "@f.bin", "--out-c", "@f.c", "--out-companion", "@c.c"},
         {"f.bin", "f.c", "c.c"},
         0},
        {{"font", "--font", "DejaVu Sans Mono", "--size", "48", "--range", "0", "--out-c", "@f.c"}, {"f.c"}, 0},
        // Pictures of every kind, every output.
        {{"mono", "@deep.png", "--size", "30x20", "-o", "@m.c"}, {"m.c"}, 0},
        {{"mono", "@alpha.png", "--format", "bin", "-o", "@m.bin"}, {"m.bin"}, 0},
        {{"rgb", "@photo.jpg", "--format", "888", "-o", "@r.rg8"}, {"r.rg8"}, 0},
        {{"mono", "@plain.png", "--size", "40x40", "--format", "bmp", "-o", "@m.bmp"}, {"m.bmp"}, 0},
        {{"mono", "@anim.gif", "--frames", "-o", "@f.c"}, {"f.c"}, 0},
        {{"hex", "@table.txt", "--width", "8", "--height", "5", "-o", "@h.png"}, {"h.png"}, 0},
        {{"font", "--font", "DejaVu Sans", "--size", "9", "--range", "1"}, {}, 0},
        {{"font", "--range", "1"}, {}, 0},
        {{"font", "--font", "DejaVu Sans", "--size", "49", "--range", "1", "--out-c", "@f.c"}, {"f.c"}, 0},
        {{"font", "--font", "DejaVu Sans", "--chars", "office\nAB", "--out-c", "@f.c"}, {"f.c"}, 0},
        {{"font", "--font", "DejaVu Sans", "--chars", "office"}, {}, 0},
        {{"font", "--font", "dejavu sans", "--range", "2"}, {}, 0},
        {{"zor", "import", test::testDataPath("zor/Tiny.lxf"), "--font", "DejaVu Sans", "--size", "8", "-o", "@i.lxf"},
         {"i.lxf"},
         0},
        // Failures and bad usage.
        {{"mono", "@missing.png", "-o", "@m.c"}, {"m.c"}, 1},
        {{"mono", "@folder.png", "-o", "@m.c"}, {"m.c"}, 1},
        {{"mono", "@cut.png", "-o", "@m.c"}, {"m.c"}, 1},
        {{"rgb", "@empty.png", "-o", "@r"}, {"r.rg8"}, 1},
        {{"rgb", "@notes.txt", "-o", "@r"}, {"r.rg8"}, 1},
        {{"rgb", "@plain.png", "--comment", "日本", "-o", "@r"}, {"r.rg8"}, 1},
        {{"--max-memory", "64K", "mono", "@plain.png", "-o", "@m.c"}, {"m.c"}, 1},
        {{"--max-memory", "1M", "mono", "@large.png", "-o", "@m.c"}, {"m.c"}, 1},
        {{"--max-memory", "1M", "rgb", "@largecut.png", "--size", "10x10", "-o", "@r"}, {"r.rg8"}, 1},
        {{"mono", "@plain.png", "--size", "0x5"}, {}, 2},
        {{"mono"}, {}, 2},
        {{"font", "--font", "No Such Family", "--range", "1", "--out-c", "@f.c"}, {"f.c"}, 1},
        {{"font", "--font", "DejaVu Sans", "--chars", "日本"}, {}, 1},
        {{"font", "--font", "DejaVu Sans", "--size", "0", "--range", "1"}, {}, 2},
        {{"zor", "frobnicate"}, {}, 2},
        {{"paint"}, {}, 2},
    };
    struct Setting {
        const char* name;
        const char* value; // nullptr: not set
    };
    // Each environment is a list of variables to set or, where the value is nullptr, to unset. Its
    // first entry labels the trace.
    const std::vector<std::vector<Setting>> environments = {
        {{"DISPLAY", ":99"}},
        {{"DISPLAY", ""}},
        {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", "wayland-99"}},
        {{"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "xcb"}},
    };
    const char* const touched[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    // The three variables are saved and cleared first, so the baseline run sees none of them
    // whatever the test machine has set. They are restored at the end.
    for (const char* name : touched) {
        const char* was = std::getenv(name);
        saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        unsetenv(name);
    }
    for (const auto& c : cases) {
        std::string line;
        // The joined arguments label every failure with the command line that caused it.
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        // The run with no display variable is the baseline, and only it is checked against the
        // expected exit code.
        const Run plain = run(DOTWERK_CLI_PATH, c.args, c.files);
        EXPECT_EQ(plain.result.exitCode, c.exitCode) << plain.result.err;
        for (const auto& environment : environments) {
            for (const auto& s : environment) {
                // The 1 passed to setenv overwrites any value that is already there.
                if (s.value) setenv(s.name, s.value, 1);
                else unsetenv(s.name);
            }
            const Run other = run(DOTWERK_CLI_PATH, c.args, c.files);
            // The variables are cleared after each run, so one environment cannot leak into the
            // next one or into the next case's baseline.
            for (const char* name : touched) unsetenv(name);
            SCOPED_TRACE(std::string(environment.front().name) + "=" + (environment.front().value ? environment.front().value : "(unset)"));
            // Exit code, stdout, stderr and the bytes of every output file must match the baseline
            // exactly.
            EXPECT_EQ(other.result.exitCode, plain.result.exitCode) << other.result.err;
            EXPECT_EQ(other.result.out, plain.result.out);
            EXPECT_EQ(other.result.err, plain.result.err);
            EXPECT_EQ(other.files, plain.files);
        }
    }
    // Puts back the values the process had before the test, unsetting those that were absent.
    for (const auto& [name, value] : saved) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}

// Copied alone into a folder of its own, the program still does everything: fonts, pictures of every
// kind, zor import, a build with fonts.
TEST_F(OneProgram, AloneItRunsEveryCommand) {
    // A copy in a bin folder of its own has no files beside it to load or hand work over to.
    const auto alone = folder.file("bin") / "dotwerk-cli";
    std::filesystem::create_directories(alone.parent_path());
    std::filesystem::copy_file(DOTWERK_CLI_PATH, alone);
    // One font job and one mono job. The mono input is photo.jpg, written by SetUp next to this
    // ini file.
    test::writeBytes(folder.file("dotwerk.ini"),
                     "[font:f]\nfont = DejaVu Sans\nsize = 9\nrange = 1\nout-c = gen/f.c\n"
                     "[mono:m]\ninput = photo.jpg\nsize = 16x8\nout = gen/m.c\n");
    const std::vector<std::vector<std::string>> lines = {
        {"--version"},
        {"mono", path("photo.jpg"), "-o", path("j.c")},
        {"mono", path("anim.gif"), "--frames", "-o", path("a.c")},
        {"mono", path("plain.png"), "--format", "bmp", "-o", path("p.bmp")},
        {"font", "--range", "1"},
        // Range 1 (the digits): at 72 pt the whole range 8 passes what uint16_t offsets hold.
        {"font", "--font", "DejaVu Sans", "--size", "72", "--range", "1", "--out-c", path("f.c")},
        {"zor", "import", test::testDataPath("zor/Tiny.lxf"), "--font", "DejaVu Sans", "--size", "8", "-o",
         path("i.lxf")},
        {"build", path("dotwerk.ini")},
    };
    // Every command line must succeed when run from the copy.
    for (const auto& args : lines) {
        const auto r = test::runProgram(alone.string(), args);
        EXPECT_EQ(r.exitCode, 0) << args.front() << ": " << r.err;
    }
}

// No GUI library is loaded, so none must be linked.
TEST(OneProgramLinks, NoQtLibrary) {
    // ldd prints the shared libraries the program needs.
    const auto ldd = test::runProgram("ldd", {DOTWERK_CLI_PATH});
    ASSERT_EQ(ldd.exitCode, 0) << ldd.err;
    // Finding libc in the listing shows that ldd really listed dependencies, so the missing "Qt"
    // below is meaningful.
    EXPECT_NE(ldd.out.find("libc.so"), std::string::npos) << ldd.out;
    EXPECT_EQ(ldd.out.find("Qt"), std::string::npos) << ldd.out;
}

} // namespace
