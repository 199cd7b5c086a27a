// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/DisplayPresets.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using dotwerk::test::runCli;

namespace {

// The lines of a text that are wider than the help's 100 columns (UTF-8 counted by characters).
std::string tooWide(const std::string& text) {
    std::istringstream in(text);
    std::string wide;
    for (std::string line; std::getline(in, line);) {
        std::size_t columns = 0;
        // Counts only bytes that are not UTF-8 continuation bytes (10xxxxxx), so each character
        // counts once: "é" is 0xC3 0xA9, and only 0xC3 adds a column.
        for (const char c : line) columns += (c & 0xC0) != 0x80;
        // Collects each offending line with its newline so a failed expectation shows them; an
        // empty result means every line fits.
        if (columns > 100) wide += line + "\n";
    }
    return wide;
}

} // namespace

TEST(Cli, HelpVersionAndBadUsage) {
    const auto help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Each command must appear indented by two spaces and followed by a space, as in the help's
    // command list, so a mention elsewhere in the text does not count.
    for (const char* command : {"font", "mono", "hex", "rgb", "rgb-read", "zor", "build"})
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    EXPECT_NE(help.out.find("new, show, export, import"), std::string::npos) << help.out;

    // The number alone, as the field's tools print it, with the short option as well.
    for (const char* option : {"--version", "-V"}) {
        const auto version = runCli({option});
        EXPECT_EQ(version.exitCode, 0);
        // regex_match must cover the whole output, trailing newline included, so nothing may
        // follow the four dotted numbers.
        EXPECT_TRUE(std::regex_match(version.out, std::regex("dotwerk-cli [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\n")))
            << version.out;
    }

    // Running with no arguments at all is bad usage, exit code 2, just like an unknown command.
    EXPECT_EQ(runCli({}).exitCode, 2);
    const auto unknown = runCli({"frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown command"), std::string::npos);
}

// One layout everywhere: usage, what the command does, grouped options with --help, 100 columns.
TEST(Cli, EveryHelpHasTheOneLayout) {
    const std::vector<std::vector<std::string>> helps = {
        {"--help"},         {"font", "--help"}, {"mono", "--help"},     {"hex", "--help"},
        {"rgb", "--help"},  {"rgb-read", "-h"}, {"zor", "--help"},      {"zor", "export", "--help"},
        {"build", "--help"}};
    for (const auto& args : helps) {
        const auto r = runCli(args);
        const std::string what = args.front();
        ASSERT_EQ(r.exitCode, 0) << what;
        // rfind with position 0 only matches at the start, so the output must begin with the usage
        // line.
        EXPECT_EQ(r.out.rfind("Usage: dotwerk-cli ", 0), 0u) << r.out;
        // An option line for help, two spaces in, with or without the short -h before it.
        EXPECT_TRUE(std::regex_search(r.out, std::regex("\n  (-h, )?--help "))) << r.out;
        // A blank line, then a heading ending in a colon, then an indented option: at least one
        // named group of options.
        EXPECT_TRUE(std::regex_search(r.out, std::regex("\n\n[A-Za-z][^\n]*:\n  -"))) << "no option group: " << r.out;
        EXPECT_EQ(tooWide(r.out), "") << what;
    }
    const auto zor = runCli({"zor", "--help"}).out;
    for (const char* sub : {"zor new:", "zor show:", "zor export:", "zor import:"})
        EXPECT_NE(zor.find(sub), std::string::npos) << sub;

    const auto list = runCli({"mono", "--list-displays"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(tooWide(list.out), "");
}

// The options are read alike by every command: --name=VALUE, the last value wins, and the messages
// of the reader name the option.
TEST(Cli, OptionsAndTheirMessages) {
    const dotwerk::test::TempFolder folder;
    const std::string lxf = folder.file("t.lxf").string();
    // Makes a font holding codes 65 and 66, passing the cell size in the --name=VALUE form.
    ASSERT_EQ(runCli({"zor", "new", "--range", "65-66", "--cell=3x4", "-o", lxf}).exitCode, 0);
    // --code is given twice; only the last value, 66, may be shown, so code 65 must be absent.
    const auto last = runCli({"zor", "show", lxf, "--code", "65", "--code=66"});
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_NE(last.out.find("code 66"), std::string::npos);
    EXPECT_EQ(last.out.find("code 65"), std::string::npos);
    // A font file from stdin.
    const auto fromStdin = runCli({"zor", "show", "-"}, dotwerk::test::readBytes(lxf));
    EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.out, runCli({"zor", "show", lxf}).out);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"mono", "in.png", "--sise", "3x3"}, "unknown option --sise"},
        {{"mono", "in.png", "--sise=3x3"}, "unknown option --sise\n"},
        {{"rgb", "in.png", "-q"}, "unknown option -q"},
        {{"mono", "in.png", "--size"}, "--size needs a value"},
        {{"font", "--range"}, "--range needs a value"},
        {{"mono", "in.png", "--rle=maybe"}, "--rle is a flag: it takes yes or no"},
        {{"zor", "show", lxf, "--code", "300"}, "--code takes a whole number from 0 to 255"},
        {{"build", "a.ini", "b.ini"}, "build takes one MANIFEST"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Every reader message also points to the help of the command that was run.
        EXPECT_NE(r.err.find("(see dotwerk-cli " + c.args[0] + " --help)"), std::string::npos) << r.err;
    }
}
