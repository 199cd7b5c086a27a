// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line must never do: carry the current time into a build asked to be reproducible,
// read a manifest other than as it was written, write over its own inputs, leave half a set of files.

#include "core/shell/Picture.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

using namespace dotwerk;
namespace fs = std::filesystem;

namespace {

struct EpochGuard {
    explicit EpochGuard(const char* value) { setenv("SOURCE_DATE_EPOCH", value, 1); }
    ~EpochGuard() { unsetenv("SOURCE_DATE_EPOCH"); }
};

TEST(SourceDateEpoch, AnythingButPlainSecondsIsBadUsage) {
    test::TempFolder folder;
    const std::string out = folder.file("f.c").string();
    for (const char* bad : {"12 ", " 12", "0x10", "abc", "1.5", "+12", "-", "99999999999999999999"}) {
        EpochGuard epoch(bad);
        const auto r = test::runCli({"font", "--font", "DejaVu Sans", "--size", "9", "--range", "1", "--out-c", out});
        EXPECT_EQ(r.exitCode, 2) << '"' << bad << "\": " << r.err;
        EXPECT_NE(r.err.find(std::string("SOURCE_DATE_EPOCH must be a whole number of seconds, such as 1767225600, "
                                         "not \"") + bad + "\""),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(out)) << bad;
    }
    // Before 1970 is still a time.
    EpochGuard epoch("-86400");
    const auto r = test::runCli({"font", "--font", "DejaVu Sans", "--size", "9", "--range", "1", "--out-c", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(test::readBytes(out).find(" 00:00:00  "), std::string::npos);
}

// A folder with a small picture and a manifest to build it by.
class Project : public ::testing::Test {
  protected:
    void SetUp() override {
        Picture p(12, 8, kWhite);
        p.setPixel(3, 3, kBlack);
        savePicturePng(p, QString::fromStdString(path("w.png")));
    }
    std::string path(const std::string& name) const { return folder.file(name).string(); }
    test::ProcessResult build(const std::string& manifest) {
        test::writeBytes(folder.file("dotwerk.ini"), manifest);
        return test::runCli({"build", path("dotwerk.ini")});
    }
    test::TempFolder folder;
};

TEST_F(Project, ManifestIsReadAsEditorsWriteItAndRefusedWhereItIsNotText) {
    using namespace std::string_literals;
    struct Case {
        std::string manifest;
        int exitCode;
        std::string message; // on stderr; empty: a.rg5 must hold the comment "false"
    };
    const std::string section = "[rgb:a]";
    const Case cases[] = {
        {"\xEF\xBB\xBF[rgb:a]\r\ninput = w.png\r\nformat = 565\r\ncomment = false\r\nout = a.rg5\r\n", 0, ""},
        {"[rgb:a]\rinput = w.png\rformat = 565\rcomment = false\rout = a.rg5", 0, ""},
        {"[rgb:a]\ninput = w.png\r\nformat = 565\rcomment = false\n\rout = a.rg5\n", 0, ""},
        // A NUL would end the path where the system reads it: gen/a.c, not evil.rg5, or the reverse.
        {"[rgb:a]\ninput = w.png\nformat = 565\nout = a.rg5\0../evil.rg5\n"s, 1,
         "dotwerk.ini:4: a control character (byte 0x00) has no place in a manifest"},
        {"; made by a \x1B[1mtool\n[rgb:a]\ninput = w.png\nout = a.rg5\n", 1,
         "dotwerk.ini:1: a control character (byte 0x1B)"},
        {"[rgb:a]\r\ninput = gone.png\r\nformat = 565\r\ninput = w.png\r\nout = a.rg5\r\n", 1,
         "dotwerk.ini:4: input is given twice in [rgb:a] (first on line 2)"},
        {"[rgb:a]\ninput = w.png\nhelp = true\nout = a.rg5\n", 1, "dotwerk.ini:3: help has no place in a manifest"},
    };
    for (const auto& c : cases) {
        fs::remove(folder.file("a.rg5"));
        const auto r = build(c.manifest);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.manifest << "\n" << r.err;
        EXPECT_EQ(r.out.find("Usage:"), std::string::npos) << r.out;
        if (c.message.empty()) {
            ASSERT_TRUE(fs::exists(folder.file("a.rg5"))) << c.manifest << r.err;
            EXPECT_EQ(test::readBytes(folder.file("a.rg5")).substr(4, 6), "false"s + '\0') << c.manifest;
        } else {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(folder.file("a.rg5"))) << c.manifest;
            EXPECT_FALSE(fs::exists(folder.file("evil.rg5")));
        }
    }
    // A path that looks like an option is a file all the same, also from the manifest's own folder.
    for (const char* manifest : {"[rgb:a]\ninput = --help\nout = a.rg5\n", "[mono:a]\ninput = w.png\nout = --help\n"}) {
        test::writeBytes(folder.file("dotwerk.ini"), manifest);
        const auto r = test::runProgram(DOTWERK_CLI_PATH, {"build"}, folder.path().string());
        EXPECT_EQ(r.out.find("Usage:"), std::string::npos) << r.out;
    }
    EXPECT_TRUE(fs::exists(folder.file("--help"))) << "out = --help writes the file --help";
}

TEST_F(Project, NoCommandWritesOverItsInputUnderAnyName) {
    const std::string picture = test::readBytes(folder.file("w.png"));
    fs::create_symlink("w.png", folder.file("link.png"));
    fs::create_directories(folder.file("sub"));
    fs::create_directory_symlink(folder.path(), folder.file("same"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"mono", path("w.png"), "-o", path("w.png"), "--format", "bmp"}, "the output " + path("w.png") + " is the input " + path("w.png")},
        {{"mono", path("w.png"), "--format", "bmp", "-o", path("link.png")}, " is the input "},
        {{"mono", path("w.png"), "--format", "bmp", "-o", path("sub/../same/w.png")}, " is the input "},
        {{"rgb-read", path("a.rg5"), "-o", path("same/a.rg5")}, " is the input "},
        {{"font", "--font", "DejaVu Sans", "--size", "9", "--range", "1", "--out-c", path("f.c"), "--out-h",
          path("same/f.c")},
         " are the same file: nothing was written"},
    };
    ASSERT_EQ(test::runCli({"rgb", path("w.png"), "--format", "565", "-o", path("a.rg5")}).exitCode, 0);
    const std::string data = test::readBytes(folder.file("a.rg5"));
    for (const auto& c : cases) {
        const auto r = test::runCli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[0] << ' ' << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(test::readBytes(folder.file("w.png")), picture);
    EXPECT_EQ(test::readBytes(folder.file("a.rg5")), data);
    EXPECT_FALSE(fs::exists(folder.file("f.c")));
}

TEST_F(Project, BuildKeepsEveryOutputOffTheManifestTheInputsAndTheOtherOutputs) {
    const std::string picture = test::readBytes(folder.file("w.png"));
    fs::create_directories(folder.file("gen"));
    fs::create_directory_symlink("gen", folder.file("alias"));
    const std::string head = "[rgb:a]\ninput = w.png\nformat = 565\nout = gen/a.rg5\n[mono:b]\ninput = w.png\nformat = bmp\n";
    struct Case {
        std::string manifest;
        std::string message;
    };
    const Case cases[] = {
        {head + "out = w.png\n", "w.png is the input "},
        {head + "out = dotwerk.ini\n", "dotwerk.ini is the manifest "},
        {head + "out = alias/a.rg5\n", "alias/a.rg5 is an output of rgb:a as well (as "},
        {head + "out = " + path("gen/a.rg5") + "\n", "is an output of rgb:a as well"},
        {"[zor:z]\ninput = t.lxf\nsingle = t.c\n" + head + "out = t.lxf\n", "t.lxf of zor:z: nothing was written"},
    };
    test::writeBytes(folder.file("t.lxf"), test::readBytes(test::testDataPath("zor/Tiny.lxf")));
    for (const auto& c : cases)
        for (int run = 0; run < 2; ++run) { // the second run finds every output in place
            const auto r = build(c.manifest);
            EXPECT_EQ(r.exitCode, 1) << c.manifest << r.err;
            EXPECT_NE(r.err.find("failed     mono:b"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_EQ(test::readBytes(folder.file("dotwerk.ini")), c.manifest);
            EXPECT_EQ(test::readBytes(folder.file("w.png")), picture);
            EXPECT_EQ(test::readBytes(folder.file("t.lxf")), test::readBytes(test::testDataPath("zor/Tiny.lxf")));
        }
}

} // namespace

namespace {

struct Measured {
    int exitCode = -1;
    long peakKb = 0; // the most memory the process held at once
    std::string err;
};

// Runs dotwerk-cli and reads back, from the kernel, the most memory it held at once.
Measured runMeasured(const std::vector<std::string>& args, const fs::path& errFile) {
    Measured m;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::vector<char*> argv = {const_cast<char*>(DOTWERK_CLI_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(DOTWERK_CLI_PATH, argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        m.exitCode = WEXITSTATUS(status);
        m.peakKb = usage.ru_maxrss;
    }
    m.err = test::readBytes(errFile);
    return m;
}

// The C text of an RGB picture is the largest text the program makes for its input: at every size
// up to the largest the estimate lets through, the run stays under the limit.
TEST_F(Project, RgbCTextStaysUnderTheLimitUpToTheEstimatesEdge) {
    const long limitKb = 48 * 1024, programKb = 5 * 1024; // the program itself, before any job (some 4 MB)
    for (const char* format : {"565", "888"}) {
        int accepted = 0, largest = 0;
        for (int side = 600; side <= 1500; side += 50) {
            const std::string size = std::to_string(side) + "x" + std::to_string(side);
            const auto m = runMeasured({"--max-memory", "48M", "rgb", path("w.png"), "--size", size, "--format",
                                        format, "--c", "-o", path("r.c")},
                                       folder.file("err.txt"));
            if (m.exitCode == 1 && m.err.find("not enough memory for this job") != std::string::npos) break;
            ASSERT_EQ(m.exitCode, 0) << size << ' ' << m.err;
            EXPECT_LE(m.peakKb, limitKb + programKb) << format << ' ' << size;
            ++accepted;
            largest = side;
        }
        EXPECT_GT(accepted, 1) << format;
        EXPECT_LT(accepted, 19) << format << ": the edge lies beyond the sizes tried";
        // build holds the text once, and compares it with the file on disk as it reads that.
        const std::string size = std::to_string(largest) + "x" + std::to_string(largest);
        test::writeBytes(folder.file("rgb.ini"), "[rgb:big]\ninput = w.png\nsize = " + size + "\nformat = " + format +
                                                     "\nc = true\nout = big.c\n");
        for (const char* run : {"written", "unchanged"}) {
            const auto m = runMeasured({"--max-memory", "48M", "build", path("rgb.ini")}, folder.file("err.txt"));
            ASSERT_EQ(m.exitCode, 0) << m.err;
            EXPECT_LE(m.peakKb, limitKb + programKb) << format << ' ' << size << " build, " << run;
        }
    }
}

} // namespace

namespace {

// A font's character text is held several times over while it is read: it counts against the limit,
// from a file before it is read, from stdin as soon as its length is known.
TEST_F(Project, AFontsCharacterTextCountsAgainstTheLimit) {
    std::string text;
    for (int i = 0; i < 4 * 1024 * 1024 / 64; ++i) text += "The quick brown fox jumps over the lazy dog 0123456789 ABCDEFGH\n";
    test::writeBytes(folder.file("chars.txt"), text);
    for (const std::string source : {folder.file("chars.txt").string(), std::string("-")}) {
        const auto r = test::runCli({"--max-memory", "16M", "font", "--font", "DejaVu Sans", "--size", "9",
                                     "--chars-file", source, "--out-c", folder.file("f.c").string()},
                                    source == "-" ? text : std::string());
        EXPECT_EQ(r.exitCode, 1) << source << ' ' << r.err;
        EXPECT_NE(r.err.find("not enough memory for this job: a character text of 4 MB needs about"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(folder.file("f.c")));
    }
    // Within the limit the same text makes its font.
    const auto r = test::runCli({"--max-memory", "64M", "font", "--font", "DejaVu Sans", "--size", "9", "--chars-file",
                                 folder.file("chars.txt").string(), "--out-c", folder.file("f.c").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

} // namespace
