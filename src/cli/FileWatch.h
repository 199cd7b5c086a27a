// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace dotwerk::cli {

// Watches files for changes with inotify. The folders are watched rather than the files, so that an
// editor that saves by writing a new file and renaming it over the old one is seen as well.
class FileWatch {
  public:
    // Throws DotwerkError when the system gives no inotify instance.
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Adds the folders of these files (already watched folders are kept).
    void watch(const std::vector<std::filesystem::path>& files);
    // Blocks until a file in a watched folder is written and closed or moved into place; returns
    // every such file (absolute, normalised), gathered until the folder has been quiet for quietMs,
    // so that one save is one change.
    std::set<std::filesystem::path> waitForChanges(int quietMs = 150);

  private:
    int fd_ = -1;
    std::map<int, std::filesystem::path> folders_;
};

// The absolute, normalised form of a path, as waitForChanges reports it.
std::filesystem::path watchedForm(const std::filesystem::path& path);

} // namespace dotwerk::cli
