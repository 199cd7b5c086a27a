// Files handed to the program at start or by a later start, and coming to the front.

#include "ui/rgb/RgbFrame.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Utilities.h"
#include "ui/zor/ZorLauncher.h"

#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>

namespace dotwerk {

void MainWindow::openPixelFontInZor(const QString& path) {
    // An open ZOR window is closed first, with its question; a font the user keeps stays as it is.
    const QPointer<ZorWindow> before = currentZorWindow();
    ZorWindow* zor = openZorWindow(this);
    if (before) return;
    zor->openFontFile(path);
}

void MainWindow::openFile(const QString& path) {
    const QFileInfo file(path);
    if (file.suffix().compare(QLatin1String("lxf"), Qt::CaseInsensitive) == 0) {
        if (openPixelFont_) openPixelFont_(file.absoluteFilePath());
        else
            showWarning(QStringLiteral("Nie można otworzyć pliku czcionki %1: edytor Davud Ezev Azodovudo nie "
                                       "jest dostępny.")
                            .arg(file.fileName()));
        return;
    }
    tabs_->setCurrentIndex(2);
    if (rgbFrame_) rgbFrame_->openPicture(file.absoluteFilePath());
}

void MainWindow::comeForward() {
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

} // namespace dotwerk
