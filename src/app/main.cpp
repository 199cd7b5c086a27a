// Dotwerk: the desktop program.

#include "ui/mono/CSourceView.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    dotwerk::configureApplication();
    // The windows that live for the whole run, in their order: the main window (with the About
    // window, the output configuration dialog and the "Pixel Font Edit" window), then the "RGB
    // header file" window and the "C source view" window.
    dotwerk::MainWindow window;
    dotwerk::RgbHeaderWindow::instance();
    dotwerk::CSourceView::instance();
    // Closing the main window ends the program, whatever tool windows are still open.
    QObject::connect(&window, &dotwerk::MainWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
