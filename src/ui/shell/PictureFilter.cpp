// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/PictureFilter.h"


namespace dotwerk {

namespace {

// Each ending gives a lower-case and an upper-case pattern, all joined by blanks: {"jpg", "jpeg"}
// gives "*.jpg *.JPG *.jpeg *.JPEG".
QString patterns(std::initializer_list<const char*> endings) {
    QStringList list;
    for (const char* ending : endings) {
        const QString e = QString::fromLatin1(ending);
        list << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toUpper();
    }
    return list.join(QLatin1Char(' '));
}

} // namespace

// Each kind becomes one filter "Name (patterns)", for example "Bitmaps (*.bmp *.BMP)"; the seven
// kinds give seven filters, and their patterns are also gathered for the "All" filter.
QStringList pictureFileFilters() {
    const struct {
        const char* name;
        std::initializer_list<const char*> endings;
    } kinds[] = {{"JPEG Image File", {"jpg", "jpeg"}}, {"Bitmaps", {"bmp"}}, {"PNG", {"png"}},
                 {"Icons", {"ico"}},                   {"GIF", {"gif"}},     {"RGB 8-bit 888", {"rg8"}},
                 {"RGB 16-bit 565", {"rg5"}}};
    QStringList all, filters;
    for (const auto& kind : kinds) {
        all << patterns(kind.endings);
        filters << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(kind.name), patterns(kind.endings));
    }
    // Prepended after the loop, so "All" comes first and holds every pattern of every kind, making
    // eight filters in all.
    filters.prepend(QStringLiteral("All (%1)").arg(all.join(QLatin1Char(' '))));
    return filters;
}

} // namespace dotwerk
