// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dotwerk {

// One setting of an asset, as a manifest line "key = value" or a command line "--key value" holds it.
// A flag is the value "true". Values are UTF-8, as typed on a command line or into a manifest.
struct AssetOption {
    std::string key;
    std::string value;
    friend bool operator==(const AssetOption&, const AssetOption&) = default;
};
using AssetOptions = std::vector<AssetOption>;

// What a command accepts: its options' names (without dashes) and whether each is a flag. The
// command line and the manifest read the same list. "input" is the positional file and "out" is -o.
struct AssetOptionKey {
    const char* key;
    bool flag;
};

// A value that an option does not take: the message names the option (as --key) and the value.
class AssetOptionError : public DotwerkError {
  public:
    explicit AssetOptionError(const std::string& message) : DotwerkError(message) {}
};

// The value of the last option of that key (several give the last, as on a command line).
std::optional<std::string> optionValue(const AssetOptions& options, std::string_view key);
bool optionFlag(const AssetOptions& options, std::string_view key);

// Option values as the commands take them; each throws AssetOptionError naming "--key".
int optionInt(std::string_view key, const std::string& text, int min, int max);
// "WxH", each side 1 to max.
std::pair<int, int> optionSize(std::string_view key, const std::string& text, int max = 65535);
// "X,Y", each 0 to max.
std::pair<int, int> optionPoint(std::string_view key, const std::string& text, int max = 65535);
// "A-B", each min to max.
std::pair<int, int> optionRange(std::string_view key, const std::string& text, int min, int max);
// A text the program keeps in Windows-1250 (names, comments).
std::string optionCp1250(std::string_view key, const std::string& utf8);
// "cp1250" or "utf-8" (also "utf8"): the encoding of a generated text.
TextEncoding optionTextEncoding(std::string_view key, const std::string& text);

std::string sizeText(int width, int height); // "128x64"

// The options as command-line words: "input" first, then "--key value" ("--key" for a flag), "-o
// OUT" last.
std::vector<std::string> assetArguments(const AssetOptions& options);
// One word for a POSIX shell: unchanged when it holds nothing the shell would read, else in quotes.
std::string shellQuote(std::string_view word);
// "dotwerk-cli COMMAND INPUT --key value ... -o OUT", each word quoted as needed.
std::string assetCommandLine(std::string_view command, const AssetOptions& options);

// The manifest lines of a section: "[KIND:NAME]" then "key = value" each.
std::vector<std::string> manifestSectionLines(std::string_view kind, std::string_view name,
                                              const AssetOptions& options);
// The manifest text with the section [KIND:NAME] put in: where a section of that kind and name
// stands its lines are replaced, otherwise the section is added at the end after an empty line.
// Everything else (comments, other sections, line ends) stays as it was.
std::string putManifestSection(std::string_view manifest, std::string_view kind, std::string_view name,
                               const AssetOptions& options);
// The options of the section [KIND:NAME] of a manifest text, in their order; nothing when it has
// no such section.
std::optional<AssetOptions> manifestSection(std::string_view manifest, std::string_view kind,
                                            std::string_view name);

// The name the section [KIND:NAME] can take in the manifest: NAME itself unless a section of another
// kind holds it (names are unique across kinds), then NAME_KIND (and _2, _3, ... after it).
std::string uniqueManifestName(std::string_view manifest, std::string_view kind, std::string name);

// A path as a manifest in `folder` names it: relative to the folder, with forward slashes.
std::string manifestPath(const std::filesystem::path& file, const std::filesystem::path& folder);
// The options whose keys name files (input, out, ...): absolute paths made relative to the
// manifest's folder, relative ones kept (they already name a place beside the manifest); `isPath`
// tells which keys they are.
AssetOptions optionsForManifest(AssetOptions options, const std::filesystem::path& folder,
                                bool (*isPath)(std::string_view key));

// The keys that name files, for every kind of asset.
bool isAssetPathKey(std::string_view key);

} // namespace dotwerk
