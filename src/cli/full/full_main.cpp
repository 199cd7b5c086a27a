// dotwerk-cli-full: every command, with the GUI libraries for the picture decoders.
// The quick front (dotwerk-cli) hands it the command lines it cannot run alone.

#include "cli/CliMain.h"
#include "cli/Commands.h"
#include "core/shell/MemoryLimit.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's own chatter about the session (no runtime folder on a build server) is no concern of a
// command line run; anything else Qt says still reaches stderr.
void quietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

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
    // Fonts and pictures go through several phases, each filling megabytes: let the next one reuse
    // what the last one freed instead of fresh pages.
    dotwerk::keepFreedMemory();
    // The command line needs no display: without one, Qt renders off screen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int code = dotwerk::cli::cliMain(argc, argv, [](const std::string& name,
                                                         const std::vector<std::string>& args, int, char** argv) {
        for (const auto& command : kCommands) {
            if (name != command.name) continue;
            qInstallMessageHandler(quietQtMessages);
            // No window is ever shown and fonts are drawn without Qt: the core application serves the
            // picture decoders. It is never taken down: the process ends as soon as the command has.
            int qtArgc = 1;
            new QCoreApplication(qtArgc, argv);
            return command.run(args);
        }
        return 2; // not reached: cliMain knows the same names
    });
    dotwerk::cli::endProcess(code);
}
