// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dotwerk {

// Writes the whole content to a uniquely named temporary file beside the target, flushes it to the
// disk and renames it over the target, so a failed or interrupted write never leaves half a file
// behind and never leaves its temporary file (also not on SIGINT, SIGTERM or SIGHUP). A symbolic link
// is written through: its final target is replaced, the link stays. The old file's permissions are
// kept. A read-only file is refused. Devices, FIFOs and /dev/stdout are written in place.
// Throws DotwerkError("Unable to write to <path> (reason)") when anything fails; the old file then
// stays as it was.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);
void writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& content);

// Writes several files as one: every file is first written to its temporary file, and only when
// all of them are complete are they renamed over their targets. A failure leaves every target as it
// was (devices and FIFOs, written in place, come last).
struct FileContent {
    std::filesystem::path path;
    std::string content;
};
void writeFilesAtomically(const std::vector<FileContent>& files);

// Reads a whole file; nothing when it is missing, unreadable, not a regular file or larger than maxBytes.
std::optional<std::string> readFileText(const std::filesystem::path& path,
                                        std::uintmax_t maxBytes = 64u * 1024u * 1024u);

// Reads a whole input file; throws DotwerkError naming the reason: not found, a folder, not a
// regular file (a FIFO or a device, which could block for ever), larger than maxBytes, unreadable.
// The check comes before the file is opened, so a FIFO never blocks.
std::string readInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

// Frees memory from new[] (mapped 0) or a mapping of that many bytes.
struct InputRelease {
    std::size_t mapped = 0;
    void operator()(char* p) const;
};
// The bytes of a whole input file. Checks and throws as readInputFile does.
struct InputBytes {
    std::unique_ptr<char[], InputRelease> data;
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};
InputBytes readInputBytes(const std::filesystem::path& path, std::uintmax_t maxBytes);

// Why a path cannot be read as an input file, as the end of a sentence ("is a folder", "was not
// found", ...); nothing when it is a regular file.
std::optional<std::string> inputProblem(const std::filesystem::path& path);

// What a path names, to tell whether two names are one file: the device and inode of a regular file
// that exists (whatever links or folders lead to it), otherwise the absolute path the name resolves to
// (a dangling symbolic link followed to what it names). A device, FIFO or folder is no file to
// compare: identity() is empty for it.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0, inode = 0;
    std::string resolved; // when it does not exist; empty: not a file to compare
    bool comparable() const { return exists || !resolved.empty(); }
};
FileIdentity fileIdentity(const std::filesystem::path& path);
// True when both name the same file (never for what is not comparable).
bool sameFile(const FileIdentity& a, const FileIdentity& b);

// The display form of a path in messages: the bytes as they are when they are valid UTF-8, else
// with each bad byte written as \xNN so the message stays readable and the name stays exact.
std::string displayPath(const std::filesystem::path& path);

} // namespace dotwerk
