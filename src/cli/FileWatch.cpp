// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FileWatch.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace dotwerk::cli {

namespace fs = std::filesystem;

// Goes absolute so that a file named relative to the current folder and one reached through its
// full path compare equal in the sets of changed paths; when the current folder cannot be read,
// the path is normalised as given. Normalising is lexical only: "a/./b.png" and "a/b.png" meet,
// but symbolic links are not followed.
fs::path watchedForm(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

// IN_CLOEXEC keeps the descriptor out of any program this process starts with exec.
FileWatch::FileWatch() : fd_(inotify_init1(IN_CLOEXEC)) {
    if (fd_ < 0) throw DotwerkError(std::string("Cannot watch the files (") + std::strerror(errno) + ")");
}

FileWatch::~FileWatch() {
    ::close(fd_);
}

// folders_ maps each watch descriptor back to its folder, so the scan over it skips a folder
// already watched for an earlier file; IN_CLOSE_WRITE and IN_MOVED_TO cover both a save in place
// and a rename over the old file.
void FileWatch::watch(const std::vector<fs::path>& files) {
    for (const auto& file : files) {
        const fs::path folder = watchedForm(file).parent_path();
        bool known = false;
        for (const auto& [wd, watched] : folders_)
            known = known || watched == folder;
        if (known) continue;
        const int wd = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        if (wd < 0)
            throw DotwerkError("Cannot watch the folder " + displayPath(folder) + " (" + std::strerror(errno) + ")");
        folders_[wd] = folder;
    }
}

std::set<fs::path> FileWatch::waitForChanges(int quietMs) {
    std::set<fs::path> changed;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        // Block for the first event, then take more until the folders are quiet.
        const int ready = ::poll(&p, 1, changed.empty() ? -1 : quietMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw DotwerkError(std::string("Cannot watch the files (") + std::strerror(errno) + ")");
        }
        if (ready == 0) return changed;
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) continue;
        // Each record is an inotify_event header followed by len bytes of name; a len of 0 means
        // the event is about the folder itself, and a descriptor not in folders_ is skipped.
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const auto folder = folders_.find(event->wd);
            if (event->len > 0 && folder != folders_.end()) changed.insert(folder->second / event->name);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace dotwerk::cli
