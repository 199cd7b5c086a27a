// SPDX-License-Identifier: GPL-3.0-or-later
// dotwerk-cli: every command, without the GUI libraries: pictures and fonts are read and drawn by
// core, so `--version` and a Makefile calling it for every asset do not wait for Qt.

#include "cli/CliMain.h"
#include "cli/Commands.h"

#include <string>
#include <vector>

namespace {

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
};

const Command kCommands[] = {
    {"font", dotwerk::cli::runFont},   {"mono", dotwerk::cli::runMono},        {"hex", dotwerk::cli::runHex},
    {"rgb", dotwerk::cli::runRgb},     {"rgb-read", dotwerk::cli::runRgbRead}, {"zor", dotwerk::cli::runZor},
    {"build", dotwerk::cli::runBuild},
};

} // namespace

int main(int argc, char** argv) {
    dotwerk::cli::endProcess(dotwerk::cli::cliMain(
        argc, argv, [](const std::string& name, const std::vector<std::string>& args, int, char**) -> int {
            for (const auto& command : kCommands)
                if (name == command.name) return command.run(args);
            return 2; // not reached: cliMain knows the same names
        }));
}
