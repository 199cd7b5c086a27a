// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/SettingsStore.h"

#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace dotwerk {

// File layout: one value a line, "t:<name>=<text>" or "n:<name>=<number>", with backslash, CR and
// LF in texts escaped as \\, \r and \n. Names compare without letter case, as registry names do.
// Other lines are no values; they are kept as they are when the file is written.

namespace {

std::string escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\0') out += "\\0"; // a NUL byte in the file would make it unreadable
        else out += c;
    }
    return out;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == '0' ? '\0' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Entry {
    char kind;         // 't', 'n', or 0 for a line that is no value
    std::string name;
    std::string value; // escaped form; the whole line for kind 0
};

std::vector<Entry> parse(const std::string& text) {
    std::vector<Entry> entries;
    for (const auto& line : splitLines(text)) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const auto eq = line.find('=', 2);
        if (line.size() < 3 || line[1] != ':' || (line[0] != 't' && line[0] != 'n') || eq == std::string::npos)
            entries.push_back({0, {}, line});
        else
            entries.push_back({line[0], line.substr(2, eq - 2), line.substr(eq + 1)});
    }
    return entries;
}

// A line no version of this program wrote: values keep their NUL bytes escaped.
bool isDamaged(const std::string& line) { return line.find('\0') != std::string::npos; }

// The file's lines split into those in use and the damaged ones (with their numbers from 1).
struct SortedLines {
    std::string good;
    std::string bad;
    std::vector<int> badNumbers;
};
SortedLines sortLines(const std::string& text) {
    SortedLines sorted;
    int number = 0;
    for (const auto& line : splitLines(text)) {
        ++number;
        if (isDamaged(line)) {
            sorted.bad += line + "\n";
            sorted.badNumbers.push_back(number);
        } else {
            sorted.good += line + "\n";
        }
    }
    return sorted;
}

bool holdsAValue(const std::string& text) {
    const auto entries = parse(text);
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.kind != 0; });
}

// Text that no version of this program wrote: lines of which none is a value.
bool isForeign(const std::string& text) { return !parse(text).empty() && !holdsAValue(text); }

std::string numberList(const std::vector<int>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size() && i < 10; ++i)
        out += (i ? ", " : "") + std::to_string(numbers[i]);
    if (numbers.size() > 10) out += ", ...";
    return out;
}

struct SetAsideNotices {
    std::mutex mutex;
    SettingsStore::SetAsideListener listener;
    std::vector<SettingsStore::SetAside> pending;
};

SetAsideNotices& notices() {
    static SetAsideNotices instance;
    return instance;
}

void reportSetAside(const SettingsStore::SetAside& setAside) {
    std::fprintf(stderr, "%s\n", setAside.line.c_str());
    std::fflush(stderr);
    SettingsStore::SetAsideListener listener;
    {
        auto& n = notices();
        const std::lock_guard lock(n.mutex);
        if (!n.listener) {
            n.pending.push_back(setAside);
            return;
        }
        listener = n.listener;
    }
    listener(setAside);
}

// The first of "<name>.bad", "<name>.bad2"... where nothing is; nothing when all are taken.
std::optional<std::filesystem::path> freeAsidePath(const std::filesystem::path& file) {
    for (int n = 1; n < 1000; ++n) {
        auto target = file;
        target += n == 1 ? std::string(".bad") : ".bad" + std::to_string(n);
        std::error_code ec;
        // Anything there, or a path whose state is unknown, may be an earlier copy: never replace it.
        if (std::filesystem::symlink_status(target, ec).type() == std::filesystem::file_type::not_found) return target;
    }
    return std::nullopt;
}

// Moves the file to the first free "<name>.bad", "<name>.bad2"...; the new path, or nothing.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    const auto target = freeAsidePath(file);
    if (!target) return std::nullopt;
    std::error_code ec;
    std::filesystem::rename(file, *target, ec);
    if (ec) return std::nullopt;
    return target;
}

bool validName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("=\r\n\0", 4)) == std::string_view::npos;
}

} // namespace

void SettingsStore::setSetAsideListener(SetAsideListener listener) {
    std::vector<SetAside> pending;
    {
        auto& n = notices();
        const std::lock_guard lock(n.mutex);
        n.listener = std::move(listener);
        if (!n.listener) return;
        pending.swap(n.pending);
        listener = n.listener;
    }
    for (const auto& setAside : pending) listener(setAside);
}

