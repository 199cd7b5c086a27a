// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/AppSetup.h"

#include <QApplication>
#include <QFont>

namespace dotwerk {

void configureApplication() {
    // No display name: the window system would append it to every caption, and the main window's
    // caption already starts with the program's name.
    QApplication::setApplicationName(QStringLiteral("Dotwerk"));
    // Tahoma 8 points, or the closest narrow sans-serif where it is not installed.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    QApplication::setFont(font);
}

} // namespace dotwerk
