// dotwerk-cli: the quick front. It links no GUI library, so `--version`, the pixel-font commands,
// pictures read from plain PNGs or RGB data files and every font start in a few milliseconds; every
// other command line it hands over, unchanged, to the full program (dotwerk-cli-full) that it was
// installed with.

#include "cli/CliMain.h"
#include "cli/Commands.h"
#include "cli/PictureIo.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Fonts and whole pictures fill megabytes of fresh memory, and each 4 KB page costs a fault on first
// use (on a virtual machine several microseconds each: more than rendering or decoding what is in
// it). glibc asks the kernel for 2 MB pages when told so by this tunable, which it reads only at
// start-up: the full program gets it from the front. (The front's own pictures are read row by
// row and need no more than a few small pages.) A tunable the user set already is left alone.
bool askForLargePages() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string current = tunables ? tunables : "";
    if (current.find("glibc.malloc.hugetlb") != std::string::npos) return false;
    const std::string wanted = (current.empty() ? "" : current + ":") + "glibc.malloc.hugetlb=1";
    return setenv("GLIBC_TUNABLES", wanted.c_str(), 1) == 0;
}

// Beside the front in the build folder; under libexec once installed.
[[noreturn]] void runFullProgram(char** argv) {
    askForLargePages();
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string tried;
    if (!error) {
        const std::filesystem::path folder = self.parent_path();
        for (const auto& candidate :
             {folder / "dotwerk-cli-full", folder / DOTWERK_FULL_FROM_BIN / "dotwerk-cli-full"}) {
            std::fflush(stdout);
            ::execv(candidate.c_str(), argv);
            tried += (tried.empty() ? "" : ", ") + candidate.string() + " (" + std::strerror(errno) + ")";
        }
    } else {
        tried = "/proc/self/exe (" + error.message() + ")";
    }
    std::fprintf(stderr,
                 "dotwerk-cli: this command needs the full program dotwerk-cli-full, which is not where it was "
                 "installed: %s; reinstall Dotwerk\n",
                 tried.c_str());
    std::exit(1);
}

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
};

// The commands the front runs itself, as long as their pictures are plain. Fonts it always draws.
const Command kFrontCommands[] = {{"mono", dotwerk::cli::runMono},
                                  {"rgb", dotwerk::cli::runRgb},
                                  {"zor", dotwerk::cli::runZor},
                                  {"font", dotwerk::cli::runFont}};

} // namespace

int main(int argc, char** argv) {
    dotwerk::cli::endProcess(dotwerk::cli::cliMain(argc, argv, [](const std::string& name, const std::vector<std::string>& args,
                                               int, char** argv) -> int {
        for (const auto& command : kFrontCommands) {
            if (name != command.name) continue;
            try {
                return command.run(args);
            } catch (const dotwerk::cli::FullProgramNeeded&) {
                break;
            }
        }
        runFullProgram(argv);
    }));
}
