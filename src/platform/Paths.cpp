// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace dotwerk {

// Trailing slashes are removed, but a lone "/" is kept; an empty result stays empty.
QString documentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

// With an empty documents folder this gives "/Dotwerk".
QString appFolder() { return documentsFolder() + QStringLiteral("/Dotwerk"); }

QString profileFolder() { return appFolder() + QStringLiteral("/Profile/"); }

QString startFolder() { return QDir::homePath(); }

// The file lies under the system's generic config location, apart from the documents folder.
SettingsStore appSettings() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return SettingsStore(toPath(folder + QStringLiteral("/Dotwerk/settings.conf")));
}

// Both conversions go through UTF-16, the form QString holds.
std::filesystem::path toPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

QString fromPath(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

} // namespace dotwerk
