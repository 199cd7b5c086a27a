// dotwerk-cli: the converters of Dotwerk without windows, for Makefiles and CI.

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/shell/Error.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/Version.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Written to stdout for --help, and to stderr with exit code 2 when no command is left or the
// command is unknown; the exit codes it lists are the ones main returns.
const char* const kHelp =
    "Usage: dotwerk-cli COMMAND [OPTIONS]\n"
    "\n"
    "Turns fonts and pictures into C tables and data files for AVR GCC firmware.\n"
    "\n"
    "Commands:\n"
    "  font      an installed font as a C font table and header (or SD-card font files)\n"
    "  mono      a picture as a packed monochrome byte table (C text, binary or BMP)\n"
    "  hex       a byte table pasted from C source back into a picture (PNG)\n"
    "  rgb       a picture as RGB 888 / 565 data (data file or C array)\n"
    "  rgb-read  an .rg8 / .rg5 data file back into a picture (PNG)\n"
    "  zor       pixel fonts (.lxf): new, show, export\n"
    "  build     every asset listed in a manifest (dotwerk.ini), rewriting only what changed\n"
    "\n"
    "Options:\n"
    "  --help     this text; COMMAND --help tells the options of a command\n"
    "  --version  the program's version\n"
    "  --max-memory SIZE  the memory one job may take, such as 512M or 4G (default 1G); a job that\n"
    "             needs more is refused before it starts\n"
    "\n"
    "Exit codes: 0 done, 1 failed (the reason is on stderr), 2 bad usage.\n";

// Qt's own chatter about the session (no runtime folder on a build server) is no concern of a
// command line run; anything else Qt says still reaches stderr.
void quietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A message is dropped only when it starts with this exact text; every other one is formatted
    // with Qt's log pattern and given its own line.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

// The name is compared with the first argument left after --max-memory is taken out; run gets the
// arguments after the name, and its result becomes the exit code.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
};

const Command kCommands[] = {
    {"font", dotwerk::cli::runFont},   {"mono", dotwerk::cli::runMono},        {"hex", dotwerk::cli::runHex},
    {"rgb", dotwerk::cli::runRgb},     {"rgb-read", dotwerk::cli::runRgbRead}, {"zor", dotwerk::cli::runZor},
    {"build", dotwerk::cli::runBuild},
};

// Only text rendering needs the GUI platform plugin and the system's font configuration, which cost
// more than most conversions; pictures decode and encode with the core application alone.
bool needsTextRendering(const std::string& command, const std::vector<std::string>& args) {
    // This is decided from the command and its arguments alone, before any application exists: zor
    // needs it only when import is its first argument, mono when any argument starts with --text,
    // and build when the manifest check says so.
    if (command == "font") return true;
    if (command == "build") return dotwerk::cli::buildNeedsTextRendering(args);
    if (command == "zor") return !args.empty() && args[0] == "import";
    if (command == "mono")
        for (const auto& a : args)
            if (a.rfind("--text", 0) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The command line needs no display: without one, Qt renders off screen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::vector<std::string> args(argv + 1, argv + argc);
    // --max-memory SIZE goes with every command, anywhere on the line.
    for (std::size_t i = 0; i < args.size();) {
        std::string value;
        std::size_t taken = 0;
        if (args[i] == "--max-memory") {
            if (i + 1 >= args.size()) {
                std::fputs("dotwerk-cli: --max-memory needs a size, such as 512M or 4G\n", stderr);
                return 2;
            }
            value = args[i + 1];
            taken = 2;
        } else if (args[i].rfind("--max-memory=", 0) == 0) {
            // 13 is the length of --max-memory=, so the size starts right after the equals sign;
            // an empty value reaches the parser as it is.
            value = args[i].substr(13);
            taken = 1;
        } else {
            ++i;
            continue;
        }
        std::uint64_t bytes = 0;
        // A size that does not parse stops the run with exit code 2 before any command starts.
        if (!dotwerk::parseMemorySize(value, bytes)) {
            std::fprintf(stderr, "dotwerk-cli: --max-memory takes a size such as 512M or 4G, not \"%s\"\n",
                         value.c_str());
            return 2;
        }
        dotwerk::setMemoryLimit(bytes);
        args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i + taken));
    }
    // Also reached when the line held nothing but --max-memory and its size.
    if (args.empty()) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::printf("dotwerk-cli %s\n", dotwerk::versionText().c_str());
        return 0;
    }
    for (const auto& command : kCommands) {
        if (args[0] != command.name) continue;
        qInstallMessageHandler(quietQtMessages);
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // No window is ever shown; fonts need the GUI application, everything else the core one.
        int qtArgc = 1;
        // The application must exist before the command runs; it lives until this loop body is
        // left, which is after the command's result or error message.
        std::unique_ptr<QCoreApplication> app;
        if (needsTextRendering(command.name, rest))
            app = std::make_unique<QGuiApplication>(qtArgc, argv);
        else
            app = std::make_unique<QCoreApplication>(qtArgc, argv);
        // The handlers are tried in order: a usage error gives 2 with a pointer to the command's
        // help, an allocation failure gives 1 with the out-of-memory text, and any other standard
        // exception gives 1 with its message.
        try {
            return command.run(rest);
        } catch (const dotwerk::cli::UsageError& e) {
            std::fprintf(stderr, "dotwerk-cli %s: %s\n(see dotwerk-cli %s --help)\n", command.name, e.what(),
                         command.name);
            return 2;
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "dotwerk-cli %s: %s\n", command.name, dotwerk::outOfMemoryText());
            return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "dotwerk-cli %s: %s\n", command.name, e.what());
            return 1;
        }
    }
    // Reached only when no entry in kCommands matched the first argument.
    std::fprintf(stderr, "dotwerk-cli: unknown command \"%s\"\n\n%s", args[0].c_str(), kHelp);
    return 2;
}
