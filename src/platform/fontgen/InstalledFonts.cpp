/*
 * Asks Qt for the font families it knows and converts each name to Windows-1250 bytes, in Qt's
 * order.
 */
#include "platform/fontgen/InstalledFonts.h"

#include "platform/TextCodec.h"

#include <QFontDatabase>
#include <QStringList>

namespace dotwerk {

std::vector<std::string> installedFamilies() {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) names.push_back(toCp1250(family));
    return names;
}

} // namespace dotwerk
