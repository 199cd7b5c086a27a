// Dotwerk: the desktop program.

#include "ui/shell/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dotwerk"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dotwerk"));
    dotwerk::MainWindow window;
    window.show();
    return QApplication::exec();
}
