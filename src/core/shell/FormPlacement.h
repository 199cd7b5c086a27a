// SPDX-License-Identifier: GPL-3.0-or-later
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

// The frame the window manager draws around a window, in pixels on each side.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What decides where a window goes when it is shown.
struct PlacementRequest {
    StoredPlacement stored;
    int currentWidth = 0; // the window's own size, without its frame
    int currentHeight = 0;
    int minWidth = 0; // a window is never made smaller than this, even on a smaller screen
    int minHeight = 0;
    FrameMargins frame;
    std::vector<WindowRect> screens; // the usable area of each screen
    WindowRect home;                 // the usable area of the screen that holds the window's owner
    // The area of the owner the window serves (a text box, a grid), in screen pixels: a window
    // without a stored place goes beside it rather than over it.
    std::optional<WindowRect> field;
};

// Where a window goes when it is shown (its own rectangle, without the frame). The stored size, or
// its current size, never larger than the screen that shows it (frame included); the stored
// position moved wholly onto the screen it mostly lies on. Without a stored position, or with one
// off every screen (a monitor that has gone), the window goes beside the field on the home screen,
// where it covers least of it, or, without a field, to the middle of the home screen.
WindowRect placeWindow(const PlacementRequest& request);

// The position on the screen (frame included) at which a window of that outer size covers least of
// the field: right of it, below, left or above, each moved wholly onto the screen, in that order of
// preference when they cover the same.
WindowRect besideField(int outerWidth, int outerHeight, const WindowRect& field, const WindowRect& screen);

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
