// SPDX-License-Identifier: GPL-3.0-or-later
// Dotwerk: the desktop program.
//
//   dotwerk [FILE...]   opens each file by its kind: a pixel font (.lxf) in the pixel-font editor,
//                       a picture in the "Konwersja RGB" tab. When Dotwerk runs already for this user,
//                       that copy comes to the front and opens the files; this start then ends.
//   dotwerk --help | --version   answers on stdout before any window system is touched.

#include "core/shell/MemoryLimit.h"
#include "core/shell/Version.h"
#include "ui/mono/CSourceView.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/shell/Language.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/Autosave.h"
#include "ui/shell/Documents.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/OneInstance.h"
#include "ui/shell/Utilities.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char kHelp[] =
    "Usage: dotwerk [FILE...]\n"
    "Turns installed fonts, pictures and pixel fonts into C tables for small graphic displays.\n"
    "\n"
    "Each FILE is opened by its kind: a pixel font (.lxf) in the pixel-font editor, a picture in the\n"
    "\"Konwersja RGB\" tab. When Dotwerk runs already for this user, that copy comes to the front\n"
    "and opens the files.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "  --             every later argument is a file, also one that starts with a dash\n"
    "\n"
    "The converters without a window: dotwerk-cli --help\n";

// The platform Qt would start: the -platform argument, else QT_QPA_PLATFORM (its first choice).
std::string chosenPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return argv[i + 1];
    const char* env = std::getenv("QT_QPA_PLATFORM");
    return env ? env : "";
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt ends the process with abort() when no window system answers; a start without one says so
// instead, in one line, and ends with 1.
bool displayMissing(int argc, char** argv) {
    std::string platform = chosenPlatform(argc, argv);
    platform = platform.substr(0, platform.find_first_of(";:"));
    const bool needsDisplay =
        platform.empty() || platform == "xcb" || platform == "wayland" || platform == "wayland-egl";
    return needsDisplay && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
}

// A window system that is named but does not answer (a DISPLAY without a server) is a fatal Qt
// message while the application starts: then the one line below is all that is said, with exit
// code 1. Qt's other messages of the start are held back until the start has succeeded.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void startMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const char* name = isSet("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY";
        const char* value = std::getenv(name);
        std::fprintf(stderr,
                     "dotwerk: the window system could not be reached (%s=%s), so no window can open; the "
                     "converters work without one: dotwerk-cli --help\n",
                     name, value ? value : "");
        std::fflush(stderr);
        _exit(1);
    }
    heldMessages.push_back({type, context.category ? context.category : "", text});
}

void releaseStartMessages(QtMessageHandler handler) {
    qInstallMessageHandler(handler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
        handler(held.type, context, held.text);
    }
    heldMessages.clear();
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("dotwerk %s\n", dotwerk::versionText().c_str());
            return 0;
        }
    }
    if (displayMissing(argc, argv)) {
        std::fputs("dotwerk: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can "
                   "open; the converters work without one: dotwerk-cli --help\n",
                   stderr);
        return 1;
    }
    const QtMessageHandler qtHandler = qInstallMessageHandler(startMessages);
    // The pictures live in the static ui library, which the linker would otherwise leave out.
    Q_INIT_RESOURCE(resources);
    // "odśwież" of a large font frees megabytes of glyph pictures and asks for them again.
    dotwerk::keepFreedMemory();
    QApplication app(argc, argv);
    releaseStartMessages(qtHandler);
    dotwerk::configureApplication();
    dotwerk::installTranslations(dotwerk::chosenLanguage());
    QApplication::setDesktopFileName(QStringLiteral("org.dotwerk.Dotwerk"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/dotwerk-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    // Files are handed over with their full paths: the running copy may work in another folder.
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        files << QFileInfo(argument).absoluteFilePath();
    }

    dotwerk::OneInstance guard;
    guard.setInstanceName(dotwerk::OneInstance::programInstanceName());
    if (guard.existedAlready()) {
        if (guard.askRunningCopy(files)) return 0;
        // A living copy holds the lock but does not answer (it may hang): a second copy is the
        // user's choice, never a silent one.
        if (!dotwerk::askQuestion(QStringLiteral("Dotwerk already runs (process %1) but does not answer.\n\n"
                                                 "Start a second copy all the same?")
                                      .arg(guard.ownerPid())))
            return 0;
    } else if (!guard.guarding()) {
        dotwerk::showWarning(QStringLiteral("No private folder could be had for the single-copy guard (%1): "
                                            "a later start will run a second copy of Dotwerk.")
                                 .arg(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"))));
    }
    // Listening at once: a start that comes while the windows are still being built waits in the
    // socket's queue and is answered as soon as the event loop runs.
    guard.listen();
    // The windows that live for the whole run, in their order: the main window (with the About
    // window, the output configuration dialog and the "Pixel Font Edit" window), then the "RGB
    // header file" window and the "C source view" window.
    dotwerk::MainWindow window;
    dotwerk::RgbHeaderWindow::instance();
    dotwerk::CSourceView::instance();
    // The crash store: unsaved work is kept while the program runs, and what a crashed run left
    // is offered back below.
    dotwerk::Autosave autosave;
    // Closing the main window ends the program, whatever tool windows are still open.
    QObject::connect(&window, &dotwerk::MainWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    QObject::connect(&guard, &dotwerk::OneInstance::canShow, &window,
                     [&window](const QStringList& handed) { window.takeHandOver(handed); });
    // The session ending asks what quitting asks; where it may not ask, the crash store keeps the work.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [](QSessionManager& manager) {
        if (dotwerk::Document::unsavedOnes().empty() || !manager.allowsInteraction()) return;
        const bool quit = dotwerk::confirmQuit();
        manager.release();
        if (!quit) manager.cancel();
    });
    window.show();
    // Once the window is up, so that the messages have a window to belong to: first the work a
    // crashed run left, then the files (which ask before they replace unsaved work).
    QTimer::singleShot(0, &window, [&window, &autosave, files] {
        dotwerk::offerRestore(autosave, window);
        for (const QString& file : files)
            window.openFile(file);
    });
    const int result = QApplication::exec();
    // A clean end: nothing is left for the next start to offer.
    autosave.finish();
    return result;
}
