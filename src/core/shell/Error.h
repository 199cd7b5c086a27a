// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace dotwerk {

// The one failure type of core: its message is the text the user sees.
class DotwerkError : public std::runtime_error {
public:
    explicit DotwerkError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace dotwerk
