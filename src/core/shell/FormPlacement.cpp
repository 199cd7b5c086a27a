#include "core/shell/FormPlacement.h"

#include "core/shell/IniFile.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <cctype>

namespace dotwerk {

namespace {

constexpr const char* kValueNames[] = {"Width", "Height", "Top", "Left"};

std::optional<std::int32_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return parseInt32(*text);
}

} // namespace

bool touchesAnyScreen(const WindowRect& rect, const std::vector<WindowRect>& screens) {
    return std::any_of(screens.begin(), screens.end(), [&](const WindowRect& s) {
        // 64-bit sums: stored values may be anything a 32-bit number holds.
        const long long l = std::max<long long>(rect.left, s.left);
        const long long t = std::max<long long>(rect.top, s.top);
        const long long r = std::min<long long>(0LL + rect.left + rect.width, 0LL + s.left + s.width);
        const long long b = std::min<long long>(0LL + rect.top + rect.height, 0LL + s.top + s.height);
        return l < r && t < b;
    });
}

WindowRect restoredPlacement(const StoredPlacement& stored, int currentWidth, int currentHeight,
                             const WindowRect& primaryScreen, const std::vector<WindowRect>& screens) {
    // A stored size is kept within reach of the desktop: a window may be larger than a small screen
    // (its minimum size can be), but not larger than twice the box around all screens. A size that
    // is no size gives the window's own.
    long long deskWidth = primaryScreen.width, deskHeight = primaryScreen.height;
    if (!screens.empty()) {
        long long l = screens[0].left, t = screens[0].top, r = l, b = t;
        for (const auto& s : screens) {
            l = std::min<long long>(l, s.left);
            t = std::min<long long>(t, s.top);
            r = std::max<long long>(r, 0LL + s.left + s.width);
            b = std::max<long long>(b, 0LL + s.top + s.height);
        }
        deskWidth = r - l;
        deskHeight = b - t;
    }
    const auto size = [](std::optional<std::int32_t> value, int current, long long desk) {
        if (!value || *value <= 0) return current;
        return int(std::min<long long>(*value, std::max(1LL, 2 * desk)));
    };
    WindowRect rect;
    rect.width = size(stored.width, currentWidth, deskWidth);
    rect.height = size(stored.height, currentHeight, deskHeight);
    const int centredTop = primaryScreen.top + (primaryScreen.height - rect.height) / 2;
    const int centredLeft = primaryScreen.left + (primaryScreen.width - rect.width) / 2;
    rect.top = stored.top.value_or(centredTop);
    rect.left = stored.left.value_or(centredLeft);
    if (!screens.empty() && !touchesAnyScreen(rect, screens)) {
        rect.top = centredTop;
        rect.left = centredLeft;
    }
    return rect;
}

FormPlacement::FormPlacement(std::string windowName, std::filesystem::path programFile,
                             std::filesystem::path userStoreFile)
    : windowName_(std::move(windowName)), programFile_(std::move(programFile)),
      userStoreFile_(std::move(userStoreFile)) {
    setIniFileName(std::string(kAppIniName));
}

void FormPlacement::setIniFileName(const std::string& name) {
    if (trimBlanks(name) != kAppIniName) type_ = IniNameType::Custom;
    iniFileName_ = type_ == IniNameType::Custom ? name : programIniFile().string();
}

void FormPlacement::setTypeIniName(IniNameType type) {
    type_ = type;
    if (type == IniNameType::AppIniName) setIniFileName(std::string(kAppIniName));
}

std::filesystem::path FormPlacement::programIniFile() const {
    std::string stem = programFile_.stem().string();
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return programFile_.parent_path() / (stem + ".ini");
}

std::string FormPlacement::keyName() const {
    return type_ == IniNameType::Custom ? windowName_ + "_" + iniFileName_ : windowName_;
}

StoredPlacement FormPlacement::read() const {
    std::optional<std::string> values[4];
    if (useRegistry_) {
        const SettingsStore store(userStoreFile_);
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
        ini.writeInt(windowName_, "Top", rect.top);
        ini.writeInt(windowName_, "Left", rect.left);
        ini.writeInt(windowName_, "Width", rect.width);
        ini.writeInt(windowName_, "Height", rect.height);
        ini.save(iniFileName_);
    }
}

} // namespace dotwerk
