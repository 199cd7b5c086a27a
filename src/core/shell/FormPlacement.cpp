// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/FormPlacement.h"

#include "core/shell/IniFile.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <cctype>

namespace dotwerk {

namespace {

// Value names in the order of the StoredPlacement fields, so read() fills values[0..3] as width,
// height, top and left.
constexpr const char* kValueNames[] = {"Width", "Height", "Top", "Left"};

// Empty when the value was absent; otherwise whatever parseInt32 makes of the text.
std::optional<std::int32_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return parseInt32(*text);
}

} // namespace

namespace {

// The area two rectangles share, or 0 when they only touch or lie apart. Example: {0,0,100,100}
// and {50,50,100,100} give l=50, t=50, r=100, bottom=100, so 50*50=2500.
long long overlap(const WindowRect& a, const WindowRect& b) {
    // 64-bit sums: stored values may be anything a 32-bit number holds.
    const long long l = std::max<long long>(a.left, b.left);
    const long long t = std::max<long long>(a.top, b.top);
    const long long r = std::min<long long>(0LL + a.left + a.width, 0LL + b.left + b.width);
    const long long bottom = std::min<long long>(0LL + a.top + a.height, 0LL + b.top + b.height);
    return l < r && t < bottom ? (r - l) * (bottom - t) : 0;
}

// Moved (never resized) so that it lies wholly on the screen; one larger than the screen keeps its
// top-left corner on it, so that the title bar and the first controls stay reachable.
WindowRect movedOnto(WindowRect rect, const WindowRect& screen) {
    // Clamps one axis: the start may range from the screen's start to its end minus the size. With
    // a screen from 0 to 1920, left 1900 and width 400 give clamp(1900, 0, 1520) = 1520, while
    // width 2000 gives 0.
    const auto place = [](int at, int size, int from, int length) {
        if (size >= length) return from;
        return int(std::clamp<long long>(at, from, 0LL + from + length - size));
    };
    rect.left = place(rect.left, rect.width, screen.left, screen.width);
    rect.top = place(rect.top, rect.height, screen.top, screen.height);
    return rect;
}

// The screen the rectangle lies on most; nothing when it touches none.
const WindowRect* mostlyOn(const WindowRect& rect, const std::vector<WindowRect>& screens) {
    // Only an area above 0 counts, so a rectangle that merely touches a screen edge gives nullptr;
    // on equal areas the earlier screen in the list wins.
    const WindowRect* best = nullptr;
    long long bestArea = 0;
    for (const auto& s : screens)
        if (const long long area = overlap(rect, s); area > bestArea) {
            bestArea = area;
            best = &s;
        }
    return best;
}

} // namespace

WindowRect besideField(int outerWidth, int outerHeight, const WindowRect& field, const WindowRect& screen) {
    const WindowRect candidates[] = {
        {field.left + field.width, field.top, outerWidth, outerHeight},  // right
        {field.left, field.top + field.height, outerWidth, outerHeight}, // below
        {field.left - outerWidth, field.top, outerWidth, outerHeight},   // left
        {field.left, field.top - outerHeight, outerWidth, outerHeight},  // above
    };
    // The strict "<" keeps the earlier candidate on a tie, which gives the right, below, left,
    // above preference; bestCover -1 means none is taken yet. Each candidate is moved onto the
    // screen first, so the cover compared is the one after moving.
    WindowRect best{};
    long long bestCover = -1;
    for (const auto& candidate : candidates) {
        const WindowRect placed = movedOnto(candidate, screen);
        const long long cover = overlap(placed, field);
        if (bestCover < 0 || cover < bestCover) {
            best = placed;
            bestCover = cover;
        }
    }
    return best;
}

