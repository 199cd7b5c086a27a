// dotwerk-cli is a quick front without the GUI libraries: it runs what it can itself and hands every
// other command line to dotwerk-cli-full. Whichever runs it, a command line must give the same exit
// code, the same texts and the same files as the full program run directly.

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

// Runs a set of command lines through the quick front and through the full program, and requires
// the same exit code, standard output, standard error and files from both. Some of these commands
// the front runs itself; it hands the others over. SetUp writes input files of many kinds,
// including broken ones, into a temporary folder. run replaces '@' with that folder, runs a
// program, then reads and deletes the listed files so the second program starts from the same
// state. A further test runs a lone copy of the front with no full program beside it.
Picture pattern(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, rgb(x * 255 / w, (x ^ y) * 5, y * 255 / h));
    return p;
}

class FrontCli : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
        const Picture p = pattern(90, 70);
        savePicturePng(p, folder.file("plain.png"));
        // 16 bits per channel, with one pixel changed: one of the PNG kinds the cases expect the
        // front to hand over.
        QImage deep = toQImage(p).convertToFormat(QImage::Format_RGBA64);
        deep.setPixelColor(3, 3, QColor::fromRgba64(12345, 54321, 999, 40000));
        ASSERT_TRUE(deep.save(QString::fromStdString(path("deep.png"))));
        QImage alpha = toQImage(p).convertToFormat(QImage::Format_ARGB32);
        // One translucent pixel, so the file carries a real alpha channel.
        alpha.setPixel(5, 5, qRgba(200, 100, 50, 77));
        ASSERT_TRUE(alpha.save(QString::fromStdString(path("alpha.png"))));
        ASSERT_TRUE(toQImage(p).save(QString::fromStdString(path("photo.jpg")), "JPG", 90));
        BitImage a(12, 8), b(12, 8);
        a.setPixel(1, 1, true);
        b.setPixel(10, 6, true);
        test::writeBytes(folder.file("anim.gif"), test::animatedGif({a, b}));
        const std::string whole = test::readBytes(folder.file("plain.png"));
        // Half of a valid PNG, for the failure cases.
        test::writeBytes(folder.file("cut.png"), whole.substr(0, whole.size() / 2));
        test::writeBytes(folder.file("empty.png"), "");
        // Both cut short and too large for a small memory limit: the damage is what the user hears of.
        savePicturePng(pattern(500, 400), folder.file("large.png"));
        const std::string large = test::readBytes(folder.file("large.png"));
        test::writeBytes(folder.file("largecut.png"), large.substr(0, large.size() / 2));
        // A folder with a picture's name, which must fail like an unreadable file.
        std::filesystem::create_directory(folder.file("folder.png"));
        // Five bytes for `hex` with width 8 and height 5, one byte per row.
        test::writeBytes(folder.file("table.txt"), "0xFF, 0x81, 0x42, 0x3C, 0x18");
        test::writeBytes(folder.file("notes.txt"), "not a picture");
    }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    std::string path(const std::string& name) const { return folder.file(name).string(); }

    struct Run {
        test::ProcessResult result;
        std::vector<std::string> files;
    };
    // Runs the command line with "@" standing for the folder, collects the named files and removes them.
    Run run(const std::string& program, std::vector<std::string> args, const std::vector<std::string>& files) {
        for (auto& a : args)
            if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, folder.path().string() + "/");
        Run r{test::runProgram(program, args), {}};
        for (const auto& f : files) {
            const auto file = folder.file(f);
            // A missing file is recorded as "(no file)" so its absence is compared too. Removing
            // each file keeps the second program from seeing the first one's output.
            r.files.push_back(std::filesystem::exists(file) ? test::readBytes(file) : "(no file)");
            std::filesystem::remove(file);
        }
        return r;
    }
    test::TempFolder folder;
};

