// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zor/ZorLauncher.h"

#include <QPointer>

namespace dotwerk {

namespace {
QPointer<ZorWindow>& openWindow() {
    static QPointer<ZorWindow> window;
    return window;
}
} // namespace

ZorWindow* currentZorWindow() {
    return openWindow();
}

ZorWindow* openZorWindow(QWidget* mainWindow, const ZorHandOver& handOver) {
    QPointer<ZorWindow>& window = openWindow();
    if (window) {
        if (!window->close()) return window;
        // close() only schedules the deletion; the new window must not meet the old one.
        delete window.data();
    }
    window = new ZorWindow(mainWindow, handOver);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace dotwerk
