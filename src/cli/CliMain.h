// SPDX-License-Identifier: GPL-3.0-or-later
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

// Ends the process with the exit code once a command is done: what is buffered for stdout and stderr
// goes out, and nothing else is taken down. The outputs are all written and closed by then; freeing
// memory and unloading libraries one by one would cost the user several milliseconds for nothing.
[[noreturn]] int endProcess(int code);

} // namespace dotwerk::cli
