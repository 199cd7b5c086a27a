// SPDX-License-Identifier: GPL-3.0-or-later
// dotwerk-cli build: a manifest of assets converted in one process, outputs rewritten only on change.

#include "core/shell/Picture.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace dotwerk;
namespace fs = std::filesystem;

namespace {

const char* const kManifest = "; the assets of a small board\r\n"
                              "[font:Sans9]\r\n"
                              "font = DejaVu Sans\r\n"
                              "size = 9\r\n"
                              "range = 1\r\n"
                              "width = tight\r\n"
                              "out-c = gen/Sans9.c\r\n"
                              "out-h = gen/lx_fonts.h\r\n"
                              "\r\n"
                              "[mono:logo]\r\n"
                              "input = art/logo.png\r\n"
                              "size = 64x32\r\n"
                              "rle = true\r\n"
                              "out = gen/logo.c\r\n"
                              "\r\n"
                              "[rgb:splash]\r\n"
                              "input = art/logo.png\r\n"
                              "size = 40x30\r\n"
                              "format = 565\r\n"
                              "out = gen/splash.rg5\r\n"
                              "\r\n"
                              "[zor:tiny]\r\n"
                              "input = Tiny.lxf\r\n"
                              "orientation = T2B\r\n"
                              "include-width = true\r\n"
                              "single = gen/tiny.c\r\n";

// Every output file that the manifest names, each relative to the test folder.
const char* const kOutputs[] = {"gen/Sans9.c", "gen/lx_fonts.h", "gen/logo.c", "gen/splash.rg5",
                                "gen/tiny.c"};

class BuildCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed generation time keeps generated files the same across runs; TearDown removes it.
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
        fs::create_directories(folder.file("art"));
        fs::create_directories(folder.file("gen"));
        // A black 200 x 120 picture holding a colour gradient in rows 20 to 99 that begins at
        // column 30 + y / 4, e.g. column 35 in row 20 and column 54 in row 99.
        Picture p(200, 120, kBlack);
        for (int y = 20; y < 100; ++y)
            for (int x = 30 + y / 4; x < 170; ++x)
                p.setPixel(x, y, rgb(x, 255 - y, 200));
        savePicturePng(p, QString::fromStdString(path("art/logo.png")));
        // The font is copied in from the test data, so the manifest's relative "Tiny.lxf" finds
        // it.
        test::writeBytes(folder.file("Tiny.lxf"), test::readBytes(test::testDataPath("zor/Tiny.lxf")));
        test::writeBytes(folder.file("dotwerk.ini"), kManifest);
    }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    std::string path(const std::string& name) const { return folder.file(name).string(); }
    test::ProcessResult build(std::vector<std::string> extra = {}) {
        // Every build run gets "build" and the manifest's path ahead of the extra arguments.
        extra.insert(extra.begin(), {"build", path("dotwerk.ini")});
        return test::runCli(extra);
    }
    // What the separate commands write for the same assets.
    std::map<std::string, std::string> expectedOutputs() {
        // Each run is the single command with the same options as one manifest section, writing
        // into ref/. The results are keyed by the manifest's path and read back by file name, e.g.
        // "gen/Sans9.c" from ref/Sans9.c.
        const std::string ref = path("ref");
        fs::create_directories(ref);
        const std::vector<std::vector<std::string>> runs = {
            {"font", "--font", "DejaVu Sans", "--size", "9", "--range", "1", "--width", "tight", "--out-c",
             ref + "/Sans9.c", "--out-h", ref + "/lx_fonts.h"},
            {"mono", path("art/logo.png"), "--size", "64x32", "--rle", "-o", ref + "/logo.c"},
            {"rgb", path("art/logo.png"), "--size", "40x30", "--format", "565", "-o", ref + "/splash.rg5"},
            {"zor", "export", path("Tiny.lxf"), "--orientation", "T2B", "--include-width", "--single",
             ref + "/tiny.c"}};
        for (const auto& run : runs)
            EXPECT_EQ(test::runCli(run).exitCode, 0);
        std::map<std::string, std::string> out;
        for (const char* name : kOutputs)
            out[name] = test::readBytes(fs::path(ref) / fs::path(name).filename());
        return out;
    }
    test::TempFolder folder;
};

