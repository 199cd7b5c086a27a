#pragma once

#include <string>
#include <vector>

namespace dotwerk {

// The installed font families as Qt lists them, as Windows-1250 bytes (the form font names take in
// the generated files).
std::vector<std::string> installedFamilies();

} // namespace dotwerk
