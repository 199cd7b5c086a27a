// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliMain.h"

#include "cli/CliSupport.h"
#include "core/fontgen/GenerationTime.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/Version.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace dotwerk::cli {

namespace {

// Printed to stdout for --help, and to stderr when no command is left or the command is unknown.
const char* const kHelp =
    "Usage: dotwerk-cli COMMAND [OPTIONS]\n"
    "\n"
    "Turns fonts and pictures into C tables and data files for AVR GCC firmware.\n"
    "\n"
    "Commands:\n"
    "  font        an installed font as a C font table and header (or SD-card font files)\n"
    "  mono        a picture as a packed monochrome byte table (C text, binary or BMP)\n"
    "  hex         a byte table pasted from C source back into a picture (PNG)\n"
    "  rgb         a picture as RGB 888 / 565 data (data file or C array)\n"
    "  rgb-read    an .rg8 / .rg5 data file back into a picture (PNG)\n"
    "  zor         pixel fonts (.lxf): new, show, export, import\n"
    "  build       every asset listed in a manifest (dotwerk.ini), rewriting only what changed\n"
    "\n"
    "Options:\n"
    "  -V, --version     the program's version\n"
    "  --max-memory SIZE the memory one job may take, such as 512M or 4G (default 1G); a job that needs\n"
    "                    more is refused before it starts\n"
    "  -h, --help        this text; COMMAND --help tells the options of a command\n"
    "\n"
    "Wherever a file is read, - reads stdin.\n"
    "Exit codes: 0 done, 1 failed (the reason is on stderr), 2 bad usage.\n";

// cliMain matches the first argument against these names exactly. A name missing here falls
// through to the unknown-command message, even if the runner could handle it.
const char* const kCommandNames[] = {"font", "mono", "hex", "rgb", "rgb-read", "zor", "build"};

} // namespace

int cliMain(int argc, char** argv, CommandRunner run) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // --max-memory SIZE goes with every command, anywhere on the line.
    for (std::size_t i = 0; i < args.size();) {
        std::string value;
        std::size_t taken = 0;
        if (args[i] == "--max-memory") {
            // A trailing --max-memory with nothing after it is bad usage (exit 2).
            if (i + 1 >= args.size()) {
                std::fputs("dotwerk-cli: --max-memory needs a size, such as 512M or 4G\n", stderr);
                return 2;
            }
            value = args[i + 1];
            taken = 2;
        } else if (args[i].rfind("--max-memory=", 0) == 0) {
            // 13 is the length of "--max-memory=", so "--max-memory=512M" yields "512M".
            value = args[i].substr(13);
            taken = 1;
        } else {
            ++i;
            continue;
        }
        std::uint64_t bytes = 0;
        if (!parseMemorySize(value, bytes)) {
            std::fprintf(stderr, "dotwerk-cli: --max-memory takes a size such as 512M or 4G, not \"%s\"\n",
                         value.c_str());
            return 2;
        }
        setMemoryLimit(bytes);
        args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i + taken));
    }
    // Nothing is left, for example when the line held only "--max-memory 1G". The help goes to
    // stderr as bad usage.
    if (args.empty()) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    // Only the first argument is checked here, so "mono --help" reaches the command itself.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        // The number alone, as the field's tools print it: "dotwerk-cli 1.0.0.1".
        std::string version = versionText();
        // Drops a leading "ver." from versionText so only the number follows the program name.
        if (version.rfind("ver.", 0) == 0) version.erase(0, 4);
        std::printf("dotwerk-cli %s\n", version.c_str());
        return 0;
    }
    for (const char* command : kCommandNames) {
        if (args[0] != command) continue;
        // Checked before any work, as the build tools that set it expect: a bad value is bad usage.
        if (const auto problem = sourceDateEpochProblem()) {
            std::fprintf(stderr, "dotwerk-cli %s: %s\n", command, problem->c_str());
            return 2;
        }
        // The runner gets the arguments without the command name. argc and argv still carry the
        // whole line, --max-memory included.
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        try {
            return run(command, rest, argc, argv);
        } catch (const UsageError& e) {
            std::fprintf(stderr, "dotwerk-cli %s: %s\n(see dotwerk-cli %s --help)\n", command, e.what(), command);
            return 2;
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "dotwerk-cli %s: %s\n", command, outOfMemoryText());
            return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "dotwerk-cli %s: %s\n", command, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "dotwerk-cli: unknown command \"%s\"\n\n%s", args[0].c_str(), kHelp);
    return 2;
}

int endProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace dotwerk::cli