TEST_F(BuildCli, WritesEveryAssetAsItsCommandWouldThenLeavesThemAlone) {
    // The first build must report each of the four assets as written, and byte for byte as its own
    // command writes it.
    const auto first = build();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    for (const char* id : {"font:Sans9", "mono:logo", "rgb:splash", "zor:tiny"})
        EXPECT_NE(first.out.find(std::string("written    ") + id), std::string::npos) << first.out;
    const auto expected = expectedOutputs();
    for (const char* name : kOutputs)
        EXPECT_EQ(test::readBytes(folder.file(name)), expected.at(name)) << name;

    // A second run with another generation time: nothing changes, no file is touched.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Every output is backdated a day, so any rewrite shows as a changed modification time.
    for (const char* name : kOutputs)
        fs::last_write_time(folder.file(name), old);
    // A new generation time: an output that held the time would now differ and be rewritten.
    setenv("SOURCE_DATE_EPOCH", "1767229200", 1);
    const auto second = build();
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out.find("written "), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("4 assets: 0 written, 4 unchanged, 0 failed"), std::string::npos) << second.out;
    for (const char* name : kOutputs)
        EXPECT_EQ(fs::last_write_time(folder.file(name)), old) << name;

    // One changed option rewrites that asset only.
    std::string manifest = kManifest;
    // Twelve is the length of "size = 64x32"; only the mono section changes.
    manifest.replace(manifest.find("size = 64x32"), 12, "size = 32x32");
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    const auto third = build({"--jobs", "1"});
    EXPECT_EQ(third.exitCode, 0) << third.err;
    EXPECT_NE(third.out.find("written    mono:logo"), std::string::npos) << third.out;
    EXPECT_NE(third.out.find("1 written, 3 unchanged"), std::string::npos) << third.out;
    EXPECT_NE(fs::last_write_time(folder.file("gen/logo.c")), old);
    EXPECT_EQ(fs::last_write_time(folder.file("gen/Sans9.c")), old);

    // A grey font: bpp = 4 in the manifest is --bpp 4 of the font command.
    manifest.replace(manifest.find("width = tight"), 13, "width = tight\r\nbpp = 4");
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    const auto fourth = build();
    EXPECT_EQ(fourth.exitCode, 0) << fourth.err;
    EXPECT_NE(fourth.out.find("written    font:Sans9"), std::string::npos) << fourth.out;
    const auto grey = test::runCli({"font", "--font", "DejaVu Sans", "--size", "9", "--range", "1", "--width",
                                    "tight", "--bpp", "4", "--out-c", path("grey.c")});
    ASSERT_EQ(grey.exitCode, 0) << grey.err;
    EXPECT_EQ(test::readBytes(folder.file("gen/Sans9.c")), test::readBytes(folder.file("grey.c")));
    // The grey font's file also holds the expected line of its header data.
    EXPECT_NE(test::readBytes(folder.file("grey.c")).find("    65,// bits and byte orientation"), std::string::npos);
}

TEST_F(BuildCli, AFailingAssetIsNamedWhileTheOthersAreWritten) {
    std::string manifest = kManifest;
    // The mono input now names a file that does not exist; the rgb section keeps its own input.
    manifest.replace(manifest.find("input = art/logo.png"), 20, "input = art/gone.png");
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    const auto result = build();
    // Exit code 1 for a failed asset, while the other three are still written.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("failed     mono:logo"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("gone.png"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("3 written, 0 unchanged, 1 failed"), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(folder.file("gen/logo.c")));
    EXPECT_TRUE(fs::exists(folder.file("gen/splash.rg5")));
    EXPECT_TRUE(fs::exists(folder.file("gen/Sans9.c")));
}

