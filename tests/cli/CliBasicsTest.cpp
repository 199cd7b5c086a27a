#include "support/TestSupport.h"

#include <gtest/gtest.h>

using dotwerk::test::runCli;

TEST(Cli, HelpVersionAndBadUsage) {
    const auto help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"font", "mono", "hex", "rgb", "rgb-read", "zor"})
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;

    const auto version = runCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("dotwerk-cli ver.", 0), 0u) << version.out;

    EXPECT_EQ(runCli({}).exitCode, 2);
    const auto unknown = runCli({"frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown command"), std::string::npos);
}