WindowRect placeWindow(const PlacementRequest& request) {
    const FrameMargins& f = request.frame;
    const int frameWidth = f.left + f.right, frameHeight = f.top + f.bottom;
    // Turns a client rectangle into the outer one that screens are measured against: the corner
    // moves out by the left and top margins, and the size grows by both margins.
    const auto outer = [&](int left, int top, int width, int height) {
        return WindowRect{left - f.left, top - f.top, width + frameWidth, height + frameHeight};
    };
    const StoredPlacement& stored = request.stored;
    // A stored size of 0 or less, or none at all, falls back to the current size.
    int width = stored.width && *stored.width > 0 ? *stored.width : request.currentWidth;
    int height = stored.height && *stored.height > 0 ? *stored.height : request.currentHeight;

    // The screen that will show the window: where its stored place mostly lies, else the home screen.
    const bool storedPlace = stored.left && stored.top;
    const WindowRect* screen = &request.home;
    if (storedPlace)
        if (const WindowRect* on = mostlyOn(outer(*stored.left, *stored.top, width, height), request.screens))
            screen = on;
    // Clipped so the outer size fits the chosen screen, but never below the minimum. A screen
    // width of 1920, a frame of 8+8, a minimum of 400 and a width of 2500 give min(2500, max(400,
    // 1904)) = 1904.
    width = std::min(width, std::max(request.minWidth, screen->width - frameWidth));
    height = std::min(height, std::max(request.minHeight, screen->height - frameHeight));

    WindowRect placed;
    // Looked up again with the clipped size: shrinking from the right and bottom can change which
    // screen the rectangle mostly lies on, or leave it on none, in which case the field or centre
    // rule applies.
    const WindowRect* on =
        storedPlace ? mostlyOn(outer(*stored.left, *stored.top, width, height), request.screens) : nullptr;
    if (on) {
        placed = movedOnto(outer(*stored.left, *stored.top, width, height), *on);
    } else if (request.field) {
        placed = besideField(width + frameWidth, height + frameHeight, *request.field, request.home);
    } else {
        const WindowRect& home = request.home;
        // Centred on the home screen, then moved onto it so that a window larger than the screen
        // keeps its corner there. Home {0,0,1920,1080} with outer width 816 gives left
        // (1920-816)/2 = 552.
        placed = movedOnto({home.left + (home.width - width - frameWidth) / 2,
                            home.top + (home.height - height - frameHeight) / 2, width + frameWidth,
                            height + frameHeight},
                           home);
    }
    // Converts back from the outer rectangle to the client one; the size is the clipped client
    // size.
    return {placed.left + f.left, placed.top + f.top, width, height};
}

FormPlacement::FormPlacement(std::string windowName, std::filesystem::path programFile,
                             std::filesystem::path userStoreFile)
    : windowName_(std::move(windowName)), programFile_(std::move(programFile)),
      userStoreFile_(std::move(userStoreFile)) {
    // Starts out as the program's own INI file, with the type still AppIniName.
    setIniFileName(std::string(kAppIniName));
}

void FormPlacement::setIniFileName(const std::string& name) {
    // Once the type is custom it stays custom here, and the name is then kept as given;
    // setTypeIniName(AppIniName) sets the type first, so that the marker resolves to the program's
    // INI path.
    if (trimBlanks(name) != kAppIniName) type_ = IniNameType::Custom;
    iniFileName_ = type_ == IniNameType::Custom ? name : programIniFile().string();
}

void FormPlacement::setTypeIniName(IniNameType type) {
    type_ = type;
    if (type == IniNameType::AppIniName) setIniFileName(std::string(kAppIniName));
}

std::filesystem::path FormPlacement::programIniFile() const {
    std::string stem = programFile_.stem().string();
    // Lower-cased byte by byte with std::tolower; the cast to unsigned char keeps bytes above 127
    // valid arguments.
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return programFile_.parent_path() / (stem + ".ini");
}

std::string FormPlacement::keyName() const {
    // Custom example: window "Find" with file "a.ini" gives "Find_a.ini".
    return type_ == IniNameType::Custom ? windowName_ + "_" + iniFileName_ : windowName_;
}

StoredPlacement FormPlacement::read() const {
    std::optional<std::string> values[4];
    if (useRegistry_) {
        const SettingsStore store(userStoreFile_);
        // The trailing backslash separates the key from the value name, as in "Find\Width".
        const std::string key = keyName() + "\\";
        // A value that is absent reads as this marker, which no whole number equals.
        for (int i = 0; i < 4; ++i) {
            std::string text = store.readText(key + kValueNames[i], "-");
            if (text != "-") values[i] = std::move(text);
        }
    } else {
        const IniDocument ini = IniDocument::load(iniFileName_);
        for (int i = 0; i < 4; ++i)
            if (ini.hasKey(windowName_, kValueNames[i])) values[i] = ini.readString(windowName_, kValueNames[i], "");
    }
    return {wholeNumber(values[0]), wholeNumber(values[1]), wholeNumber(values[2]), wholeNumber(values[3])};
}

void FormPlacement::save(const WindowRect& rect) const {
    if (useRegistry_) {
        const SettingsStore store(userStoreFile_);
        const std::string key = keyName() + "\\";
        store.writeInt(key + "Width", rect.width);
        store.writeInt(key + "Height", rect.height);
        store.writeInt(key + "Top", rect.top);
        store.writeInt(key + "Left", rect.left);
    } else {
        IniDocument ini = IniDocument::load(iniFileName_);
        // Written as Top, Left, Width, Height because a new key goes to the end of its section, so
        // a fresh section gets them in this order.
        ini.writeInt(windowName_, "Top", rect.top);
        ini.writeInt(windowName_, "Left", rect.left);
        ini.writeInt(windowName_, "Width", rect.width);
        ini.writeInt(windowName_, "Height", rect.height);
        ini.save(iniFileName_);
    }
}

} // namespace dotwerk