TEST_F(BuildCli, AFontThatIsNotInstalledFailsItsAsset) {
    std::string manifest = kManifest;
    // A misspelt family, so the font cannot be found.
    manifest.replace(manifest.find("font = DejaVu Sans"), 18, "font = DejaVu Sanz");
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    const auto result = build();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("failed     font:Sans9"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("\"DejaVu Sanz\" is not installed"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(folder.file("gen/Sans9.c")));
    EXPECT_TRUE(fs::exists(folder.file("gen/logo.c")));
}

TEST_F(BuildCli, DryRunAndOnlyWriteNothingElse) {
    // A dry run reports what it would write but creates no output.
    const auto dry = build({"--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_NE(dry.out.find("would write mono:logo"), std::string::npos) << dry.out;
    for (const char* name : kOutputs)
        EXPECT_FALSE(fs::exists(folder.file(name))) << name;

    // --only takes a bare name or kind:name and may be repeated; only the listed assets are built.
    const auto only = build({"--only", "tiny", "--only", "rgb:splash"});
    EXPECT_EQ(only.exitCode, 0) << only.err;
    EXPECT_TRUE(fs::exists(folder.file("gen/tiny.c")));
    EXPECT_TRUE(fs::exists(folder.file("gen/splash.rg5")));
    EXPECT_FALSE(fs::exists(folder.file("gen/logo.c")));
    // "font:tiny" matches nothing because tiny is a zor asset. Unknown names give exit code 2 and
    // are all named in one message.
    const auto missing = build({"--only", "tiny", "--only", "nothing", "--only", "font:tiny"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("lists no asset \"nothing\", \"font:tiny\"\n"), std::string::npos) << missing.err;
}

TEST_F(BuildCli, BadManifestsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* message;
        int exitCode;
    } cases[] = {
        {"size = 3\n", "dotwerk.ini:1: an option before the first", 1},
        {"[mono:a]\ninput = x.png\nnonsense\n", "dotwerk.ini:3: expected KEY = VALUE", 1},
        {"[mono]\n", "dotwerk.ini:1: a section is [KIND:NAME]", 1},
        {"[mono:a]\n[rgb:a]\n", "dotwerk.ini:2: a second asset named \"a\"", 1},
    };
    for (const auto& c : cases) {
        test::writeBytes(folder.file("dotwerk.ini"), c.text);
        const auto result = build();
        EXPECT_EQ(result.exitCode, c.exitCode) << c.text;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Unknown kinds and missing outputs fail that asset only.
    test::writeBytes(folder.file("dotwerk.ini"), "[png:a]\n[mono:b]\ninput = art/logo.png\n");
    const auto result = build();
    EXPECT_EQ(result.exitCode, 1);
    // The time in between depends on the machine's load.
    EXPECT_NE(result.err.find("png:a  ("), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(" ms): " + path("dotwerk.ini") + ":1: unknown kind \"png\""), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("mono:b"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(":2: it has no output file"), std::string::npos) << result.err;
    // A manifest that cannot be read fails with code 1 and names its path.
    const auto missing = test::runCli({"build", path("missing.ini")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Cannot read the manifest: " + path("missing.ini") + " was not found"),
              std::string::npos)
        << missing.err;
}

// A flag is true / false, yes / no, on / off, 1 / 0 in any case; a fault names the option's line.
TEST_F(BuildCli, FlagsInEveryCaseAndFaultsWithTheirLine) {
    const auto reference = build();
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    // The reference build's RLE output, and then the same picture without --rle; they must differ
    // or the flag checks below would prove nothing.
    const std::string withRle = test::readBytes(folder.file("gen/logo.c"));
    ASSERT_EQ(test::runCli({"mono", path("art/logo.png"), "--size", "64x32", "-o", path("plain.c")}).exitCode, 0);
    const std::string withoutRle = test::readBytes(folder.file("plain.c"));
    ASSERT_NE(withRle, withoutRle);
    const std::pair<const char*, bool> values[] = {{"yes", true}, {"On", true}, {"1", true}, {"True", true},
                                                   {"no", false}, {"OFF", false}, {"0", false}, {"False", false}};
    for (const auto& [value, on] : values) {
        std::string manifest = kManifest;
        // Ten is the length of "rle = true"; each spelling is checked by which of the two outputs
        // it yields.
        manifest.replace(manifest.find("rle = true"), 10, std::string("rle = ") + value);
        test::writeBytes(folder.file("dotwerk.ini"), manifest);
        const auto result = build({"--only", "logo"});
        ASSERT_EQ(result.exitCode, 0) << value << ": " << result.err;
        EXPECT_EQ(test::readBytes(folder.file("gen/logo.c")), on ? withRle : withoutRle) << value;
    }

    // Line 12 holds the unknown key, line 13 the flag that is no boolean.
    std::string manifest = kManifest;
    // An unknown key is reported as an unknown option with its line.
    manifest.replace(manifest.find("size = 64x32"), 12, "sise = 64x32");
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    auto result = build({"--only", "logo"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("dotwerk.ini:12: unknown option --sise\n"), std::string::npos) << result.err;
    manifest = kManifest;
    manifest.replace(manifest.find("rle = true"), 10, "rle = maybe");
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    result = build({"--only", "logo"});
    EXPECT_NE(result.err.find("dotwerk.ini:13: --rle is a flag"), std::string::npos) << result.err;
}

TEST_F(BuildCli, TheManifestMayComeFromStdin) {
    std::string manifest = kManifest;
    // Paths are then relative to the current folder.
    for (const char* key : {"= art/", "= gen/", "= Tiny"})
        for (auto at = manifest.find(key); at != std::string::npos; at = manifest.find(key, at + 3))
            manifest.insert(at + 2, folder.path().string() + "/");
    // "-" reads the manifest from stdin. The loop above inserted the folder after each matched "=
    // ", e.g. "input = art/logo.png" became "input = <folder>/art/logo.png".
    const auto result = test::runCli({"build", "-", "--only", "tiny"}, manifest);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(folder.file("gen/tiny.c")));
}

TEST_F(BuildCli, MakesTheFoldersOfItsOutputs) {
    // The gen folder is removed, so the build must create every folder it writes to.
    fs::remove_all(folder.file("gen"));
    std::string manifest = kManifest;
    manifest.replace(manifest.find("out = gen/logo.c"), 16, "out = gen/mono/deeper/logo.c");
    // A file where a folder should be: that asset fails, the others are written.
    test::writeBytes(folder.file("blocker"), "a file");
    // "blocker" is a file, so the zor output's folder cannot be made.
    manifest.replace(manifest.find("single = gen/tiny.c"), 19, "single = blocker/tiny.c");
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    const auto result = build();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("failed     zor:tiny"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Unable to create the folder " + path("blocker")), std::string::npos) << result.err;
    EXPECT_EQ(test::readBytes(folder.file("gen/mono/deeper/logo.c")), expectedOutputs().at("gen/logo.c"));
    for (const char* name : {"gen/Sans9.c", "gen/lx_fonts.h", "gen/splash.rg5"})
        EXPECT_TRUE(fs::exists(folder.file(name))) << name;
    // The file in the folder's place is left as it was.
    EXPECT_EQ(test::readBytes(folder.file("blocker")), "a file");
}

// Two fonts writing one header would rewrite it on every run, each with its own declarations.
TEST_F(BuildCli, AnOutputOfTwoAssetsFailsTheSecond) {
    std::string manifest = kManifest;
    // A second font section naming the first one's header.
    manifest += "[font:Sans10]\r\nfont = DejaVu Sans\r\nsize = 10\r\nrange = 1\r\nout-c = gen/Sans10.c\r\n"
                "out-h = gen/lx_fonts.h\r\n";
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    const auto result = build();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("failed     font:Sans10"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("lx_fonts.h is an output of font:Sans9 as well"), std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(folder.file("gen/Sans10.c")));
    // The shared header keeps the first font's contents.
    EXPECT_EQ(test::readBytes(folder.file("gen/lx_fonts.h")), expectedOutputs().at("gen/lx_fonts.h"));
}

TEST_F(BuildCli, TwoBuildsAtOnceLeaveWholeFiles) {
    const auto expected = expectedOutputs();
    // Three rounds of two builds started together on the same manifest, each given two minutes.
    for (int round = 0; round < 3; ++round) {
        for (const char* name : kOutputs)
            fs::remove(folder.file(name));
        QProcess a, b;
        const QStringList args = {QStringLiteral("build"), QString::fromStdString(path("dotwerk.ini"))};
        a.start(QStringLiteral(DOTWERK_CLI_PATH), args);
        b.start(QStringLiteral(DOTWERK_CLI_PATH), args);
        ASSERT_TRUE(a.waitForFinished(120000) && b.waitForFinished(120000));
        EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
        EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
        for (const char* name : kOutputs)
            EXPECT_EQ(test::readBytes(folder.file(name)), expected.at(name)) << name;
        // No temporary file may be left behind in gen.
        for (const auto& entry : fs::directory_iterator(folder.file("gen")))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

} // namespace

// build --watch: one line for each asset rebuilt, and only for the asset whose input or manifest
// section changed.
TEST_F(BuildCli, WatchRebuildsExactlyTheChangedAsset) {
    // Without gen, the first build writes every asset.
    fs::remove_all(folder.file("gen"));
    QProcess watch;
    watch.setProcessChannelMode(QProcess::SeparateChannels);
    watch.start(QStringLiteral(DOTWERK_CLI_PATH),
                {QStringLiteral("build"), QString::fromStdString(path("dotwerk.ini")), QStringLiteral("--watch")});
    ASSERT_TRUE(watch.waitForStarted(10000));
    std::string out;
    // Reads the output until `text` shows; a minute is far beyond any rebuild here.
    auto waitFor = [&](const std::string& text) {
        // Polls every 200 ms until the text shows, the minute runs out or the process stops.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (out.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline &&
               watch.state() == QProcess::Running) {
            watch.waitForReadyRead(200);
            out += watch.readAllStandardOutput().toStdString();
        }
        return out.find(text) != std::string::npos;
    };
    ASSERT_TRUE(waitFor("watching ")) << "waited for the first build's \"watching\" line; got:\n"
                                      << out << watch.readAllStandardError().toStdString();
    EXPECT_NE(out.find("4 assets: 4 written"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(folder.file("gen/tiny.c")));

    // Another font file: the zor asset alone.
    out.clear();
    // Rewriting the zor input with a new font must rebuild that asset alone.
    ASSERT_EQ(test::runCli({"zor", "new", "--range", "65-70", "--cell", "5x7", "-o", path("Tiny.lxf")}).exitCode, 0);
    ASSERT_TRUE(waitFor("zor:tiny")) << "waited for the rebuild of zor:tiny; got:\n" << out;
    EXPECT_NE(out.find("written    zor:tiny"), std::string::npos) << out;
    // Exactly one output line, so no other asset was rebuilt.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(test::readBytes(folder.file("gen/tiny.c")).find("65"), std::string::npos);

    // One option of one section in the manifest: that asset alone.
    out.clear();
    const auto before = test::readBytes(folder.file("gen/splash.rg5")).size();
    std::string manifest = kManifest;
    // The smaller size must give a smaller RGB output.
    manifest.replace(manifest.find("size = 40x30"), 12, "size = 20x15");
    test::writeBytes(folder.file("dotwerk.ini"), manifest);
    ASSERT_TRUE(waitFor("rgb:splash")) << "waited for the rebuild of rgb:splash; got:\n" << out;
    EXPECT_NE(out.find("written    rgb:splash"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_LT(test::readBytes(folder.file("gen/splash.rg5")).size(), before);
    // The watcher does not end by itself, so it is killed.
    watch.kill();
    watch.waitForFinished(10000);
}
