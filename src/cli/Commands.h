// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace dotwerk::cli {

// Each subcommand gets the arguments after its name and returns the process exit code:
// 0 success, 1 failure (message on stderr), 2 bad usage.
int runFont(const std::vector<std::string>& args);
int runMono(const std::vector<std::string>& args);
int runHex(const std::vector<std::string>& args);
int runRgb(const std::vector<std::string>& args);
int runRgbRead(const std::vector<std::string>& args);
int runZor(const std::vector<std::string>& args);
int runBuild(const std::vector<std::string>& args);

} // namespace dotwerk::cli
