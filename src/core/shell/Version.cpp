// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Version.h"

namespace dotwerk {

std::string versionText(std::uint16_t a, std::uint16_t /*b*/, std::uint16_t c, std::uint16_t d) {
    return "ver." + std::to_string(a) + ".0." + std::to_string(c) + "." + std::to_string(d);
}

std::string versionText() {
    // If the patch or tweak macro is defined empty, it expands to "+ 0", which is 0.
    return versionText(DOTWERK_VERSION_MAJOR, DOTWERK_VERSION_MINOR, DOTWERK_VERSION_PATCH + 0,
                       DOTWERK_VERSION_TWEAK + 0);
}

} // namespace dotwerk
