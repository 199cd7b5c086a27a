// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontNames.h"

#include "core/shell/Text.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace dotwerk {

namespace {

// Each byte goes through std::tolower on its unsigned value; nothing else is mapped.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Levenshtein distance kept in a single row. `diagonal` carries the previous row's value at j-1
// before it is overwritten. "aral" against "arial" gives 1 (one insertion).
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

// Used below as well to keep names that differ only in case from appearing twice.
bool isFamilyAmong(std::string_view family, const std::vector<std::string>& installed) {
    return std::any_of(installed.begin(), installed.end(),
                       [&](const std::string& name) { return equalsNoCase(name, family); });
}

// Tuples sort with false first, so prefix matches lead, then by distance, then by name. An empty
// or all-blank family makes no name a prefix match. A count of 0 returns an empty list. Later
// names equal to an earlier one ignoring case are skipped, so fewer than `count` may come back.
std::vector<std::string> nearestFamilies(std::string_view family, const std::vector<std::string>& installed,
                                         std::size_t count) {
    const std::string wanted = lower(trimBlanks(family));
    std::vector<std::tuple<bool, std::size_t, std::string>> ranked; // (no prefix, distance, name)
    for (const auto& name : installed) {
        const std::string candidate = lower(name);
        const bool prefix = !wanted.empty() && (candidate.starts_with(wanted) || wanted.starts_with(candidate));
        ranked.emplace_back(!prefix, editDistance(wanted, candidate), name);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> nearest;
    for (const auto& entry : ranked) {
        if (nearest.size() == count) break;
        if (!isFamilyAmong(std::get<2>(entry), nearest)) nearest.push_back(std::get<2>(entry));
    }
    return nearest;
}

// An empty `nearest` list gives the "no font is installed" ending.
std::string unknownFamilyMessage(std::string_view family, const std::vector<std::string>& nearest) {
    std::string message = "Font \"" + std::string(family) + "\" is not installed";
    if (nearest.empty()) return message + "; no font is installed";
    message += "; the nearest installed ones: ";
    for (std::size_t i = 0; i < nearest.size(); ++i) message += (i ? ", " : "") + nearest[i];
    return message;
}

} // namespace dotwerk
