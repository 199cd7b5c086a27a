// Dotwerk: the desktop program.

#include "ui/shell/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dotwerk"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dotwerk"));
    // Tahoma 8 points, or the closest narrow sans-serif where it is not installed.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    QApplication::setFont(font);
    dotwerk::MainWindow window;
    // Closing the main window ends the program, whatever tool windows are still open.
    QObject::connect(&window, &dotwerk::MainWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
