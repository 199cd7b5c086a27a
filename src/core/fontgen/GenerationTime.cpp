// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/GenerationTime.h"

#include "core/shell/Cp1250.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

namespace dotwerk {

std::string generationTimestamp() {
    std::time_t when = std::time(nullptr);
    bool utc = false;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        if (end && *end == '\0') {
            when = std::time_t(seconds);
            utc = true;
        }
    }
    std::tm parts{};
    if (!(utc ? gmtime_r(&when, &parts) : localtime_r(&when, &parts))) return {};

    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    // The date as the user's locale writes it short; the C locale's own ("%m/%d/%y") is ambiguous
    // across the world, so there it is "d Mon yyyy".
    std::string date;
    if (locale_t user = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", locale_t(0))) {
        const std::string_view name = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), user);
        if (name != "C" && name != "POSIX" && name.rfind("C.", 0) != 0) {
            char text[128];
            if (const std::size_t n = strftime_l(text, sizeof text, nl_langinfo_l(D_FMT, user), &parts, user)) {
                const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
                date = utf8 ? utf8ToCp1250(std::string_view(text, n)) : std::string(text, n);
            }
        }
        freelocale(user);
    }
    if (date.empty()) {
        static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        char text[64];
        std::snprintf(text, sizeof text, "%d %s %04d", parts.tm_mday, kMonths[(parts.tm_mon % 12 + 12) % 12],
                      parts.tm_year + 1900);
        date = text;
    }
    return date + " " + time;
}

} // namespace dotwerk
