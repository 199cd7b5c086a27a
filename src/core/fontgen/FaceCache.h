// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dotwerk {

// What the font configuration answered in earlier runs, kept in a small file in the user's cache
// folder: reading fontconfig's configuration takes longer than drawing a small font, and the command
// line starts afresh for every font. The answers hold only while every file and folder the
// configuration came from (its files, their folders, the font folders, the user's font settings,
// present or absent) is as it was and the environment that steers fontconfig is the same; anything
// else and the file is ignored, and written anew after the next lookup.
class FaceCache {
public:
    // $XDG_CACHE_HOME/dotwerk/font-faces, else ~/.cache/dotwerk/font-faces; empty without a home.
    static std::filesystem::path defaultFile();

    // The environment that steers fontconfig's answers, as one line.
    static std::string environmentLine();

    // Reads the file; nothing is known when it is missing, damaged, or anything it watches changed.
    explicit FaceCache(std::filesystem::path file);

    std::optional<std::string> find(const std::string& key) const;

    // Adds an answer and writes the file (without waiting for the disk: it is only a cache). The
    // watched paths are those the answer depends on; they replace the watched set when the file held
    // nothing valid. Nothing is written when a watched file changed in the last seconds, as its
    // change might not show in its time stamp yet.
    void remember(const std::string& key, const std::string& value, const std::vector<std::string>& watched);

    bool valid() const { return valid_; }

private:
    std::filesystem::path file_;
    bool valid_ = false;
    std::vector<std::string> watched_;
    std::map<std::string, std::string> entries_;
};

} // namespace dotwerk
