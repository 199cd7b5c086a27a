// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace dotwerk {

// The time written into generated font files (Windows-1250): the locale's short date and the time of
// day, "HH:MM:SS". SOURCE_DATE_EPOCH, when set to a number of seconds, stands for the current time and
// is written in UTC, so that builds can be reproduced. In the C locale the date reads "d Mon yyyy".
std::string generationTimestamp();

} // namespace dotwerk
