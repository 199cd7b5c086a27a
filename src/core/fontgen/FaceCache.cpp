// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FaceCache.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dotwerk {

namespace fs = std::filesystem;

namespace {

// The file must begin with exactly this line; any other first line makes the constructor ignore
// the whole file, and the next remember writes it anew.
constexpr const char* kFirstLine = "dotwerk font faces 1";
// remember skips writing while the newest modification time among the watched paths is less than
// this many seconds old.
constexpr long kSettleSeconds = 2;

// Keys, values and paths on one line each: tab, line ends and the escape itself written as %XX.
std::string escape(const std::string& text) {
    // Only percent, tab, LF and CR change, each to a percent and two upper-case hex digits (a tab
    // becomes %09, a percent %25), so no field holds a tab that splitTabs cuts at or a line end
    // that getline stops at.
    std::string out;
    for (const char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(unsigned char)c >> 4];
            out += hex[(unsigned char)c & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Accepts only what escape writes: a percent too near the end, or followed by a lower-case or
// non-hex digit, gives none, and the constructor then drops the whole file.
std::optional<std::string> unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // With "%41" i is 0 and the size 3, so both digits exist; with "%4" the check fails.
        if (i + 2 >= text.size()) return std::nullopt;
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int high = digit(text[i + 1]), low = digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

// A path's state as a line: missing, or its identity, size and both change times.
std::string stateOf(const std::string& path, long* newest = nullptr) {
    struct stat st {};
    // A missing path reads as "-", so a path that appears later also counts as changed; newest
    // only grows for paths that exist.
    if (::stat(path.c_str(), &st) != 0) return "-";
    if (newest) *newest = std::max(*newest, long(st.st_mtim.tv_sec));
    std::ostringstream out;
    // The status change time moves even when the modification time is set back, so both are kept
    // with device, inode, mode and size.
    out << st.st_dev << ':' << st.st_ino << ':' << st.st_mode << ':' << st.st_size << ':' << st.st_mtim.tv_sec << '.'
        << st.st_mtim.tv_nsec << ':' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec;
    return out.str();
}

// Cuts at every tab: "w\tpath\tstate" gives three parts, a line without a tab one part, a trailing
// tab an empty last part.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

} // namespace

fs::path FaceCache::defaultFile() {
    // Only absolute values count; a relative or empty XDG_CACHE_HOME falls back to HOME, and an
    // empty result makes the cache neither read nor write.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return fs::path(cache) / "dotwerk" / "font-faces";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return fs::path(home) / ".cache" / "dotwerk" / "font-faces";
    return {};
}

std::string FaceCache::environmentLine() {
    // What fontconfig reads from the environment: where its configuration and the user's files are,
    // and the languages that order its substitutes.
    static const char* const names[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG",
                                        "LC_ALL",          "LC_CTYPE",        "LANG",               "LANGUAGE",
                                        "HOME",            "XDG_CONFIG_HOME", "XDG_DATA_HOME",      "XDG_CACHE_HOME",
                                        "XDG_DATA_DIRS",   "FC_PRIVATE_CONF"};
    std::string line;
    for (const char* name : names) {
        line += name;
        // An unset variable gives "NAME" and one set to empty "NAME=", so the two count as
        // different environments.
        if (const char* value = std::getenv(name)) line += "=" + std::string(value);
        line += '\n';
    }
    // Escaping turns the line ends into %0A, so the whole list fits on the file's single "env"
    // line.
    return escape(line);
}

FaceCache::FaceCache(fs::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    // Every early return leaves valid_ false and the maps empty, so find answers nothing.
    if (!in || !std::getline(in, line) || line != kFirstLine) return;
    if (!std::getline(in, line) || line != "env\t" + environmentLine()) return;
    std::vector<std::string> watched;
    std::map<std::string, std::string> entries;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        const std::vector<std::string> parts = splitTabs(line);
        // Each record needs exactly three fields: kind, path or key, and state or value.
        if (parts.size() != 3) return;
        const auto first = unescape(parts[1]);
        if (!first) return;
        if (parts[0] == "w") {
            if (stateOf(*first) != parts[2]) return; // changed since: everything else may have too
            watched.push_back(*first);
        } else if (parts[0] == "e") {
            const auto value = unescape(parts[2]);
            if (!value) return;
            entries[*first] = *value;
        } else {
            return;
        }
    }
    // Without the "end" line the file was written only in part; lines after "end" are never read.
    if (!ended) return; // cut short
    valid_ = true;
    watched_ = std::move(watched);
    entries_ = std::move(entries);
}

std::optional<std::string> FaceCache::find(const std::string& key) const {
    if (!valid_) return std::nullopt;
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void FaceCache::remember(const std::string& key, const std::string& value, const std::vector<std::string>& watched) {
    if (file_.empty()) return;
    // When nothing valid was read, the new watched paths start the set afresh.
    if (!valid_) {
        entries_.clear();
        watched_.clear();
    }
    for (const std::string& path : watched)
        if (std::find(watched_.begin(), watched_.end(), path) == watched_.end()) watched_.push_back(path);
    entries_[key] = value;
    valid_ = true;

    long newest = 0;
    std::ostringstream text;
    text << kFirstLine << '\n' << "env\t" << environmentLine() << '\n';
    // Every watched path is stat'ed again now, so the file records their states as of this write.
    for (const std::string& path : watched_) text << "w\t" << escape(path) << '\t' << stateOf(path, &newest) << '\n';
    for (const auto& [k, v] : entries_) text << "e\t" << escape(k) << '\t' << escape(v) << '\n';
    text << "end\n";
    // With no existing watched path newest stays 0 and the file is written; the answer stays in
    // memory either way.
    if (std::time(nullptr) - newest < kSettleSeconds) return;

    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    if (error) return;
    std::string temporary = file_.string() + ".tmp-XXXXXX";
    // mkostemp fills in the XXXXXX with a unique name and creates the file, so concurrent runs
    // never share a temporary.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return;
    const std::string bytes = text.str();
    std::size_t done = 0;
    // write may take fewer bytes than asked; the loop resumes at done until all are out or a call
    // fails.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
    // rename replaces the file in one step, so a reader sees the old file or the new one whole; on
    // a short write or failed rename the temporary is removed.
    if (done != bytes.size() || ::rename(temporary.c_str(), file_.c_str()) != 0) ::unlink(temporary.c_str());
}

} // namespace dotwerk
