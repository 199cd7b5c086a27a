#pragma once

#include <string>

namespace dotwerk {

// The date and time written into generated files: now, in local time, with the system's short date
// format and the time with seconds. When SOURCE_DATE_EPOCH holds a number of seconds, that moment
// (in UTC) is written instead, so builds that generate fonts are reproducible.
std::string generationTimestamp();

} // namespace dotwerk
