#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// Writes the whole content to a temporary file beside the target, then renames it over the target,
// so a failed write never leaves half a file behind. Throws DotwerkError("Unable to write to <path>")
// (with the system's reason appended) when anything fails; the old file then stays as it was.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);
void writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& content);

// Reads a whole file; nothing when it is missing, unreadable, not a regular file or larger than maxBytes.
std::optional<std::string> readFileText(const std::filesystem::path& path,
                                        std::uintmax_t maxBytes = 64u * 1024u * 1024u);

} // namespace dotwerk
