// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace dotwerk {

// Windows-1250 is the program's only code page; these are the two doors between it and Unicode.
// A character that Windows-1250 cannot hold becomes '?' and sets *ok to false (when given).
std::string toCp1250(const QString& text, bool* ok = nullptr);
QString fromCp1250(std::string_view bytes);

} // namespace dotwerk
