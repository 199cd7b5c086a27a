// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dotwerk {

// The font generator's output configuration. One profile is active for the whole run.
struct OutputProfile {
    std::int32_t heightMode = 0;       // 0 "Fixed", 1 "Tighest"; stored and shown only
    std::int32_t widthMode = 0;        // 0 "Fixed", 1 "Tighest"
    std::int32_t interspacePixels = 3; // empty pixels between characters
    std::int32_t spacePixels = 2;      // width of the space character
    std::string type8 = "uint8_t";
    std::string type16 = "uint16_t";
    std::string bitmapsDecl = "const uint8_t {0}Bitmaps[] PROGMEM";
    std::string charInfoDecl = "const FONT_CHAR_INFO {0}Descriptors[] PROGMEM";
    std::string fontInfoDecl = "const FONT_INFO {0} PROGMEM";
    std::vector<std::string> includeBlock; // lines put on top of the generated files

    // The profile as it is at program start (with the start include block).
    static OutputProfile startValues();

    // The numbers brought into what they feed: the modes to 0 or 1 (0 for any other value), the
    // pixel counts to 0..255, the range of their uint8_t fields in the generated font record.
    void clampNumbers();

    friend bool operator==(const OutputProfile&, const OutputProfile&) = default;
};

// Include block lines; texts are Windows-1250 bytes.
std::vector<std::string> startIncludeBlock();
std::vector<std::string> defaultIncludeBlock(); // what "load defaults" puts into the dialog's editor

// Section and key names of the profile file.
inline constexpr const char* kProfileSection = "USTAWIENIA";
inline constexpr const char* kIncludeSection = "owner_settings";
inline constexpr const char* kIncludePrefix = "strings";

// Appends the full path of every file in the folder matching the mask ("*" and "?", letter case
// ignored), folders excluded, in listing order; with subfolders set, then walks each subfolder.
void listFiles(const std::filesystem::path& folder, const std::string& mask, bool withSubfolders,
               std::vector<std::filesystem::path>& out);
// The "*.ini" file names (without folder) of the profile folder, sorted by name so that a stored
// position names the same profile from one run to the next.
std::vector<std::string> listProfiles(const std::filesystem::path& profileFolder);

// Never fails: a missing, unreadable or foreign file gives the missing-key values; numbers are
// clamped (clampNumbers).
OutputProfile loadProfile(const std::filesystem::path& path);
// Writes the profile into the file (other sections and keys stay); the whole file is replaced at
// once, so a failure leaves the old file as it was. Throws DotwerkError("Unable to write to <path>").
void saveProfile(const std::filesystem::path& path, const OutputProfile& profile);
// What a profile file keeps of the profile: the values saving and loading again give back (blanks
// and one pair of quotes around texts dropped, numbers clamped). Two profiles with the same stored
// form are the same file content.
OutputProfile storedForm(const OutputProfile& profile);

// The file name a typed profile name stands for: blanks at both ends dropped, ".ini" added unless it
// ends so. Throws DotwerkError for an empty name or one holding a character no file name may hold
// (the message names it).
std::string profileFileName(const std::string& typed);
// Renames a profile file of the folder; throws DotwerkError when the new name is taken or the
// system refuses. Names are file names without folder.
void renameProfile(const std::filesystem::path& folder, const std::string& from, const std::string& to);
// Deletes a profile file of the folder; throws DotwerkError when the system refuses.
void deleteProfile(const std::filesystem::path& folder, const std::string& name);

std::vector<std::string> readLineList(const std::filesystem::path& path, const std::string& section,
                                      const std::string& prefix);
void writeLineList(const std::filesystem::path& path, const std::string& section, const std::string& prefix,
                   const std::vector<std::string>& lines);

class IniDocument;
std::vector<std::string> readLineList(const IniDocument& ini, const std::string& section, const std::string& prefix);
void writeLineList(IniDocument& ini, const std::string& section, const std::string& prefix,
                   const std::vector<std::string>& lines);

} // namespace dotwerk
