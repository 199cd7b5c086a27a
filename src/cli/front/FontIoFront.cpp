// The quick front's fonts: drawn with FreeType where that gives the GUI's pixels exactly; everything
// else goes to the full program.

#include "cli/FontIo.h"

#include "core/fontgen/FreeTypeRenderer.h"

#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <string_view>

extern char** environ;

namespace dotwerk::cli {

namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The locale of a category as the C library and the GUI libraries look it up: LC_ALL, the category's
// own variable, LANG; "C" when none is set.
bool localeIsC(const char* category) {
    std::string_view name = variable("LC_ALL");
    if (name.empty()) name = variable(category);
    if (name.empty()) name = variable("LANG");
    if (name.empty()) return true;
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    return base == "C" || base == "POSIX";
}

// Only the C locale's short date is known here. The shaping of the GUI libraries may take the language
// from the character locale, and a font may draw letters its own way for a language.
bool dateLocaleIsC() {
    return localeIsC("LC_TIME");
}
bool localesAreC() {
    return dateLocaleIsC() && localeIsC("LC_CTYPE");
}

// The GUI libraries draw fonts off screen the way FreeType does here. On a display they may scale
// or hint differently, and their own settings may change the drawing: such runs are theirs.
bool drawsOffScreenAsUsual() {
    const std::string_view platform = variable("QT_QPA_PLATFORM");
    if (platform.empty()) {
        if (!variable("DISPLAY").empty() || !variable("WAYLAND_DISPLAY").empty()) return false;
    } else if (platform != "offscreen") {
        return false;
    }
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view setting(*entry);
        if (setting.rfind("QT_", 0) == 0 && setting.rfind("QT_QPA_PLATFORM=", 0) != 0) return false;
    }
    return true;
}

} // namespace

std::unique_ptr<TextRenderer> openFontRenderer(const FontChoice& font, bool named, const std::string& text,
                                               const std::string& charList) {
    // The default font is whatever the GUI's database substitutes for it.
    if (!named || !localesAreC() || !drawsOffScreenAsUsual()) throw FullProgramNeeded{};
    auto renderer = FreeTypeRenderer::open(font);
    if (!renderer || !renderer->covers(text) || !renderer->covers(charList)) throw FullProgramNeeded{};
    return renderer;
}

std::string fontTimestamp() {
    if (!dateLocaleIsC()) throw FullProgramNeeded{};
    std::time_t when = std::time(nullptr);
    std::tm parts{};
    bool utc = false;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        if (end && *end == '\0') {
            // Dates before 1970 or past year 9999 are written the GUI libraries' way.
            if (seconds < 0 || seconds > 253402300799LL) throw FullProgramNeeded{};
            when = std::time_t(seconds);
            utc = true;
        }
    }
    if (!(utc ? gmtime_r(&when, &parts) : localtime_r(&when, &parts))) throw FullProgramNeeded{};
    // The C locale's short date ("d MMM yyyy") and the time.
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%d %s %04d %02d:%02d:%02d", parts.tm_mday, kMonths[parts.tm_mon % 12],
                  parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

void importZorCharacters(zor::ZorModel&, zor::ZorImportState&) {
    throw FullProgramNeeded{};
}

} // namespace dotwerk::cli
