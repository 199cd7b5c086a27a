// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/SettingsStore.h"

#include <QString>

#include <filesystem>

namespace dotwerk {

// The user's documents folder without a closing separator; empty when the system cannot tell it.
QString documentsFolder();
// documentsFolder()/Dotwerk, where profiles and the national characters file live.
QString appFolder();
// appFolder()/Profile/, always with its closing separator.
QString profileFolder();
// The user's home folder: where save dialogs start when no folder was stored yet.
QString startFolder();

// The per-user settings store of the program.
SettingsStore appSettings();

std::filesystem::path toPath(const QString& path);
QString fromPath(const std::filesystem::path& path);

} // namespace dotwerk
