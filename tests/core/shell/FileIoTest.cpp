// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/FileIoTesting.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dotwerk;
using test::readBytes;
using test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Bytes that differ from one 4 KB page to the next, so a piece written twice, left out or put in
// the wrong place shows.
std::string patterned(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4096 + seed) & 0xFF);
    return bytes;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Large files go to the disk in pieces of 512 KB: sizes on both sides of a piece's edge arrive
// whole, written alone or as a set, over old files and as new ones.
TEST(WriteFiles, EverySizeArrivesWhole) {
    const std::size_t piece = 512 * 1024;
    const std::vector<std::size_t> sizes = {0, 1, piece - 1, piece, piece + 1, 3 * piece + 4097};
    test::TempFolder folder;
    std::vector<FileContent> set;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const fs::path path = folder.file("set" + std::to_string(i));
        if (i % 2) writeBytes(path, "old");
        set.push_back({path, patterned(sizes[i], unsigned(i))});
    }
    writeFilesAtomically(set);
    for (const auto& file : set)
        EXPECT_TRUE(readBytes(file.path) == file.content) << file.path << ", " << file.content.size() << " bytes";

    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const fs::path path = folder.file("alone" + std::to_string(i));
        if (i % 2) writeBytes(path, "old");
        const std::string content = patterned(sizes[i], unsigned(i) + 100);
        writeFileAtomically(path, content);
        EXPECT_TRUE(readBytes(path) == content) << path << ", " << content.size() << " bytes";
    }
    EXPECT_EQ(namesIn(folder.path()).size(), 2 * sizes.size()) << "a temporary file was left";
}

// All the files of a set are written before any is flushed; one that fails, while it is made or in
// the middle of its bytes, takes back the ones written before it, and no target changes.
TEST(WriteFiles, AFailingFileLeavesEveryTargetAsItWas) {
    struct Case {
        const char* what;
        std::string secondName;
        rlim_t sizeLimit; // RLIM_INFINITY for none
    };
    const std::vector<Case> cases = {
        {"its folder is missing", "missing/b.h", RLIM_INFINITY},
        {"it grows over the file size limit", "b.h", 1536 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        writeBytes(folder.file("a.c"), "old a");
        writeBytes(folder.file("c.c"), "old c");
        const std::vector<std::string> before = namesIn(folder.path());
        const std::vector<FileContent> set = {{folder.file("a.c"), patterned(1024 * 1024, 1)},
                                              {folder.file(c.secondName), patterned(2 * 1024 * 1024, 2)},
                                              {folder.file("c.c"), "new c"}};
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit limited = old;
        limited.rlim_cur = std::min(c.sizeLimit, old.rlim_max);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        std::string message;
        try {
            writeFilesAtomically(set);
        } catch (const DotwerkError& e) {
            message = e.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_NE(message.find("Unable to write to " + folder.file(c.secondName).string()), std::string::npos)
            << message;
        EXPECT_EQ(readBytes(folder.file("a.c")), "old a");
        EXPECT_EQ(readBytes(folder.file("c.c")), "old c");
        EXPECT_EQ(namesIn(folder.path()), before);
    }
}

namespace {

int g_signalAfterFirstRename = 0;

void signalAfterFirstRename(std::size_t index) {
    if (index == 0) ::raise(g_signalAfterFirstRename);
}

} // namespace

// A signal that comes between two renames of a set: SIGINT, SIGTERM and SIGHUP leave every target as
// it was (the replaced one put back, the new one gone) and nothing else behind. SIGKILL cannot be
// caught: what it leaves (a temporary file, the backups) goes at the next write to those targets,
// except what a running writer still holds and files that only look alike.
TEST(WriteFiles, ASignalBetweenTwoRenamesLeavesAllOldAndNoLitter) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        test::TempFolder folder;
        writeBytes(folder.file("a.c"), "old a");
        writeBytes(folder.file("a.h"), "old h");
        writeBytes(folder.file("a.c.tmp-notours"), "x");
        writeBytes(folder.file("b.c.tmp-AbC123"), "x");
        const std::vector<std::string> before = namesIn(folder.path());
        const std::vector<FileContent> set = {
            {folder.file("a.c"), "new a"}, {folder.file("a.h"), "new h"}, {folder.file("n.c"), "new n"}};
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_signalAfterFirstRename = sig;
            setAfterRenameHookForTesting(signalAfterFirstRename);
            try {
                writeFilesAtomically(set);
            } catch (...) {
            }
            ::_exit(3); // not reached: the signal ends it
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        if (sig != SIGKILL) {
            EXPECT_EQ(readBytes(folder.file("a.c")), "old a");
            EXPECT_EQ(readBytes(folder.file("a.h")), "old h");
            EXPECT_EQ(namesIn(folder.path()), before);
            continue;
        }
        EXPECT_GT(namesIn(folder.path()).size(), before.size() + 1) << "SIGKILL leaves litter";
        // A writer that is still at work holds its temporary file.
        writeBytes(folder.file("a.h.tmp-Held01"), "being written");
        const int held = ::open(folder.file("a.h.tmp-Held01").c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_SH), 0);
        writeFilesAtomically(set);
        ::close(held);
        for (const auto& file : set)
            EXPECT_EQ(readBytes(file.path), file.content);
        std::vector<std::string> expected = before;
        expected.insert(expected.end(), {"a.h.tmp-Held01", "n.c"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(namesIn(folder.path()), expected);
    }
}
