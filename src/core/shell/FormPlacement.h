#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotwerk {

// A window's outer rectangle on the desktop, in pixels.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The four stored placement values of one window; a value that is missing or no whole number is empty.
struct StoredPlacement {
    std::optional<std::int32_t> width;
    std::optional<std::int32_t> height;
    std::optional<std::int32_t> top;
    std::optional<std::int32_t> left;
};

// Where a window goes when it is shown: the stored size, or its current size; the stored position,
// or centred on the primary screen. A stored position that would leave the window wholly off every
// screen (a monitor that has gone) keeps the size but centres the window on the primary screen.
WindowRect restoredPlacement(const StoredPlacement& stored, int currentWidth, int currentHeight,
                             const WindowRect& primaryScreen, const std::vector<WindowRect>& screens);

// Whether the rectangle shares at least one pixel with one of the screens.
bool touchesAnyScreen(const WindowRect& rect, const std::vector<WindowRect>& screens);

// The placement settings of one window and the two stores they may live in.
//
// Per-user form (useRegistry): the values "Width", "Height", "Top", "Left" as decimal texts under the
// key "<window name>" (for a custom file name "<window name>_<file name>") in the program's placement
// store, a settings file named after the program file.
// INI form: the file iniFileName(), section = window name, keys written as "Top", "Left", "Width",
// "Height" in this order.
class FormPlacement {
public:
    static constexpr std::string_view kAppIniName = "[ApplicationExeName.ini]";
    enum class IniNameType { AppIniName, Custom };

    // programFile: the program file's path; userStoreFile: the per-user placement store.
    FormPlacement(std::string windowName, std::filesystem::path programFile, std::filesystem::path userStoreFile);

    const std::string& windowName() const { return windowName_; }

    bool active() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool useRegistry() const { return useRegistry_; }
    void setUseRegistry(bool on) { useRegistry_ = on; }

    // A name other than "[ApplicationExeName.ini]" (blanks at the ends aside) makes the type custom
    // and is kept as given; that name itself stands for the program's own INI file.
    void setIniFileName(const std::string& name);
    const std::string& iniFileName() const { return iniFileName_; }
    void setTypeIniName(IniNameType type);
    IniNameType typeIniName() const { return type_; }

    // The program's own INI file: beside the program file, its name in lower case with the extension
    // "ini" (Tool.exe gives tool.ini, dotwerk gives dotwerk.ini).
    std::filesystem::path programIniFile() const;
    // The key of this window in the per-user store.
    std::string keyName() const;

    // Nothing stored, or a store that cannot be read, gives empty values.
    StoredPlacement read() const;
    // Per-user form: a value that cannot be written is skipped silently. INI form: throws DotwerkError
    // when the file cannot be written.
    void save(const WindowRect& rect) const;

private:
    std::string windowName_;
    std::filesystem::path programFile_;
    std::filesystem::path userStoreFile_;
    bool active_ = true;
    bool useRegistry_ = false;
    IniNameType type_ = IniNameType::AppIniName;
    std::string iniFileName_;
};

} // namespace dotwerk