TEST_F(FrontCli, EveryCommandLineGivesWhatTheFullProgramGives) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;
        int exitCode;
    };
    const Case cases[] = {
        // Run by the front itself.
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
        {{"font", "--font", "DejaVu Sans", "--size", "9", "--range", "1"}, {}, 0},
        {{"font", "--range", "1"}, {}, 0},
        {{"font", "--font", "DejaVu Sans", "--size", "49", "--range", "1", "--out-c", "@f.c"}, {"f.c"}, 0},
        {{"font", "--font", "DejaVu Sans", "--chars", "office\nAB", "--out-c", "@f.c"}, {"f.c"}, 0},
        {{"font", "--font", "DejaVu Sans", "--chars", "office"}, {}, 0},
        {{"font", "--font", "dejavu sans", "--range", "2"}, {}, 0},
        {{"zor", "import", test::testDataPath("zor/Tiny.lxf"), "--font", "DejaVu Sans", "--size", "8", "-o", "@i.lxf"},
         {"i.lxf"},
         0},
        // Handed over: other pictures, other kinds of PNG, outputs the front cannot write.
        {{"mono", "@deep.png", "--size", "30x20", "-o", "@m.c"}, {"m.c"}, 0},
        {{"mono", "@alpha.png", "--format", "bin", "-o", "@m.bin"}, {"m.bin"}, 0},
        {{"rgb", "@photo.jpg", "--format", "888", "-o", "@r.rg8"}, {"r.rg8"}, 0},
        {{"mono", "@plain.png", "--size", "40x40", "--format", "bmp", "-o", "@m.bmp"}, {"m.bmp"}, 0},
        {{"mono", "@anim.gif", "--frames", "-o", "@f.c"}, {"f.c"}, 0},
        {{"hex", "@table.txt", "--width", "8", "--height", "5", "-o", "@h.png"}, {"h.png"}, 0},
        // Failures and bad usage: the same message and exit code either way.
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
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        // The front runs first; run deletes its files before the full program writes them again.
        const Run front = run(DOTWERK_CLI_PATH, c.args, c.files);
        const Run full = run(DOTWERK_CLI_FULL_PATH, c.args, c.files);
        // Only the front is checked against the expected code; the full program must then match
        // the front.
        EXPECT_EQ(front.result.exitCode, c.exitCode) << front.result.err;
        EXPECT_EQ(front.result.exitCode, full.result.exitCode);
        EXPECT_EQ(front.result.out, full.result.out);
        EXPECT_EQ(front.result.err, full.result.err);
        EXPECT_EQ(front.files, full.files);
    }
}

TEST_F(FrontCli, WithoutTheFullProgramItSaysSoAndStillRunsWhatItCan) {
    // A copy in a folder of its own, where no full program sits beside it.
    const auto alone = folder.file("bin") / "dotwerk-cli";
    std::filesystem::create_directories(alone.parent_path());
    std::filesystem::copy_file(DOTWERK_CLI_PATH, alone);

    const auto version = test::runProgram(alone.string(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    const auto mono = test::runProgram(alone.string(), {"mono", path("plain.png"), "--size", "16x8", "-o", path("m.c")});
    EXPECT_EQ(mono.exitCode, 0) << mono.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("m.c")));

    // Every font the front draws itself, whatever the display, the locale or the GUI's settings.
    struct Setting {
        const char* name;
        const char* value;
    };
    const Setting settings[] = {{"LANG", "pl_PL.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}, {"DISPLAY", ":99"},
                                {"QT_QPA_PLATFORM", "xcb"}, {"QT_SCALE_FACTOR", "2"}};
    // Old values are kept because setenv changes this process, whose environment later tests and
    // child programs inherit.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& s : settings) {
        const char* was = std::getenv(s.name);
        saved.emplace_back(s.name, was ? std::optional<std::string>(was) : std::nullopt);
        setenv(s.name, s.value, 1);
    }
    // A large bold font drawn under every changed setting at once.
    const auto large = test::runProgram(alone.string(), {"font", "--font", "DejaVu Math TeX Gyre", "--size", "72",
                                                         "--style", "bold", "--range", "8", "--out-c", path("f.c")});
    EXPECT_EQ(large.exitCode, 0) << large.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("f.c")));
    test::writeBytes(folder.file("chars.txt"), "AB");
    const auto fromFile =
        test::runProgram(alone.string(), {"font", "--font", "DejaVu Sans", "--chars-file", path("chars.txt")});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    const auto byDefault = test::runProgram(alone.string(), {"font", "--range", "1"});
    EXPECT_EQ(byDefault.exitCode, 0) << byDefault.err;
    // With no --font given, the output still holds FONT_INFO.
    EXPECT_NE(byDefault.out.find("FONT_INFO"), std::string::npos);
    for (const auto& [name, value] : saved) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

    // The first test expects JPEG input to be handed over; alone, the front fails with exit code 1
    // and writes no file.
    const auto jpeg = test::runProgram(alone.string(), {"mono", path("photo.jpg"), "-o", path("j.c")});
    EXPECT_EQ(jpeg.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("j.c")));
}

} // namespace
