// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// The per-user store in which every window remembers its choices. One file; each value is kept with
// its kind (a text or a 32-bit number) so that the read rules hold:
//   integer: stored as decimal text; the default when the text is no whole number;
//   text:    the text as stored, also when empty;
//   boolean: stored as a number; true for any non-zero number.
// A value stored in the other kind reads as the default. Every operation reads or writes the file
// anew, nothing is cached; writes replace the file atomically. Failures never reach the user: a read
// gives the default, a write gives false. An empty name reads as the default and writes nothing.
//
// A store file that exists but cannot be taken as a whole (larger than kMaxFileBytes, unreadable, not
// a file, or holding no settings at all) is never overwritten: the first operation that meets it moves
// it aside to "<name>.bad" (".bad2", ".bad3"... when that is taken), reports one line on stderr and to
// the set-aside listener, and goes on as if there were no file. When it cannot be moved, reads give
// the defaults and writes give false. Lines of the file that are no value are kept as they are.
// A file of which only some lines are damaged (binary bytes) keeps its good lines in use: the damaged
// lines alone are written to the "<name>.bad" file and taken out of the store, and reported the same way.
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }

    std::int32_t readInt(std::string_view name, std::int32_t fallback) const;
    std::string readText(std::string_view name, std::string_view fallback) const;
    bool readBool(std::string_view name, bool fallback) const;

    bool writeInt(std::string_view name, std::int32_t value) const;
    bool writeText(std::string_view name, std::string_view value) const;
    bool writeBool(std::string_view name, bool value) const;

    // For tests and tools: store a value of the number kind directly.
    bool writeNumber(std::string_view name, std::uint32_t value) const;

    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    // A store file that was moved aside: where it was, where it is now, why, and the line that
    // stderr got.
    struct SetAside {
        std::filesystem::path file;
        std::filesystem::path movedTo;
        std::string reason;
        std::string line;
        std::vector<int> badLines; // numbers (from 1) of the lines set aside; empty: the whole file
    };
    // Receives each store file moved aside, in the thread that met it. Those reported before a
    // listener was set are handed to it at once. An empty function clears it.
    using SetAsideListener = std::function<void(const SetAside&)>;
    static void setSetAsideListener(SetAsideListener listener);

private:
    enum class Kind { Text, Number };
    bool read(std::string_view name, Kind kind, std::string& value) const;
    bool write(std::string_view name, Kind kind, std::string_view value) const;
    // The file's text; empty when there is no file (or it was just moved aside); nothing when a file
    // is there that can be neither read nor moved.
    std::optional<std::string> load() const;
    // Writes the damaged lines aside and the good ones back; gives the good ones.
    std::string setAsideLines(const std::string& good, const std::string& bad, const std::vector<int>& numbers) const;

    std::filesystem::path file_;
};

} // namespace dotwerk
