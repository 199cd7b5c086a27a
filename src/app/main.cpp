// Dotwerk: the desktop program.
//
//   dotwerk [FILE...]   opens each file by its kind: a pixel font (.lxf) in the pixel-font editor,
//                       a picture in the "Konwersja RGB" tab. When Dotwerk runs already for this user,
//                       that copy comes to the front and opens the files; this start then ends.

#include "core/shell/MemoryLimit.h"
#include "ui/mono/CSourceView.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/OneInstance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

int main(int argc, char** argv) {
    // The pictures live in the static ui library, which the linker would otherwise leave out.
    Q_INIT_RESOURCE(resources);
    // "odśwież" of a large font frees megabytes of glyph pictures and asks for them again.
    dotwerk::keepFreedMemory();
    QApplication app(argc, argv);
    dotwerk::configureApplication();
    QApplication::setDesktopFileName(QStringLiteral("org.dotwerk.Dotwerk"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/dotwerk-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    // Files are handed over with their full paths: the running copy may work in another folder.
    QStringList files;
    for (const QString& argument : QApplication::arguments().mid(1))
        files << QFileInfo(argument).absoluteFilePath();

    dotwerk::OneInstance guard;
    guard.setInstanceName(dotwerk::OneInstance::programInstanceName());
    if (guard.existedAlready() && guard.askRunningCopy(files)) return 0;
    // Listening at once: a start that comes while the windows are still being built waits in the
    // socket's queue and is answered as soon as the event loop runs.
    guard.listen();
    // The windows that live for the whole run, in their order: the main window (with the About
    // window, the output configuration dialog and the "Pixel Font Edit" window), then the "RGB
    // header file" window and the "C source view" window.
    dotwerk::MainWindow window;
    dotwerk::RgbHeaderWindow::instance();
    dotwerk::CSourceView::instance();
    // Closing the main window ends the program, whatever tool windows are still open.
    QObject::connect(&window, &dotwerk::MainWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    QObject::connect(&guard, &dotwerk::OneInstance::canShow, &window, [&window](const QStringList& handed) {
        window.comeForward();
        for (const QString& file : handed)
            window.openFile(file);
    });
    window.show();
    // The files are opened once the window is up, so their messages have a window to belong to.
    QTimer::singleShot(0, &window, [&window, files] {
        for (const QString& file : files)
            window.openFile(file);
    });
    return QApplication::exec();
}
