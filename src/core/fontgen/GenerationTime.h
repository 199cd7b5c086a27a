// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace dotwerk {

// The time written into generated font files (Windows-1250): the locale's short date and the time of
// day, "HH:MM:SS". SOURCE_DATE_EPOCH, when set to a number of seconds, stands for the current time and
// is written in UTC, so that builds can be reproduced. In the C locale the date reads "d Mon yyyy".
// Throws DotwerkError when SOURCE_DATE_EPOCH is set but no plain whole number.
std::string generationTimestamp();

// Why SOURCE_DATE_EPOCH cannot be used (set, not empty, and no plain whole number); nothing when it can.
std::optional<std::string> sourceDateEpochProblem();

} // namespace dotwerk
