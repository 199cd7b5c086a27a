#pragma once

#include <string>
#include <vector>

namespace dotwerk::cli {

// Runs one command: the arguments after its name; returns the exit code or throws (UsageError,
// DotwerkError, bad_alloc). argc/argv are the whole command line as the process got it.
using CommandRunner = int (*)(const std::string& command, const std::vector<std::string>& args, int argc,
                              char** argv);

// The part of main() both programs share: --max-memory, --help, --version, the command's name, and
// how a failure is reported (the message on stderr; exit 1, or 2 for bad usage).
int cliMain(int argc, char** argv, CommandRunner run);

} // namespace dotwerk::cli