std::optional<std::string> SettingsStore::load() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(file_, ec);
    if (status.type() == fs::file_type::not_found) return std::string();
    std::string why;
    if (auto text = readFileText(file_, kMaxFileBytes)) {
        const SortedLines lines = sortLines(*text);
        if (lines.badNumbers.empty() && !isForeign(*text)) return text;
        if (!lines.badNumbers.empty() && holdsAValue(lines.good))
            return setAsideLines(lines.good, lines.bad, lines.badNumbers);
        why = "it holds no settings";
    } else if (ec || status.type() != fs::file_type::regular) {
        why = "it is not a readable file";
    } else if (fs::file_size(file_, ec) > kMaxFileBytes && !ec) {
        why = "it is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB";
    } else {
        if (fs::status(file_, ec).type() == fs::file_type::not_found) return std::string(); // gone meanwhile
        why = "it cannot be read";
    }
    const auto target = moveAside(file_);
    if (!target) {
        if (fs::status(file_, ec).type() == fs::file_type::not_found) return std::string();
        return std::nullopt;
    }
    reportSetAside({file_, *target, why,
                    "Dotwerk: the settings file " + file_.string() + " could not be used (" + why +
                        "); it was moved to " + target->string() + " and the default settings are used."});
    return std::string();
}

std::string SettingsStore::setAsideLines(const std::string& good, const std::string& bad,
                                        const std::vector<int>& numbers) const {
    // The damaged lines go to a file of their own first, so that nothing is lost when the store
    // cannot be rewritten; until it is, the good lines are read from the file as it is.
    const auto target = freeAsidePath(file_);
    try {
        if (!target) return good;
        writeFileAtomically(*target, bad);
        writeFileAtomically(file_, good);
    } catch (...) {
        return good;
    }
    const std::string count = numbers.size() == 1 ? "line " : "lines ";
    reportSetAside({file_, *target, "damaged " + count + numberList(numbers),
                    "Dotwerk: the settings file " + file_.string() + " had damaged " + count + numberList(numbers) +
                        (numbers.size() == 1 ? "; it was" : "; they were") + " moved to " + target->string() + " and the other settings are in use.",
                    numbers});
    return good;
}

bool SettingsStore::read(std::string_view name, Kind kind, std::string& value) const {
    if (!validName(name)) return false;
    const auto text = load();
    if (!text) return false;
    for (const auto& entry : parse(*text)) {
        if (entry.kind == 0 || !equalsNoCase(entry.name, name)) continue;
        if (entry.kind != (kind == Kind::Text ? 't' : 'n')) return false;
        value = unescape(entry.value);
        return true;
    }
    return false;
}

bool SettingsStore::write(std::string_view name, Kind kind, std::string_view value) const {
    if (!validName(name)) return false;
    try {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        const auto text = load();
        if (!text) return false; // a file that can be neither read nor moved aside stays as it is
        auto entries = parse(*text);
        const char k = kind == Kind::Text ? 't' : 'n';
        bool replaced = false;
        for (auto& entry : entries) {
            if (entry.kind != 0 && equalsNoCase(entry.name, name)) {
                entry = {k, std::string(name), escape(value)};
                replaced = true;
                break;
            }
        }
        if (!replaced) entries.push_back({k, std::string(name), escape(value)});
        std::string out;
        for (const auto& entry : entries)
            out += entry.kind == 0 ? entry.value + "\n"
                                   : std::string(1, entry.kind) + ":" + entry.name + "=" + entry.value + "\n";
        if (out.size() > kMaxFileBytes) return false; // the next read could not take it
        writeFileAtomically(file_, out);
        return true;
    } catch (...) {
        return false;
    }
}

std::int32_t SettingsStore::readInt(std::string_view name, std::int32_t fallback) const {
    std::string value;
    if (!read(name, Kind::Text, value)) return fallback;
    return parseInt32Or(value, fallback);
}

std::string SettingsStore::readText(std::string_view name, std::string_view fallback) const {
    std::string value;
    if (!read(name, Kind::Text, value)) return std::string(fallback);
    return value;
}

bool SettingsStore::readBool(std::string_view name, bool fallback) const {
    std::string value;
    if (!read(name, Kind::Number, value)) return fallback;
    const auto number = parseInt32(value);
    if (!number) return fallback;
    return *number != 0;
}

bool SettingsStore::writeInt(std::string_view name, std::int32_t value) const {
    return write(name, Kind::Text, std::to_string(value));
}

bool SettingsStore::writeText(std::string_view name, std::string_view value) const {
    return write(name, Kind::Text, value);
}

bool SettingsStore::writeBool(std::string_view name, bool value) const {
    return write(name, Kind::Number, value ? "1" : "0");
}

bool SettingsStore::writeNumber(std::string_view name, std::uint32_t value) const {
    return write(name, Kind::Number, std::to_string(std::int32_t(value)));
}

} // namespace dotwerk
