// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/GenerationTime.h"

#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

namespace dotwerk {

namespace {

// The seconds of SOURCE_DATE_EPOCH: digits only (a '-' before them for a time before 1970), as the
// reproducible-build tools write and read it; anything else, also a blank or "0x10", is no number.
std::optional<long long> epochSeconds(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

} // namespace

std::optional<std::string> sourceDateEpochProblem() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch || epochSeconds(epoch)) return std::nullopt;
    return "SOURCE_DATE_EPOCH must be a whole number of seconds, such as 1767225600, not \"" +
           std::string(epoch) + "\"";
}

std::string generationTimestamp() {
    std::time_t when = std::time(nullptr);
    bool utc = false;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        // A build that asked to be reproducible must not quietly carry the current time.
        const auto seconds = epochSeconds(epoch);
        if (!seconds) throw DotwerkError(*sourceDateEpochProblem());
        when = std::time_t(*seconds);
        utc = true;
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
